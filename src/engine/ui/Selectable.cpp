/*
 * Shows a control's state by tinting a graphic. ApplyLayout picks the state, with Disabled winning
 * over a held press, and ApplyState writes that state's colour into the target as its tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Reflector.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Reflect(Reflector& r) {
    MarkLayoutChanged();
    r("interactable", _interactable);
    r("targetGraphic", _targetGraphic);
    r("normalColor", _normalColor);
    r("pressedColor", _pressedColor);
    r("disabledColor", _disabledColor);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = Ref<Graphic>(graphic);
    // ApplyLayout writes the tint, so a new target needs another pass to receive it.
    MarkLayoutChanged();
}

void Selectable::SetColors(const glm::vec4& normal, const glm::vec4& pressed, const glm::vec4& disabled) {
    SetLayoutField(_normalColor, normal);
    SetLayoutField(_pressedColor, pressed);
    SetLayoutField(_disabledColor, disabled);
}

void Selectable::ApplyLayout(UiNode& node) {
    if (!_interactable || !node.interactable)
        ApplyState(State::Disabled);
    else
        ApplyState(_pressedLook ? State::Pressed : State::Normal);
}

// Asks the canvas groups directly instead of using a node's flag, so it can be called outside a
// layout pass.
bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void Selectable::ApplyState(State state) {
    // A graphic found by the search below is not stored, so `_targetGraphic` stays empty and the
    // search follows later component changes.
    Graphic* target = _targetGraphic.Get();
    // Without a target, its own first graphic (found without a cast: this runs at every layout).
    for (auto it = gameObject().components().begin(); !target && it != gameObject().components().end(); ++it)
        if (UiBehaviour* ui = (*it)->AsUiBehaviour()) target = ui->AsGraphic();
    if (!target) return;
    switch (state) {
        case State::Normal:
            target->SetTint(_normalColor);
            break;
        case State::Pressed:
            target->SetTint(_pressedColor);
            break;
        case State::Disabled:
            target->SetTint(_disabledColor);
            break;
    }
}

}  // namespace engine

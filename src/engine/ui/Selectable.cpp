#include "engine/ui/Selectable.h"

#include "engine/scene/Reflector.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Reflect(Reflector& r) {
    r("interactable", interactable);
    r("targetGraphic", targetGraphic);
    r("normalColor", normalColor);
    r("pressedColor", pressedColor);
    r("disabledColor", disabledColor);
}

void Selectable::ApplyLayout(UiNode& node) {
    if (!interactable || !node.interactable)
        ApplyState(State::Disabled);
    else
        ApplyState(_pressedLook ? State::Pressed : State::Normal);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void Selectable::ApplyState(State state) {
    Graphic* target = targetGraphic.Get();
    // Without a target, its own first graphic (found without a cast: this runs at every layout).
    for (auto it = gameObject().components().begin(); !target && it != gameObject().components().end(); ++it)
        if (UiBehaviour* ui = (*it)->AsUiBehaviour()) target = ui->AsGraphic();
    if (!target) return;
    switch (state) {
        case State::Normal:
            target->SetTint(normalColor);
            break;
        case State::Pressed:
            target->SetTint(pressedColor);
            break;
        case State::Disabled:
            target->SetTint(disabledColor);
            break;
    }
}

}  // namespace engine

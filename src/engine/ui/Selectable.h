// Base of the UI controls the pointer presses (buttons, sliders): whether they take input, and the
// tint they lay over their target graphic for each state, set at each layout pass.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Graphic;

class Selectable : public UiBehaviour {
public:
    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { SetLayoutField(_interactable, value); }
    // Empty: the graphic on the same object.
    Graphic* targetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    // The tints of the target graphic in each state.
    const glm::vec4& normalColor() const { return _normalColor; }
    const glm::vec4& pressedColor() const { return _pressedColor; }
    const glm::vec4& disabledColor() const { return _disabledColor; }
    void SetColors(const glm::vec4& normal, const glm::vec4& pressed, const glm::vec4& disabled);

    void Reflect(Reflector& r) override;
    void Awake() override { EnsureRectTransform(gameObject()); }
    void OnDisable() override {
        SetPressedLook(false);
        ApplyState(State::Normal);
    }
    void ApplyLayout(UiNode& node) override;

    // Interactable, active and enabled, and no canvas group above turns input off.
    bool IsInteractable() const;
    void ApplyState(State state);
    // Set by the UI system while a press this control took is held over it.
    void SetPressedLook(bool pressed) { SetLayoutField(_pressedLook, pressed); }

    // Pointer hooks, called by the UI system while the control is interactable.
    virtual void OnUiPress(glm::vec2 /*screenPoint*/) {}
    // The press ended over the control that took it.
    virtual void OnUiClick() {}

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    glm::vec4 _normalColor{1.0f};
    glm::vec4 _pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 _disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    bool _pressedLook = false;
};

}  // namespace engine

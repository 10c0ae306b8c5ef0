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

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the graphic on the same object
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    void Reflect(Reflector& r) override;
    void Awake() override { EnsureRectTransform(gameObject()); }
    void OnDisable() override {
        _pressedLook = false;
        ApplyState(State::Normal);
    }
    void ApplyLayout(UiNode& node) override;

    void SetInteractable(bool value) { interactable = value; }
    // Interactable, active and enabled, and no canvas group above turns input off.
    bool IsInteractable() const;
    void ApplyState(State state);
    // Set by the UI system while a press this control took is held over it.
    void SetPressedLook(bool pressed) { _pressedLook = pressed; }

    // Pointer hooks, called by the UI system while the control is interactable.
    virtual void OnUiPress(glm::vec2 /*screenPoint*/) {}
    // The press ended over the control that took it.
    virtual void OnUiClick() {}

private:
    bool _pressedLook = false;
};

}  // namespace engine

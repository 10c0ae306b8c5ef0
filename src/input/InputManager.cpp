#include "input/InputManager.h"

#include <glm/geometric.hpp>

#include "engine/app/Engine.h"
#include "engine/input/PanGesture.h"

namespace Zolva {

engine::Ref<InputManager> InputManager::Instance;

glm::vec2 InputManager::PointerPosition() const {
    return GetEngine().input.mousePosition();
}

engine::PanGesture& InputManager::pan() const {
    return GetEngine().input.pan;
}

glm::vec2 InputManager::GetJoystickDirection() const {
    return PointerPosition() - joystickCenter;
}

glm::vec3 InputManager::GetJoystickWorldDirection() const {
    glm::vec2 d = GetJoystickDirection();
    return {d.x, 0.0f, d.y};
}

glm::vec3 InputManager::GetJoystickDeflection() const {
    float radius = JoystickRadius();
    if (radius <= 0.0f) return glm::vec3(0.0f);
    glm::vec3 d = GetJoystickWorldDirection() / radius;
    float length = glm::length(d);
    return length > 1.0f ? d / length : d;
}

float InputManager::JoystickRadius() const {
    return deadZoneReadius * GetEngine().platform.referenceScale();
}

bool InputManager::IsActiveJoystick() const {
    return activeJoystickFlag && activeJoystickFlag();
}

void InputManager::Awake() {
    ZolvaBehaviour::Awake();
    if (Instance != nullptr && Instance.Get() != this) {
        // Only the first manager is heard; this one goes at the end of the frame without listening.
        Destroy(gameObject());
        return;
    }
    Instance = this;
    deadZoneReadius = 200.0f;
    mouseDown = false;
    // The engine's pan has no movement threshold: it begins on the frame the finger touches down.
    pan().stateUpdated.AddListener(*this, [this](const engine::PanGestureState& s) { _OnPanState(s); });
}

void InputManager::_OnPanState(const engine::PanGestureState& state) {
    switch (state.phase) {
        case engine::PanPhase::Began:
            _OnPress();
            break;
        case engine::PanPhase::Executing:
            _OnHold();
            break;
        case engine::PanPhase::Ended:
            _OnRelease();
            break;
        case engine::PanPhase::Idle:
            break;
    }
}

void InputManager::_OnPress() {
    if (_IsSplashShowing()) return;
    mouseDown = true;
    joystickCenter = PointerPosition();
    OnInputManagerClick.Invoke();
}

void InputManager::_OnHold() {
    if (_IsSplashShowing()) return;
    OnInputManagerClickHold.Invoke();
    if (!IsActiveJoystick()) return;
    // The centre trails the finger by at most the joystick's radius.
    glm::vec2 pointer = PointerPosition();
    glm::vec2 toCentre = joystickCenter - pointer;
    float distance = glm::length(toCentre);
    float radius = JoystickRadius();
    if (distance > radius) joystickCenter = pointer + toCentre / distance * radius;
}

void InputManager::_OnRelease() {
    if (_IsSplashShowing()) return;
    mouseDown = false;
    OnInputManagerClickRelease.Invoke();
}

bool InputManager::_IsSplashShowing() const {
    // The engine shows no start-up splash screen, so no touch is ever early.
    return false;
}

}  // namespace Zolva

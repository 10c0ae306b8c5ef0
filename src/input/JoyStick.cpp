/*
 * Keeps the joystick picture in step with the finger through two separate paths: the knob is
 * placed from the raw pointer on each Update, while the base moves only on InputManager's hold
 * event. ToggleShow starts and stops the knob's path through isShown and puts both images under
 * the finger. Start hides the picture and subscribes to the hold event, so InputManager has to
 * exist by then.
 */
#include "input/JoyStick.h"

#include "engine/scene/Reflector.h"
#include "engine/ui/CanvasGroup.h"
#include "input/InputManager.h"

namespace Zolva {

void JoyStick::Reflect(engine::Reflector& r) {
    r("mainCG", mainCG);
    r("stickBg", stickBg);
    r("stick", stick);
}

void JoyStick::Start() {
    visibleAlpha = kShownAlpha;
    _ReportMissing("mainCG", mainCG != nullptr);
    _ReportMissing("stickBg", stickBg != nullptr);
    _ReportMissing("stick", stick != nullptr);
    ToggleShow(false);
    if (InputManager::Instance == nullptr) {
        GetLog().Error("JoyStick : no InputManager to follow; the base stays where it was shown");
        return;
    }
    InputManager::Instance->OnInputManagerClickHold.AddListener(*this, [this] { _OnHold(); });
}

void JoyStick::Update() {
    if (isShown) _PlaceAt(stick, GetEngine().input.mousePosition());
}

void JoyStick::ToggleShow(bool show) {
    isShown = show;
    if (show) {
        glm::vec2 pointer = GetEngine().input.mousePosition();
        // The base first: the knob may be its child and would be carried off by it.
        _PlaceAt(stickBg, pointer);
        _PlaceAt(stick, pointer);
    }
    if (mainCG != nullptr) mainCG->SetAlpha(show ? kShownAlpha : 0.0f);
}

void JoyStick::_OnHold() {
    const InputManager* input = InputManager::Instance.Get();
    // Without the flag the base stays where the press put it.
    if (input == nullptr || !input->IsActiveJoystick() || stickBg == nullptr) return;
    if (glm::vec2(stickBg->position()) != input->joystickCenter) _PlaceAt(stickBg, input->joystickCenter);
}

void JoyStick::_ReportMissing(const char* field, bool present) const {
    // A missing part is only logged; the other methods test for null and carry on with the rest.
    if (!present)
        GetLog().Error(std::string("JoyStick : ") + name() + " has no " + field + "; that part is left out");
}

void JoyStick::_PlaceAt(const engine::Ref<engine::Transform>& target, glm::vec2 screenPoint) {
    if (target == nullptr) return;
    target->SetPosition({screenPoint, target->position().z});
}

}  // namespace Zolva

// The on-screen picture of the virtual joystick during a fight: a base image and a knob on one
// canvas group. Shown on a press, the knob follows the finger and, with the ActiveJoystick flag,
// the base follows the joystick centre; hidden it is fully transparent.
#pragma once

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"

namespace engine {
class CanvasGroup;
}

namespace Zolva {

class JoyStick : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(JoyStick)

    static constexpr float kShownAlpha = 0.5f;

    engine::Ref<engine::CanvasGroup> mainCG;  // alpha of the whole picture
    engine::Ref<engine::Transform> stickBg;   // the base image; on an overlay canvas, world = screen pixels
    engine::Ref<engine::Transform> stick;     // the knob image
    float visibleAlpha = kShownAlpha;
    bool isShown = false;

    void Reflect(engine::Reflector& r) override;

    // Shows the picture under the finger, or hides it.
    void ToggleShow(bool show);

protected:
    void Start() override;
    void Update() override;

private:
    void _OnHold();
    void _ReportMissing(const char* field, bool present) const;
    // Moves `target` to a screen point, keeping its depth.
    static void _PlaceAt(const engine::Ref<engine::Transform>& target, glm::vec2 screenPoint);
};

}  // namespace Zolva

// The game's one-finger input: the pan gesture's began / executing / ended become the press, hold
// and release events, and the virtual joystick (the centre where the finger went down, the offset to
// the finger now, and that offset mapped onto the ground plane).
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class PanGesture;
struct PanGestureState;
}  // namespace engine

namespace Zolva {

class InputManager : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(InputManager)

    // The single input manager; a second one removes itself at creation.
    static engine::Ref<InputManager> Instance;

    engine::Event<> OnInputManagerClick;         // finger down
    engine::Event<> OnInputManagerClickHold;     // finger held: every frame after the press until the release
    engine::Event<> OnInputManagerClickRelease;  // finger up; mouseDown is already false
    bool mouseDown = false;                      // between press and release
    glm::vec2 joystickCenter{0.0f};              // screen pixels; kept between touches
    // The joystick's radius: how far the centre may trail the finger, and the offset of a full
    // deflection. Pixels of the reference screen (JoystickRadius gives this screen's).
    float deadZoneReadius = 200.0f;

    // The ActiveJoystick feature flag as the held-touch rules read it (the centre trails the finger,
    // the joystick base follows the centre). Empty reads the flag as off.
    std::function<bool()> activeJoystickFlag;

    // Pointer minus centre, screen pixels.
    glm::vec2 GetJoystickDirection() const;
    // The same on the ground: screen right is world +x, screen up world +z. Pixels, not normalised.
    glm::vec3 GetJoystickWorldDirection() const;
    // The world direction clamped to the joystick's radius, over that radius: length 0 to 1.
    glm::vec3 GetJoystickDeflection() const;
    // deadZoneReadius in pixels of this screen, so a thumb moves as far on any screen.
    float JoystickRadius() const;
    bool IsMouseDown() const { return mouseDown; }
    bool IsActiveJoystick() const;
    // The pointer, screen pixels (origin bottom-left, y up).
    glm::vec2 PointerPosition() const;
    // The gesture that drives the three events.
    engine::PanGesture& pan() const;

protected:
    void Awake() override;

private:
    void _OnPanState(const engine::PanGestureState& state);
    void _OnPress();
    void _OnHold();
    void _OnRelease();
    // Touches are dropped while the start-up splash screen shows.
    bool _IsSplashShowing() const;
};

}  // namespace Zolva

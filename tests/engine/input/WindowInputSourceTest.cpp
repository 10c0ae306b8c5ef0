// The window's mouse and touch as one pointer: events made from the other device are dropped, a
// finger that holds the pointer keeps it, and window coordinates arrive as screen pixels.
#include <gmock/gmock.h>

#include "engine/core/Time.h"
#include "engine/input/WindowInputSource.h"

using engine::PointerEvent;
using engine::PointerEventType;
using engine::WindowPointerEvent;
using testing::ElementsAre;
using Kind = engine::WindowPointerEvent::Kind;
using Device = engine::WindowPointerEvent::Device;

namespace {

// Queues every event first and polls once, so the result is all that the source makes of the list,
// in order. A single poll may return several presses and releases; the source does not spread them
// over frames. The height of 1000 makes the flip easy to read: window y 100 becomes 900.
std::vector<PointerEvent> Play(const std::vector<WindowPointerEvent>& events, int windowHeight = 1000) {
    engine::WindowInputSource source;
    for (const WindowPointerEvent& e : events) source.Push(e, windowHeight);
    std::vector<PointerEvent> out;
    source.Poll(engine::Time{}, out);
    return out;
}

MATCHER_P2(IsEvent, type, position, "") {
    return arg.type == type && arg.position == position;
}

// Button 0, the default, is the left one; tests pass another number to show that it is ignored.
WindowPointerEvent Mouse(Kind kind, float x, float y, int button = 0) {
    return {.kind = kind, .device = Device::Mouse, .position = {x, y}, .button = button};
}
WindowPointerEvent Finger(Kind kind, long long id, float x, float y) {
    return {.kind = kind, .device = Device::Touch, .position = {x, y}, .finger = id};
}

// Five events give three. Button 2 goes down before the left button and comes up while the left
// one is held, and neither event may press or release the pointer.
TEST(WindowInputSourceTest, MouseLeftButtonDrivesThePointerInScreenPixels) {
    EXPECT_THAT(Play({Mouse(Kind::Motion, 10, 100), Mouse(Kind::Down, 10, 100, 2), Mouse(Kind::Down, 10, 100),
                      Mouse(Kind::Up, 10, 100, 2), Mouse(Kind::Up, 20, 900)}),
                ElementsAre(IsEvent(PointerEventType::Move, glm::vec2(10, 900)),
                            IsEvent(PointerEventType::Press, glm::vec2(10, 900)),
                            IsEvent(PointerEventType::Release, glm::vec2(20, 100))));
}

TEST(WindowInputSourceTest, TouchIsTakenOnceAndOnlyTheFirstFingerCounts) {
    // Stands for the mouse event that a system makes up from a touch. The flag is what gets it
    // dropped; otherwise one tap would press twice.
    WindowPointerEvent fromTouch = Mouse(Kind::Down, 50, 50);
    fromTouch.synthetic = true;
    // Finger 7 owns the pointer from its down to its up, so finger 8 and the mouse are ignored in
    // between, including the up of finger 8. Once finger 7 has lifted, a new down from finger 8
    // takes the pointer.
    EXPECT_THAT(Play({Finger(Kind::Down, 7, 50, 50), fromTouch, Finger(Kind::Down, 8, 400, 400),
                      Mouse(Kind::Motion, 300, 300), Finger(Kind::Motion, 8, 410, 410),
                      Finger(Kind::Motion, 7, 60, 50), Finger(Kind::Up, 8, 410, 410),
                      Finger(Kind::Up, 7, 60, 50), Finger(Kind::Down, 8, 70, 50)}),
                ElementsAre(IsEvent(PointerEventType::Press, glm::vec2(50, 950)),
                            IsEvent(PointerEventType::Move, glm::vec2(60, 950)),
                            IsEvent(PointerEventType::Release, glm::vec2(60, 950)),
                            IsEvent(PointerEventType::Press, glm::vec2(70, 950))));
}

}  // namespace

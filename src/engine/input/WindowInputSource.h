// The window's mouse and touch as one pointer. Window coordinates (origin top-left, y down) become
// screen pixels (origin bottom-left, y up) here and nowhere else. The pointer is taken from one
// device at a time: events the platform made from the other device are dropped, and of several
// fingers only the first one down is the pointer.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"

namespace engine {

// Screen pixels of a point in window pixels. Positions are continuous: the window's top edge
// (y = 0) is the screen's top edge (y = windowHeight), its bottom edge is screen y = 0.
inline glm::vec2 ScreenFromWindow(float x, float y, int windowHeight) {
    return {x, static_cast<float>(windowHeight) - y};
}

// One platform event, described without the platform's own types. The window layer fills it from
// its events; finger positions are scaled to window pixels there.
struct WindowPointerEvent {
    enum class Kind { Down, Up, Motion };
    enum class Device { Mouse, Touch };

    Kind kind = Kind::Motion;
    Device device = Device::Mouse;
    glm::vec2 position{0.0f};  // window pixels, origin top-left, y down
    int button = 0;            // mouse only: 0 is the left button, the only one that is the pointer
    long long finger = 0;      // touch only: the finger's id
    bool synthetic = false;    // made by the platform from the other device (a touch's mouse events)
};

class WindowInputSource : public InputSource {
public:
    // Queues the event when it drives the pointer; `windowHeight` in window pixels.
    void Push(const WindowPointerEvent& event, int windowHeight);

    void Poll(const Time& time, std::vector<PointerEvent>& out) override;
    void Discard() override { _queue.clear(); }

private:
    enum class Owner { None, Mouse, Finger };

    // Whether the event belongs to the device and finger that own the pointer; takes or frees it.
    bool _Accept(const WindowPointerEvent& event);
    bool _AcceptMouse(const WindowPointerEvent& event);
    bool _AcceptFinger(const WindowPointerEvent& event);

    std::vector<PointerEvent> _queue;
    Owner _owner = Owner::None;
    long long _finger = 0;  // the finger that owns the pointer while _owner is Finger
};

}  // namespace engine

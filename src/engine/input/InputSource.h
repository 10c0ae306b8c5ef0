// What a source of pointer input hands the engine each frame: press, move and release events in
// screen pixels (origin bottom-left, y up), in the order they happened. The window's mouse and
// touch and the scripted source of tests, the bot and replays are the two sources.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct Time;

enum class PointerEventType { Press, Move, Release };

struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left, y up
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events for the frame that starts now; `time` is the clock as the previous frame left it.
    virtual void Poll(const Time& time, std::vector<PointerEvent>& out) = 0;
    // Drops whatever is queued: called each frame while another source drives the pointer.
    virtual void Discard() {}
};

}  // namespace engine

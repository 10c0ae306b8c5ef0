// The pan gesture: it follows the pointer from press to release, with no movement threshold. It
// reports began on the press frame, executing on every following frame while the pointer stays
// down (moving or not), and ended on the release frame. Listeners or polling both serve.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Event.h"

namespace engine {

class Input;

enum class PanPhase { Idle, Began, Executing, Ended };

struct PanGestureState {
    PanPhase phase = PanPhase::Idle;
    glm::vec2 startPosition{0.0f};  // where the pointer went down, screen pixels
    glm::vec2 position{0.0f};       // the pointer now, screen pixels
    glm::vec2 delta{0.0f};          // movement since the previous report, screen pixels
};

class PanGesture {
public:
    // Runs once per report, in frame phase 5, before Update.
    Event<const PanGestureState&> stateUpdated;

    // This frame's report; Idle on frames without one.
    const PanGestureState& state() const { return _state; }
    // True from began to ended.
    bool IsActive() const { return _active; }

    // Reads this frame's pointer and reports.
    void Update(const Input& input);

private:
    void _Report(PanPhase phase, glm::vec2 position);

    PanGestureState _state;
    bool _active = false;
};

}  // namespace engine

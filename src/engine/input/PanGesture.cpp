/*
 * Turns each frame's button state into a pan phase, keeps it for polling and sends it to
 * listeners; the pointer must already be updated for the frame.
 */
#include "engine/input/PanGesture.h"

#include "engine/input/Input.h"

namespace engine {

void PanGesture::Update(const Input& input) {
    glm::vec2 position = input.mousePosition();
    // Tested first, because the button also reads as held on the press frame.
    if (input.GetMouseButtonDown(0)) {
        _active = true;
        _state.startPosition = position;
        // Makes the delta of the began report zero.
        _state.position = position;
        _Report(PanPhase::Began, position);
    } else if (_active && input.GetMouseButton(0)) {
        _Report(PanPhase::Executing, position);
    } else if (_active) {
        // Cleared before the report, so listeners hearing the end find the pan inactive.
        _active = false;
        _Report(PanPhase::Ended, position);
    } else {
        _state.phase = PanPhase::Idle;
        _state.delta = glm::vec2(0.0f);
    }
}

void PanGesture::_Report(PanPhase phase, glm::vec2 position) {
    _state.phase = phase;
    _state.delta = position - _state.position;
    _state.position = position;
    stateUpdated.Invoke(_state);
}

}  // namespace engine

/*
 * Each frame the active source appends its events to a pending queue, which is applied up to the
 * second button change; the rest stays at the front, ahead of newer events. The pressed and
 * released flags last for one pointer update, and the delta is taken once the events are applied.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::UpdatePointer(const Time& time) {
    _pressedThisFrame = false;
    _releasedThisFrame = false;
    _frameStart = _position;
    if (_activeSource == InputSourceKind::Script) window.Discard();
    _Active().Poll(time, _pending);
    _ApplyPending();
    _delta = _position - _frameStart;
}

void Input::UseSource(InputSourceKind kind) {
    _activeSource = kind;
    // Events already taken from the previous source must not move the pointer under the new one.
    _pending.clear();
}

InputSource& Input::_Active() {
    if (_activeSource == InputSourceKind::Window) return window;
    return scripted;
}

void Input::_ApplyPending() {
    bool changed = false;
    size_t applied = 0;
    for (; applied < _pending.size(); ++applied) {
        const PointerEvent& e = _pending[applied];
        // A press while down only moves the pointer; a release while up means nothing.
        bool press = e.type == PointerEventType::Press && !_down;
        bool release = e.type == PointerEventType::Release && _down;
        if (e.type == PointerEventType::Release && !release) continue;
        // With press, move, release in one poll, the first two are applied and the release waits
        // for the next frame.
        if ((press || release) && changed) break;
        _position = e.position;
        // With the pointer last at (0, 0), a press at (300, 200) restarts the measurement there,
        // so the jump does not show up as movement.
        if (press) _frameStart = e.position;
        if (press || release) {
            _down = press;
            _pressedThisFrame = press;
            _releasedThisFrame = release;
            changed = true;
        }
    }
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(applied));
}

}  // namespace engine

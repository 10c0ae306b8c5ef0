/*
 * Turns a queue of input steps into pointer events, with one Poll call per frame. Callers append
 * steps singly or as a parsed script; Poll plays from the front, drops each step that finishes and
 * stops at the first that needs a later frame. The pointer position, its down state and the start
 * time of a timed step carry over between frames, so what a step does depends on the steps played
 * before it.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Frame times of a fixed rate add up a little short of a round number (25 x 0.02f < 0.5).
constexpr double kTimeTolerance = 1e-5;
}  // namespace

void ScriptedInput::Tap(glm::vec2 position) {
    Press(position);
    Release();
}

void ScriptedInput::_Queue(InputStep::Kind kind, glm::vec2 position, float seconds, std::string path) {
    InputStep step;
    step.kind = kind;
    step.position = position;
    step.seconds = seconds;
    step.path = std::move(path);
    _steps.push_back(std::move(step));
}

void ScriptedInput::Queue(const std::vector<InputStep>& steps) {
    _steps.insert(_steps.end(), steps.begin(), steps.end());
}

bool ScriptedInput::LoadScript(std::string_view text, const std::string& name) {
    std::vector<std::string> errors;
    std::vector<InputStep> steps = ParseInputScript(text, errors);
    for (const std::string& error : errors)
        _log.Error("ScriptedInput: loading script " + name + " failed: " + error);
    // Steps that did parse are dropped too, so a script with one bad line never plays in part.
    if (!errors.empty()) return false;
    Queue(steps);
    return true;
}

double ScriptedInput::QueuedSeconds() const {
    double seconds = 0.0;
    // A step in progress still counts in full, as elapsed time is not subtracted. The frames that
    // pointer events take are left out.
    for (const InputStep& step : _steps) seconds += step.seconds;
    return seconds;
}

void ScriptedInput::Poll(const Time& time, std::vector<PointerEvent>& out) {
    _sentThisFrame = false;
    while (!_steps.empty() && _PlayFront(time, out)) _steps.pop_front();
}

bool ScriptedInput::_PlayFront(const Time& time, std::vector<PointerEvent>& out) {
    InputStep& step = _steps.front();
    // One pointer event per frame, so every press and release is seen on a frame of its own.
    if (step.IsPointerStep() && _sentThisFrame) return false;
    switch (step.kind) {
        case InputStep::Kind::Press:
            _position = step.position;
            _Send(PointerEventType::Press, out);
            return true;
        case InputStep::Kind::Move:
            _position = step.position;
            _Send(PointerEventType::Move, out);
            return true;
        case InputStep::Kind::Release:
            _Send(PointerEventType::Release, out);
            return true;
        case InputStep::Kind::Click:
            // Resolved, the click stays at the front as its release for the next frame; unresolved,
            // it is skipped and the next step plays at once.
            return !_StartClick(out);
        case InputStep::Kind::Hold:
            // A hold queued after a release is logged and dropped, and the next step plays in the
            // same frame.
            if (!_down) {
                _Skip(step, "hold", "the pointer is not down (press first)");
                return true;
            }
            return _Waited(step, time);
        case InputStep::Kind::Wait:
            return _Waited(step, time);
    }
    return true;
}

void ScriptedInput::_Send(PointerEventType type, std::vector<PointerEvent>& out) {
    if (type == PointerEventType::Press) _down = true;
    if (type == PointerEventType::Release) _down = false;
    out.push_back({type, _position});
    _sentThisFrame = true;
}

bool ScriptedInput::_StartClick(std::vector<PointerEvent>& out) {
    InputStep& step = _steps.front();
    // The path is resolved when the click plays, not when it is queued, so it can name an element
    // that earlier steps brought up.
    std::optional<glm::vec2> point = _resolver ? _resolver(step.path) : std::nullopt;
    if (!point) {
        _Skip(step, "click \"" + step.path + "\"", "no UI element at that path");
        return false;
    }
    _position = *point;
    _Send(PointerEventType::Press, out);
    // The front step is rewritten in place, so the release plays before the steps queued behind it
    // and IsIdle stays false until then.
    step.kind = InputStep::Kind::Release;
    step.position = *point;
    return true;
}

bool ScriptedInput::_Waited(const InputStep& step, const Time& time) {
    if (_stepStart < 0.0) _stepStart = time.unscaledTime;
    // A 0.5 s step first seen at 10.0 ends on the first frame at about 10.5 or later; an elapsed
    // 0.499995 passes through the tolerance instead of costing another frame.
    if (time.unscaledTime - _stepStart + kTimeTolerance < step.seconds) return false;
    // Without this reset the next timed step would measure from this one's start and end too
    // early.
    _stepStart = -1.0;
    return true;
}

// Only logs. The step leaves the queue because _PlayFront then returns true and Poll pops it.
void ScriptedInput::_Skip(const InputStep& step, const std::string& operation, const std::string& problem) {
    std::string where = step.line > 0 ? " (script line " + std::to_string(step.line) + ")" : "";
    _log.Error("ScriptedInput: " + operation + where + " failed: " + problem + "; step skipped.");
}

}  // namespace engine

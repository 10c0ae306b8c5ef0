// The scripted pointer source shared by tests, the bot and replays: it plays queued steps (from a
// script or pushed by code) as pointer events. Each press, move or release takes one frame; hold
// and wait last real seconds, so steps play the same under slow motion. A click asks a resolver
// for the screen point of a named UI element and taps there.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputScript.h"
#include "engine/input/InputSource.h"

namespace engine {

class Log;

class ScriptedInput : public InputSource {
public:
    // The screen point of the UI element at `path`; empty when there is none.
    using ClickResolver = std::function<std::optional<glm::vec2>(const std::string& path)>;

    explicit ScriptedInput(Log& log) : _log(log) {}

    // Steps queue after those already waiting.
    void Press(glm::vec2 position) { _Queue(InputStep::Kind::Press, position); }
    void Move(glm::vec2 position) { _Queue(InputStep::Kind::Move, position); }
    // Releases where the pointer is.
    void Release() { _Queue(InputStep::Kind::Release); }
    // Press on this frame, release on the next.
    void Tap(glm::vec2 position);
    // Keeps the pointer down for `seconds` of real time; the pointer must be down.
    void Hold(float seconds) { _Queue(InputStep::Kind::Hold, {}, seconds); }
    void Wait(float seconds) { _Queue(InputStep::Kind::Wait, {}, seconds); }
    void Click(std::string path) { _Queue(InputStep::Kind::Click, {}, 0.0f, std::move(path)); }
    void Queue(const std::vector<InputStep>& steps);

    // Parses a script and queues its steps. On any error, logs each one naming `name` and the
    // line, queues nothing and returns false.
    bool LoadScript(std::string_view text, const std::string& name);

    // Set by the UI; without one, every click fails.
    void SetClickResolver(ClickResolver resolver) { _resolver = std::move(resolver); }

    // True once every queued step has played.
    bool IsIdle() const { return _steps.empty(); }
    // Seconds the queued holds and waits last in all.
    double QueuedSeconds() const;

    void Poll(const Time& time, std::vector<PointerEvent>& out) override;

private:
    void _Queue(InputStep::Kind kind, glm::vec2 position = {}, float seconds = 0.0f, std::string path = {});
    // Plays the first step; false when it has to wait for a later frame.
    bool _PlayFront(const Time& time, std::vector<PointerEvent>& out);
    void _Send(PointerEventType type, std::vector<PointerEvent>& out);
    // Turns the click at the front into a press now and a release next frame; false when unresolved.
    bool _StartClick(std::vector<PointerEvent>& out);
    // Whether the timed step at the front has lasted its seconds of real time.
    bool _Waited(const InputStep& step, const Time& time);
    void _Skip(const InputStep& step, const std::string& operation, const std::string& problem);

    Log& _log;
    ClickResolver _resolver;
    std::deque<InputStep> _steps;
    glm::vec2 _position{0.0f};  // where the pointer is, screen pixels
    bool _down = false;
    bool _sentThisFrame = false;
    double _stepStart = -1.0;  // real clock when the timed step at the front began; < 0: not begun
};

}  // namespace engine

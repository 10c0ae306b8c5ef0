// The pointer as game code reads it, once per frame: position in screen pixels (origin bottom-left,
// y up), the button with its down and up frames, and the pan gesture. Events come from one active
// source: the window's mouse and touch, or the scripted source of tests, the bot and replays.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"
#include "engine/input/PanGesture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/WindowInputSource.h"

namespace engine {

class Log;
struct Time;

enum class InputSourceKind { Script, Window };

class Input {
public:
    explicit Input(Log& log) : scripted(log) {}
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Frame phase 1: applies this frame's events of the active source. A press and a release never
    // share a frame: the second change waits for the next frame, so each is seen.
    void UpdatePointer(const Time& time);
    // Frame phase 5: the pan reports began / executing / ended.
    void UpdateGestures() { pan.Update(*this); }

    // The script drives the pointer unless a window run switches to the window; only the active
    // source is heard, so a window run driven by a script ignores the real mouse and touch.
    void UseSource(InputSourceKind kind);
    InputSourceKind activeSource() const { return _activeSource; }

    // Screen pixels, origin bottom-left, y up; kept after a release.
    glm::vec2 mousePosition() const { return _position; }
    // Movement since the previous frame; zero on a press frame, as a touch appears rather than moves.
    glm::vec2 mouseDelta() const { return _delta; }
    // Button 0 is the pointer (left mouse button or first finger); other buttons always read up.
    bool GetMouseButton(int button) const { return button == 0 && _down; }
    bool GetMouseButtonDown(int button) const { return button == 0 && _pressedThisFrame; }
    bool GetMouseButtonUp(int button) const { return button == 0 && _releasedThisFrame; }
    // Touches on the screen: 1 while the pointer is down, else 0.
    int touchCount() const { return _down ? 1 : 0; }

    ScriptedInput scripted;
    WindowInputSource window;
    PanGesture pan;

private:
    InputSource& _Active();
    // Applies the pending events in order, up to a second press or release.
    void _ApplyPending();

    InputSourceKind _activeSource = InputSourceKind::Script;
    std::vector<PointerEvent> _pending;  // taken from the source, not yet applied
    glm::vec2 _position{0.0f};
    glm::vec2 _frameStart{0.0f};  // where this frame's movement is measured from
    glm::vec2 _delta{0.0f};
    bool _down = false;
    bool _pressedThisFrame = false;
    bool _releasedThisFrame = false;
};

}  // namespace engine

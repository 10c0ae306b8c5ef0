/*
 * Runs the clock of a tween and turns elapsed time into _Render calls and callbacks. A tween on
 * its own is driven by _Step, which waits out the delay, begins the tween once and advances it
 * through its loops; a nested one is placed by _NestedGoto, which can also go backwards. Both
 * paths share _AdvanceBy and _ReachEnd. Callbacks may kill the tween, so _killed is checked again
 * after they run, and a completion requested during a step waits until _busy is cleared.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
constexpr float kForever = std::numeric_limits<float>::infinity();
// An endless tween takes at most this many loops in one step; more would only repeat values.
constexpr float kMaxLoopsPerStep = 10.0f;
}  // namespace

Tween::Tween(TweenManager& manager, Object* target, float duration)
    : _manager(&manager), _target(target), _duration(std::max(duration, 0.0f)) {}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (count == 0 || count < -1) {
        _Log().Error("Tween : SetLoops with a count of " + std::to_string(count) + "; it plays once");
        count = 1;
    }
    _loops = count;
    _loopType = type;
    return *this;
}

Tween& Tween::SetSpeed(float factor) {
    // 0 is accepted and freezes the tween, since _Step ignores a step without time.
    if (std::isnan(factor) || factor < 0.0f) {
        _Log().Error("Tween : SetSpeed with a factor of " + std::to_string(factor) + " is ignored");
        return *this;
    }
    _speed = factor;
    return *this;
}

Tween& Tween::SetUpdate(bool realtime) {
    _realtime = realtime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    _relative = relative;
    return *this;
}

Tween& Tween::OnStart(Callback call) {
    _onStart = std::move(call);
    return *this;
}
Tween& Tween::OnUpdate(Callback call) {
    _onUpdate = std::move(call);
    return *this;
}
Tween& Tween::OnStepComplete(Callback call) {
    _onStepComplete = std::move(call);
    return *this;
}
Tween& Tween::OnComplete(Callback call) {
    _onComplete = std::move(call);
    return *this;
}
Tween& Tween::OnKill(Callback call) {
    _onKill = std::move(call);
    return *this;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return _duration;
    return _loops < 0 ? kForever : _duration * static_cast<float>(_loops);
}

float Tween::Elapsed(bool includeLoops) const {
    return includeLoops ? _duration * static_cast<float>(_completedLoops) + _position : _position;
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    if (complete && !_nested) {
        // Inside its own callbacks the jump to the end waits until the current step is over.
        if (_busy) {
            _completeRequested = true;
            return;
        }
        Complete();
        if (_killed) return;
    }
    _Kill(true);
}

void Tween::Complete() {
    if (_killed || _complete) return;
    if (_nested) {
        _Log().Error("Tween : Complete on a tween inside a sequence is ignored; complete the sequence");
        return;
    }
    if (_busy) {
        _completeRequested = true;
        return;
    }
    if (!_TargetsAlive()) {
        _Kill(false);  // nothing left to complete
        return;
    }
    _busy = true;
    _CompleteNow();
    _busy = false;
}

void Tween::_CompleteNow() {
    _delayDone = true;
    if (!_started) {
        _Begin();
        if (_killed) return;
    }
    // The current loop becomes the last one. Without a finite count the infinite advance below
    // would not reach an end.
    if (_loops < 0) _loops = _completedLoops + 1;
    _AdvanceBy(kForever);
}

void Tween::_Kill(bool runOnKill) {
    if (_killed) return;
    // The flag is set before anything else runs, so a Kill from OnKill or from a nested tween
    // returns at once and OnKill runs no more than once.
    _killed = true;
    MarkDestroyed();
    _KillNested();
    if (runOnKill) _Run(_onKill);
}

bool Tween::_TargetsAlive() const {
    // A tween made without a target counts as alive; only one that had a target and lost it does
    // not.
    return !_target.Life() || _target.Get() != nullptr;
}

bool Tween::_UsesTarget(const Object& target) const {
    return _target.Get() == &target;
}

float Tween::_Fraction(float position, int loop) const {
    float f = _duration > 0.0f ? std::clamp(position / _duration, 0.0f, 1.0f) : 1.0f;
    // Odd loops of a Yoyo run backwards: 0.5 s into loop 1 of a 2 s tween gives 0.75.
    return _loopType == LoopType::Yoyo && (loop & 1) ? 1.0f - f : f;
}

Log& Tween::_Log() const {
    return _manager->_Log();
}

void Tween::_Step(float dt) {
    // No time (time scale 0, speed 0) leaves the tween untouched, not even started.
    if (!(dt > 0.0f)) return;
    _busy = true;
    _StepDelayThenPlay(dt);
    _busy = false;
    if (_completeRequested && !_killed) {
        _completeRequested = false;
        Complete();
    }
}

void Tween::_StepDelayThenPlay(float dt) {
    if (!_delayDone) {
        _delayElapsed += dt;
        if (_delayElapsed < _delay) return;
        dt = _delayElapsed - _delay;  // what is left of the frame plays the tween
        _delayElapsed = _delay;
        _delayDone = true;
    }
    if (!_started) {
        _Begin();
        if (_killed) return;
    }
    _AdvanceBy(dt);
}

void Tween::_Begin() {
    _started = true;
    _Startup();
    _Run(_onStart);
}

void Tween::_AdvanceBy(float dt) {
    if (_duration <= 0.0f) {
        // Jumps to the last loop, so that Yoyo's direction and Incremental's offset come out as if
        // all loops had been played.
        if (_loops > 0) _completedLoops = _loops - 1;
        _ReachEnd();
        return;
    }
    if (_loops < 0) dt = std::min(dt, kMaxLoopsPerStep * _duration);
    float pos = _position + dt;
    // Each pass finishes one loop. With a 1 s loop, a position of 0.9 and a step of 0.3, the
    // loop's end is rendered and 0.2 s carry over into the next one. The last loop leaves through
    // _ReachEnd instead.
    while (pos >= _duration - kEndSlack) {
        if (_loops >= 0 && _completedLoops + 1 >= _loops) {
            _ReachEnd();
            return;
        }
        _Render(_duration, _completedLoops);
        if (_killed) return;
        ++_completedLoops;
        // The slack can end a loop slightly early, which would otherwise leave a negative
        // remainder.
        pos = std::max(pos - _duration, 0.0f);
        _position = 0.0f;
        _Run(_onStepComplete);
        if (_killed) return;
        if (_loopType != LoopType::Yoyo) _OnLoopRestart();
        if (_killed) return;
    }
    _position = pos;
    _Render(pos, _completedLoops);
    _rendered = true;
    if (_killed) return;
    _Run(_onUpdate);
}

void Tween::_ReachEnd() {
    // _completedLoops stays one below the count, so Elapsed gives the full length: 3 loops of 2 s
    // make 2 * 2 + 2 = 6.
    _position = _duration;
    _Render(_duration, _completedLoops);
    _rendered = true;
    if (_killed) return;
    _Run(_onUpdate);
    if (_killed) return;
    _complete = true;
    _Run(_onStepComplete);
    if (_killed) return;
    _Run(_onComplete);
    if (_killed) return;
    // A nested tween stays: its sequence may play it again.
    if (!_nested) _Kill(true);
}

void Tween::_NestedGoto(float local) {
    if (_killed) return;
    if (!_started) {
        _Begin();
        if (_killed) return;
    }
    float now = Elapsed();
    if (local >= Duration() - kEndSlack) {
        // A completed tween is left alone here, so its callbacks do not repeat while the sequence
        // plays on.
        if (!_complete) _AdvanceBy(kForever);
    } else if (local > now || !_rendered) {
        // Also taken at an unchanged time if nothing was rendered yet, so that the start values
        // get written.
        _AdvanceBy(local - now);
    } else if (local < now) {
        _Seek(local);
    }
}

void Tween::_Seek(float local) {
    local = std::max(local, 0.0f);
    int last = _loops > 0 ? _loops - 1 : 0;
    int loop = _duration > 0.0f ? std::min(static_cast<int>(local / _duration), last) : last;
    _completedLoops = loop;
    _position = std::min(local - static_cast<float>(loop) * _duration, _duration);
    _complete = false;
    _Render(_position, loop);
    _rendered = true;
}

}  // namespace engine

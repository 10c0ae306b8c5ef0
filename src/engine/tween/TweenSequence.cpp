/*
 * Plays a list of tweens and callbacks along one time axis. The building calls add entries and
 * stretch _duration until the sequence starts, is killed or is nested, which closes the list. From
 * then on _Render turns progress into a timeline second and _Walk moves _cursor there, seeking
 * tweens and running the callbacks crossed on the way. Every tween placed here has left the
 * manager's list, so only the walk moves it.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenSequence::TweenSequence(TweenManager& manager) : Tween(manager, nullptr, 0.0f) {
    // The timeline keeps the pace its tweens give it.
    _ease = Ease::Linear;
}

TweenSequence& TweenSequence::Append(Tween& tween) {
    _Place(_duration, tween, "Append");
    return *this;
}

// Uses the start of the last placed tween, that tween's own delay included. Callbacks and
// intervals leave _lastStart alone, so a Join after them still lines up with that tween.
TweenSequence& TweenSequence::Join(Tween& tween) {
    _Place(_lastStart, tween, "Join");
    return *this;
}

TweenSequence& TweenSequence::Insert(float time, Tween& tween) {
    _Place(time, tween, "Insert");
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (_CanAdd("AppendInterval")) _duration += std::max(seconds, 0.0f);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(Callback call) {
    return InsertCallback(_duration, std::move(call));
}

// A callback has no length but still stretches the timeline: at 5 in a 3 second sequence it makes
// the duration 5.
TweenSequence& TweenSequence::InsertCallback(float time, Callback call) {
    if (!_CanAdd("InsertCallback")) return *this;
    time = std::max(time, 0.0f);
    _entries.push_back({time, 0.0f, nullptr, std::move(call)});
    _duration = std::max(_duration, time);
    return *this;
}

TweenSequence& TweenSequence::SetTarget(Object& owner) {
    _target = Ref<Object>(owner);
    return *this;
}

bool TweenSequence::_CanAdd(const char* operation) const {
    if (!_locked && !_killed) return true;
    _Log().Error(std::string("TweenSequence : ") + operation +
                 " is ignored: the sequence has started, ended or is inside another sequence");
    return false;
}

void TweenSequence::_Place(float time, Tween& tween, const char* operation) {
    if (!_CanAdd(operation)) return;
    // Checked before _Release, so a refused tween stays with the manager and runs on its own.
    if (&tween == this || tween._nested || tween._started || tween._delayElapsed > 0.0f || tween._killed) {
        _Log().Error(std::string("TweenSequence : ") + operation +
                     " is ignored: the tween has started, ended or is already in a sequence");
        return;
    }
    std::unique_ptr<Tween> owned = _manager->_Release(tween);
    if (!owned) {
        _Log().Error(std::string("TweenSequence : ") + operation +
                     " is ignored: the tween belongs to another tween manager");
        return;
    }
    // The tween's delay becomes its place on the timeline; an endless tween plays once.
    float start = std::max(time, 0.0f) + tween._delay;
    tween._delay = 0.0f;
    tween._delayDone = true;
    if (tween._loops < 0) tween._loops = 1;
    tween._nested = true;
    // The length is copied into the entry just below, so an inner sequence must not grow after
    // this.
    if (auto* inner = dynamic_cast<TweenSequence*>(&tween)) inner->_locked = true;
    // Read after the loop count is made finite. With _duration 1, an appended tween of 2 seconds
    // with a 0.5 delay starts at 1.5 and stretches the timeline to 3.5.
    float length = tween.Duration();
    _entries.push_back({start, length, std::move(owned), {}});
    _lastStart = start;
    _duration = std::max(_duration, start + length);
}

// Callbacks run while _Walk holds references into _entries; the lock keeps them from adding
// entries and moving that storage.
void TweenSequence::_Startup() {
    _locked = true;
}

void TweenSequence::_Render(float position, int loop) {
    // The clamp keeps an overshooting ease on the timeline. An ease that dips back makes _Walk run
    // in reverse, and callbacks it recrosses run again.
    float to = std::clamp(_EasedFraction(position, loop) * _duration, 0.0f, _duration);
    _Walk(_cursor, to, true);
}

void TweenSequence::_OnLoopRestart() {
    // Back to the start values without running callbacks, then play from before the start again.
    _Walk(_cursor, 0.0f, false);
    // The walk left the cursor at 0; below that, a callback placed at 0 is crossed again in the
    // next loop.
    _cursor = -1.0f;
}

// Forwards, callbacks in (from, to] run; backwards, those in [to, from). So going 0.5 to 1 runs a
// callback at 1, and going back from 1 to 0.5 does not repeat it.
void TweenSequence::_Walk(float from, float to, bool runCallbacks) {
    if (to >= from) {
        // Forwards in placing order, so a later tween starts from the values an earlier one left.
        for (size_t i = 0; i < _entries.size(); ++i) {
            Entry& e = _entries[i];
            if (e.tween) {
                if (to < e.start) continue;
                float local = to - e.start;
                // At the end of the timeline (or a hair before its own) a tween lands exactly.
                if (to >= _duration || local >= e.length - kEndSlack) local = e.length;
                e.tween->_NestedGoto(local);
            } else if (runCallbacks && from < e.start && e.start <= to) {
                _Run(e.call);
            }
            // A callback may have killed this sequence, so nothing further is touched.
            if (_killed) return;
        }
    } else {
        // Newest entry first, so where several tweens share a value the earliest one restores it
        // last.
        for (size_t i = _entries.size(); i-- > 0;) {
            Entry& e = _entries[i];
            if (e.tween) {
                if (from >= e.start && e.tween->_started && !e.tween->_killed)
                    e.tween->_Seek(std::clamp(to - e.start, 0.0f, e.length));
            } else if (runCallbacks && to <= e.start && e.start < from) {
                _Run(e.call);
            }
            if (_killed) return;
        }
    }
    _cursor = to;
}

void TweenSequence::_KillNested() {
    // Handles to the nested tweens go null with the sequence's; their own OnKill does not run.
    for (Entry& e : _entries)
        if (e.tween) e.tween->_Kill(false);
}

bool TweenSequence::_TargetsAlive() const {
    if (!Tween::_TargetsAlive()) return false;
    for (const Entry& e : _entries)
        if (e.tween && !e.tween->_killed && !e.tween->_TargetsAlive()) return false;
    return true;
}

bool TweenSequence::_UsesTarget(const Object& target) const {
    if (Tween::_UsesTarget(target)) return true;
    for (const Entry& e : _entries)
        if (e.tween && !e.tween->_killed && e.tween->_UsesTarget(target)) return true;
    return false;
}

}  // namespace engine

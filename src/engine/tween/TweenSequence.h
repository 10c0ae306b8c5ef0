// A tween made of tweens and callbacks placed on one timeline. The sequence owns the tweens put
// in it (they no longer run on their own); its loops, ease, speed and time kind apply to the
// whole timeline. Built before it starts; it is killed silently when any of its targets is gone.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenSequence final : public Tween {
public:
    explicit TweenSequence(TweenManager& manager);

    // Places `tween` at the end of the timeline (plus its own delay).
    TweenSequence& Append(Tween& tween);
    // Places `tween` where the last placed tween starts, so both play together.
    TweenSequence& Join(Tween& tween);
    // Places `tween` at `time` seconds from the start of the timeline.
    TweenSequence& Insert(float time, Tween& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(Callback call);
    TweenSequence& InsertCallback(float time, Callback call);
    // Ties the sequence to an object: killed with it, and by TweenManager::Kill(owner).
    TweenSequence& SetTarget(Object& owner);

private:
    struct Entry {
        float start = 0.0f;            // seconds from the start of the timeline
        float length = 0.0f;           // seconds of the nested tween, all its loops
        std::unique_ptr<Tween> tween;  // empty for a callback
        Callback call;
    };

    void _Startup() override;
    void _Render(float position, int loop) override;
    void _OnLoopRestart() override;
    void _KillNested() override;
    bool _TargetsAlive() const override;
    bool _UsesTarget(const Object& target) const override;

    bool _CanAdd(const char* operation) const;
    void _Place(float time, Tween& tween, const char* operation);
    // Plays the timeline from `from` to `to` (either way); callbacks run only when `runCallbacks`.
    void _Walk(float from, float to, bool runCallbacks);

    std::vector<Entry> _entries;  // in the order they were placed
    float _lastStart = 0.0f;      // where the last placed tween starts (for Join)
    float _cursor = -1.0f;        // timeline seconds already played; below 0 before the start
    bool _locked = false;         // started or nested: the timeline is fixed
};

}  // namespace engine

// One animation run by the TweenManager: its clock (delay, loops, speed, scaled or real time),
// its ease and its callbacks. Subclasses capture their start values when the tween starts and
// write the values of a position; a TweenSequence drives the tweens nested in it.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Log;
class TweenManager;
class TweenSequence;

enum class LoopType {
    Restart,      // every loop plays from the start again
    Yoyo,         // every second loop plays backwards
    Incremental,  // every loop continues from where the last one ended
};

class Tween : public Object {
public:
    using Callback = std::function<void()>;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    ~Tween() override = default;

    // Options; set them before the tween starts (and before it is put in a sequence).
    Tween& SetEase(Ease ease);
    // Seconds before the tween starts; start values are read when it does.
    Tween& SetDelay(float seconds);
    // `count` plays in all; -1 plays for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Multiplies the time this tween receives; may change while it runs.
    Tween& SetSpeed(float factor);
    // True: runs on real time, so it plays while the time scale is 0.
    Tween& SetUpdate(bool realtime);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);

    // Callbacks, each run on the engine's thread during the tween phase.
    // OnStart: once, after the delay, when the start values have been read.
    Tween& OnStart(Callback call);
    // OnUpdate: after every change of the values.
    Tween& OnUpdate(Callback call);
    // OnStepComplete: at the end of every loop.
    Tween& OnStepComplete(Callback call);
    // OnComplete: once the values are at the end of the last loop.
    Tween& OnComplete(Callback call);
    // OnKill: when the tween ends for any reason but the loss of its target.
    Tween& OnKill(Callback call);

    // Stops the tween where it is (handles go null); with `complete`, jumps to the end first.
    void Kill(bool complete = false);
    // Jumps to the end, runs OnComplete, and ends. An endless tween ends after its current loop.
    void Complete();
    void Pause() { _paused = true; }
    void Play() { _paused = false; }

    bool IsActive() const { return !_killed; }
    bool IsPlaying() const { return !_killed && !_paused && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsNested() const { return _nested; }
    // Seconds of the whole tween (infinity when endless), or of one loop; the delay is not counted.
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int Loops() const { return _loops; }
    int CompletedLoops() const { return _completedLoops; }
    float Speed() const { return _speed; }
    Ease GetEase() const { return _ease; }

protected:
    // The manager makes tweens; `target` may be null for a sequence.
    Tween(TweenManager& manager, Object* target, float duration);

    // Reads the start values; called once, when the tween starts.
    virtual void _Startup() {}
    // Writes the values `position` seconds into loop `loop` (0-based).
    virtual void _Render(float position, int loop) = 0;
    // Called when a Restart or Incremental loop begins again.
    virtual void _OnLoopRestart() {}
    // Called when the tween is killed, so that tweens it drives end with it.
    virtual void _KillNested() {}
    virtual bool _TargetsAlive() const;
    virtual bool _UsesTarget(const Object& target) const;

    // Progress of `position` within loop `loop` in [0, 1], backwards on Yoyo's odd loops.
    float _Fraction(float position, int loop) const;
    // The same through the tween's ease.
    float _EasedFraction(float position, int loop) const {
        return EvaluateEase(_ease, _Fraction(position, loop));
    }
    // The loop index Incremental offsets are counted by (0 for other loop types).
    int _IncrementOf(int loop) const { return _loopType == LoopType::Incremental ? loop : 0; }
    Object* _Target() const { return _target.Get(); }
    Log& _Log() const;

    TweenManager* _manager;  // owner of every tween it made; outlives them
    Ref<Object> _target;     // empty for a sequence without a target
    float _duration;         // seconds of one loop
    Ease _ease = Ease::OutQuad;
    LoopType _loopType = LoopType::Restart;
    bool _relative = false;

private:
    friend class TweenManager;
    friend class TweenSequence;

    // Frame times add up with rounding: 60 frames of 1/60 s end a 1 s loop, not a 61st frame.
    static constexpr float kEndSlack = 1e-5f;

    // One frame for a tween the manager runs itself: `dt` seconds, speed included.
    void _Step(float dt);
    void _StepDelayThenPlay(float dt);
    void _Begin();
    // Moves forward `dt` seconds, through loop ends, up to the end of the tween.
    void _AdvanceBy(float dt);
    void _ReachEnd();
    // Inside a sequence: moves to `local` seconds from the tween's start, forwards or backwards.
    void _NestedGoto(float local);
    void _Seek(float local);
    void _CompleteNow();
    void _Kill(bool runOnKill);
    void _Run(const Callback& call) const {
        if (call) call();
    }

    float _delay = 0.0f;         // seconds
    float _delayElapsed = 0.0f;  // seconds of the delay already waited
    float _speed = 1.0f;
    float _position = 0.0f;  // seconds into the current loop
    int _loops = 1;          // plays in all; -1 endless
    int _completedLoops = 0;
    bool _realtime = false;
    bool _delayDone = false;
    bool _started = false;
    bool _rendered = false;  // values were written at least once
    bool _complete = false;
    bool _killed = false;
    bool _paused = false;
    bool _nested = false;  // owned and driven by a sequence
    bool _busy = false;    // its own step is running (callbacks may call back into it)
    bool _completeRequested = false;
    // Last, so that the clock fields above share the first cache lines of the tween.
    Callback _onStart, _onUpdate, _onStepComplete, _onComplete, _onKill;
};

}  // namespace engine

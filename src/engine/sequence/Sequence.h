// Timed sequences owned by a component: waits in scaled or real time, frame waits,
// conditions and calls, advanced once per frame. A sequence stops for good when its owner
// is disabled or destroyed, so its remaining steps never run.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
struct Time;

class Sequence : public Object {
public:
    explicit Sequence(Component& owner);

    // Waits `seconds` of scaled time (frozen while the time scale is 0).
    Sequence& Wait(float seconds);
    // Waits `seconds` of real time.
    Sequence& WaitRealtime(float seconds);
    // Waits in real or scaled time as the flag says.
    Sequence& Wait(float seconds, bool realtime) { return realtime ? WaitRealtime(seconds) : Wait(seconds); }
    // Resumes `frames` frames later.
    Sequence& WaitFrames(int frames = 1);
    // Checked once per frame, from the next frame on; continues when it returns true.
    Sequence& WaitUntil(std::function<bool()> condition);
    Sequence& Then(std::function<void()> call);

    void Start() { _running = true; }
    void Stop() { _stopped = true; }
    bool IsRunning() const { return _running && !_stopped && _next < _steps.size(); }
    bool IsFinished() const { return _stopped || _next >= _steps.size(); }
    const Ref<Component>& owner() const { return _owner; }

private:
    friend class SequenceRunner;
    enum class Kind { Wait, WaitRealtime, WaitFrames, WaitUntil, Call };
    struct Step {
        Kind kind;
        float seconds = 0.0f;
        int frames = 0;
        std::function<bool()> condition;
        std::function<void()> call;
    };

    Sequence& _Add(Step step);
    // Runs steps until one must wait; returns false once the sequence is over.
    bool _Advance(const Time& time);
    void _BeginStep(const Time& time);

    Ref<Component> _owner;
    std::vector<Step> _steps;
    size_t _next = 0;
    double _stepStart = -1.0;  // clock value when the current step began; < 0: not begun
    long _stepStartFrame = 0;
    bool _running = false;
    bool _stopped = false;
};

class SequenceRunner {
public:
    Sequence& Create(Component& owner);
    // Advances every running sequence once; those started during this call wait for the next.
    void Advance(const Time& time);
    void StopOwner(const Component& owner);
    void StopObject(const GameObject& object);
    size_t Count() const { return _sequences.size(); }

private:
    std::vector<std::unique_ptr<Sequence>> _sequences;
};

}  // namespace engine

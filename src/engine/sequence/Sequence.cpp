/*
 * Works through queued steps against the frame clock. The builder calls append steps, and the
 * runner's Advance lets each started sequence run until a step has to wait. A step's start is
 * taken when the step is reached, not when it was added, so a wait counts from the end of the step
 * before it. Stopping only sets a flag; sequences are erased at the end of Advance.
 */
#include "engine/sequence/Sequence.h"

#include "engine/core/Time.h"
#include "engine/scene/Component.h"

namespace engine {

Sequence::Sequence(Component& owner) : _owner(owner) {}

Sequence& Sequence::_Add(Step step) {
    _steps.push_back(std::move(step));
    return *this;
}

Sequence& Sequence::Wait(float seconds) { return _Add({Kind::Wait, seconds, 0, {}, {}}); }
Sequence& Sequence::WaitRealtime(float seconds) { return _Add({Kind::WaitRealtime, seconds, 0, {}, {}}); }
Sequence& Sequence::WaitFrames(int frames) { return _Add({Kind::WaitFrames, 0.0f, frames, {}, {}}); }
Sequence& Sequence::WaitUntil(std::function<bool()> condition) {
    return _Add({Kind::WaitUntil, 0.0f, 0, std::move(condition), {}});
}
Sequence& Sequence::Then(std::function<void()> call) { return _Add({Kind::Call, 0.0f, 0, {}, std::move(call)}); }

void Sequence::_BeginStep(const Time& time) {
    const Step& s = _steps[_next];
    // The start must come from the same clock that _Advance compares it with.
    _stepStart = s.kind == Kind::WaitRealtime ? time.unscaledTime : time.time;
    _stepStartFrame = time.frameCount;
}

bool Sequence::_Advance(const Time& time) {
    while (_next < _steps.size()) {
        if (_stopped) return false;
        Component* owner = _owner.Get();
        // Checked again before each step, because the call just made may have disabled the owner.
        if (!owner || !owner->isActiveAndEnabled()) return false;
        if (_stepStart < 0.0) _BeginStep(time);
        Step& s = _steps[_next];
        bool done = true;
        switch (s.kind) {
            case Kind::Wait: done = time.time - _stepStart >= s.seconds; break;
            case Kind::WaitRealtime: done = time.unscaledTime - _stepStart >= s.seconds; break;
            case Kind::WaitFrames: done = time.frameCount - _stepStartFrame >= s.frames; break;
            case Kind::WaitUntil: done = time.frameCount > _stepStartFrame && (!s.condition || s.condition()); break;
            case Kind::Call:
                if (s.call) s.call();
                break;
        }
        if (!done) return true;
        ++_next;
        // The loop goes on in the same frame: after a wait ends, two Then steps in a row both run
        // at once. WaitFrames(1) reached in frame 10 ends in frame 11.
        _stepStart = -1.0;
    }
    return false;
}

Sequence& SequenceRunner::Create(Component& owner) {
    _sequences.push_back(std::make_unique<Sequence>(owner));
    return *_sequences.back();
}

void SequenceRunner::Advance(const Time& time) {
    // Sequences created by a call land past `n`. Growing the vector moves only the pointers, so
    // `s` stays valid.
    size_t n = _sequences.size();
    for (size_t i = 0; i < n; ++i) {
        Sequence& s = *_sequences[i];
        if (!s._running || s._stopped) continue;
        if (!s._Advance(time)) s._stopped = true;
    }
    // Drop what ended, keeping the order of the rest (a sequence may stop another one).
    std::erase_if(_sequences, [](const std::unique_ptr<Sequence>& s) {
        // A sequence not yet started is kept even without steps, so it can still be filled.
        return s->_stopped || (s->_running && s->_next >= s->_steps.size()) || !s->_owner;
    });
}

void SequenceRunner::StopOwner(const Component& owner) {
    for (auto& s : _sequences)
        if (s->_owner.Raw() == &owner) s->_stopped = true;
}

void SequenceRunner::StopObject(const GameObject& object) {
    for (auto& s : _sequences)
        if (Component* c = s->_owner.Get(); c && &c->gameObject() == &object) s->_stopped = true;
}

}  // namespace engine

/*
 * Plays a scale bounce as three tweens in one sequence, either for a caller through
 * PlayScaleBounce or for the component's own object. The component records its resting scale in
 * Init, and _Steps builds each bounce from that value. A looping bounce restarts from its own
 * completion callback until the object is destroyed or the program quits.
 */
#include "merge/ScaleBounce.h"

#include "engine/scene/Reflector.h"
#include "engine/tween/TweenManager.h"

namespace Zolva {

engine::TweenSequence& PlayScaleBounce(engine::TweenManager& tweens, engine::Transform& target,
                                       const ScaleBounceSteps& steps, float delay,
                                       std::function<void()> onComplete) {
    const float third = steps.duration / 3.0f;
    engine::TweenSequence& sequence = tweens.CreateSequence();
    if (delay > 0.0f) sequence.AppendInterval(delay);
    // Targets are absolute, not relative to the current scale: base 1 with offsets -0.15 and 0.15
    // goes to 0.85, 1.15 and then 1 plus addFinal.
    sequence.Append(tweens.Scale(target, steps.base + steps.first, third))
        .Append(tweens.Scale(target, steps.base + steps.second, third))
        .Append(tweens.Scale(target, steps.base + steps.addFinal, third))
        .SetTarget(target);
    if (onComplete) sequence.OnComplete(std::move(onComplete));
    return sequence;
}

void ScaleBounce::Reflect(engine::Reflector& r) {
    r("_offsetScale0", _offsetScale0);
    r("_offsetScale1", _offsetScale1);
    r("_totalDuration", _totalDuration);
    r("_shouldLoopBounce", _shouldLoopBounce);
    r("_delayBetweenBounces", _delayBetweenBounces);
}

void ScaleBounce::Awake() {
    ZolvaBehaviour::Awake();
    Init();
}

void ScaleBounce::OnDestroy() {
    ZolvaBehaviour::OnDestroy();
    if (_bounce != nullptr) _bounce->Kill();
}

void ScaleBounce::Init() {
    // A second call must not read the scale again, as it could catch a value from the middle of a
    // bounce.
    if (_hasInit) return;
    _baseScale = transform().localScale();
    if (_shouldLoopBounce) DoLoopBounce();
    _hasInit = true;
}

ScaleBounceSteps ScaleBounce::_Steps() const {
    // Only x is used, so the bounce makes a non-uniform scale uniform.
    return {_offsetScale0, _offsetScale1, _totalDuration, _baseScale.x};
}

void ScaleBounce::DoScaleBounce() {
    _bounce = &PlayScaleBounce(GetEngine().tweens, transform(), _Steps());
}

// Relaunches itself until the object goes away or the program quits.
void ScaleBounce::DoLoopBounce() {
    if (isDestroyingNotQuitting() || isQuitting) return;
    _bounce = &PlayScaleBounce(GetEngine().tweens, transform(), _Steps(), _delayBetweenBounces,
                               [self = engine::Ref<ScaleBounce>(this)] {
                                   // The reference is tested because the component may be gone by
                                   // the time the sequence completes.
                                   if (self != nullptr) self->DoLoopBounce();
                               });
}

}  // namespace Zolva

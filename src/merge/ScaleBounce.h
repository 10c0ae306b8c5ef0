// The three-phase scale bounce the garage's pieces share (base + first offset, base + second
// offset, then base again, each a third of the duration), and `ScaleBounce`, a component that
// plays it once or in a loop on its own object.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"

namespace engine {
class Tween;
class TweenManager;
class TweenSequence;
}  // namespace engine

namespace Zolva {

struct ScaleBounceSteps {
    float first = 0.0f;     // offset from the base scale, first third
    float second = 0.0f;    // offset, second third
    float duration = 0.0f;  // seconds, all three thirds
    float base = 1.0f;      // uniform base scale
    float addFinal = 0.0f;  // offset the bounce rests at
};

// Kills nothing: callers that replace a running bounce kill the target's tweens first.
engine::TweenSequence& PlayScaleBounce(engine::TweenManager& tweens, engine::Transform& target,
                                       const ScaleBounceSteps& steps, float delay = 0.0f,
                                       std::function<void()> onComplete = {});

class ScaleBounce : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(ScaleBounce)

    float _offsetScale0 = -0.15f;
    float _offsetScale1 = 0.15f;
    float _totalDuration = 0.2f;         // seconds, the three phases together
    bool _shouldLoopBounce = false;
    float _delayBetweenBounces = 0.0f;   // seconds before each looped bounce
    glm::vec3 _baseScale{1.0f};          // resting scale, taken at creation
    bool _hasInit = false;

    void Reflect(engine::Reflector& r) override;

    void Init();
    void DoScaleBounce();
    void DoLoopBounce();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ScaleBounceSteps _Steps() const;

    engine::Ref<engine::Tween> _bounce;  // the bounce playing now; may be empty
};

}  // namespace Zolva

// The enemies' AI component: target-switching tuning and the control point of a curved approach
// towards a target. Nothing drives it: enemies move only by the shared physics and by impacts.
#pragma once

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class Spinner;

class AI : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(AI)

    engine::Ref<Spinner> target;
    bool _hasTarget = false;
    engine::Ref<Spinner> spinner;
    float targetSwitchTimer = 0.0f;  // seconds until the next retarget
    float targetSwitchTime = 2.0f;   // seconds; read by no operation
    float maxRetargetSpeed = 3.0f;   // bounds of the retarget countdown, seconds
    float minRetargetSpeed = 1.0f;
    glm::vec3 bezierPoint{0.0f};  // relative to the arena centre

    void Reflect(engine::Reflector& r) override;

    void _SteeringUpdate();
    void _UpdateBezierCurvePoint(const glm::vec3& selfPosition, const glm::vec3& targetPos,
                                 const glm::vec3& centerPoint);
    void _Retarget();
    void OnImpact(Spinner& other);
    glm::vec3 _GetMoveDirection();
    void _UpdateTargetState() {}

protected:
    void Start() override;
};

}  // namespace Zolva

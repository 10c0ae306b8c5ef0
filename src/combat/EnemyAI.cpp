/*
 * Computes a control point for steering from the positions of the spinner and its target, and
 * draws random retarget delays. _SteeringUpdate feeds _UpdateBezierCurvePoint with the world
 * origin as centre and needs both _hasTarget and the two references set.
 */
#include "combat/EnemyAI.h"

#include "engine/scene/Reflector.h"
#include "spinner/Spinner.h"

namespace Zolva {

void AI::Reflect(engine::Reflector& r) {
    r("target", target);
    r("_hasTarget", _hasTarget);
    r("spinner", spinner);
    r("targetSwitchTimer", targetSwitchTimer);
    r("targetSwitchTime", targetSwitchTime);
    r("maxRetargetSpeed", maxRetargetSpeed);
    r("minRetargetSpeed", minRetargetSpeed);
    r("bezierPoint", bezierPoint);
}

// Overwrites the tuning values listed in Reflect, so whatever they held before Start is lost.
void AI::Start() {
    targetSwitchTimer = 0.0f;
    targetSwitchTime = 2.0f;
    maxRetargetSpeed = 3.0f;
    minRetargetSpeed = 1.0f;
    bezierPoint = glm::vec3(0.0f);
}

void AI::_SteeringUpdate() {
    if (!_hasTarget || target == nullptr || spinner == nullptr) return;
    _UpdateBezierCurvePoint(spinner->transform().position(), target->transform().position(), glm::vec3(0.0f));
}

void AI::_UpdateBezierCurvePoint(const glm::vec3& selfPosition, const glm::vec3& targetPos,
                                 const glm::vec3& centerPoint) {
    glm::vec3 towardsTarget = targetPos - centerPoint;
    float length = glm::length(towardsTarget);
    // A target exactly on the centre has no direction; zero avoids a division by 0 and puts the
    // point at the centre.
    glm::vec3 direction = length > 0.0f ? towardsTarget / length : glm::vec3(0.0f);
    // Takes the target's direction at the spinner's own distance from the centre: centre (0,0,0),
    // self (3,0,4) and target (0,0,10) give (0,0,5).
    bezierPoint = glm::length(centerPoint - selfPosition) * direction;
}

void AI::_Retarget() {
    targetSwitchTimer = GetRandom().Range(minRetargetSpeed, maxRetargetSpeed);
}

void AI::OnImpact(Spinner&) {
    GetLog().Info("Ai detected impact");
}

glm::vec3 AI::_GetMoveDirection() {
    GetLog().Error("move direction not working");
    return glm::vec3(0.0f);
}

}  // namespace Zolva

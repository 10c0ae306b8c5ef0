/*
 * Folds the velocity changes gathered during a frame into one velocity and moves the spinner with
 * it. UpdatePosition runs UpdateForces, which hands a slope normal to ApplyForces; only then does
 * it move along the surface and snap the result onto it, so the move uses the new velocity.
 * ApplyForces empties the three accel vectors, so steering and outside pushes must be added before
 * it runs to count in that frame.
 */
#include "spinner/SpinnerPhysic.h"

#include <glm/geometric.hpp>

#include "combat/SlopeManager.h"
#include "engine/scene/Transform.h"
#include "spinner/PartBehaviours.h"
#include "spinner/Spinner.h"

namespace Zolva {

// Returning zero for tiny vectors avoids a division by zero, whose NaN would stay in the velocity
// from then on.
glm::vec3 SpinnerPhysic::SafeNormalize(const glm::vec3& v) {
    float length = glm::length(v);
    return length < 0.00001f ? glm::vec3(0.0f) : v / length;
}

// Shortens the argument in place as well as returning it, so callers here ignore the result.
glm::vec3 SpinnerPhysic::LimitMagnitude(glm::vec3& vec3ToLimit, float maxLength) {
    if (glm::length(vec3ToLimit) >= maxLength) vec3ToLimit = SafeNormalize(vec3ToLimit) * maxLength;
    return vec3ToLimit;
}

void SpinnerPhysic::GetMoveStatsFromTip(const SBase& tip) {
    maxSpeed = tip.maxSpeed;
    maxSlopeSpeed = tip.maxSlopeSpeed;
    hardMaxMovementSpeed = tip.hardMaxMovementSpeed;
    maxMovementSpeed = tip.maxMovementSpeed;
    impactForceMultiplier = tip.impactForceMultiplier;
    baseImpactForce = tip.baseImpactForce;
    maxSlopeAcc = tip.maxSlopeAcc;
    dragCoefficient = tip.dragCoefficient;
    dragStart = tip.dragStart;
    slopeEffectMultiplier = tip.slopeEffectMultiplier;
}

glm::vec3 SpinnerPhysic::UpdatePosition(SlopeManager& slopeManager, const glm::vec3& currentPos,
                                        float slopeEffectMultiplierArg, float deltaTime,
                                        const glm::vec3& v3Up, Spinner& spinner) {
    UpdateForces(slopeManager, currentPos, slopeEffectMultiplierArg, deltaTime, spinner);
    glm::vec3 u = slopeManager.GetSlopeUpByRaycast(currentPos, v3Up);
    return slopeManager.GetSlopePosByRaycast(MoveAlongSurface(currentPos, u, deltaTime), u);
}

glm::vec3 SpinnerPhysic::MoveAlongSurface(const glm::vec3& currentPos, const glm::vec3& u,
                                          float deltaTime) const {
    // Flat ground, u = (0, 1, 0), gives f = (0, 0, 1). With u = (0, 0.8, 0.6), f is about (0,
    // -0.83, 0.55), so moving forward leads downhill. r does the same for x.
    glm::vec3 f = SafeNormalize(glm::vec3(0.0f, -u.z, 1.0f - glm::abs(u.z)));
    glm::vec3 r = SafeNormalize(glm::vec3(1.0f - glm::abs(u.x), -u.x, 0.0f));
    // The vertical velocity plays no part in the move.
    return currentPos + f * (v3CurrentSpeed.z * deltaTime) + r * (v3CurrentSpeed.x * deltaTime);
}

void SpinnerPhysic::UpdateRotation(SlopeManager& slopeManager, const glm::vec3& currentPosition,
                                   engine::Transform& spinnerTransform) {
    spinnerTransform.SetUp(slopeManager.GetSlopeUpByRaycast(currentPosition, spinnerTransform.up()));
}

void SpinnerPhysic::UpdateForces(SlopeManager&, const glm::vec3&, float slopeEffectMultiplierArg,
                                 float deltaTime, Spinner& spinner) {
    // The surface normal found in the previous frame.
    glm::vec3 n = spinner.angleTarget ? spinner.angleTarget->up() : glm::vec3(0.0f, 1.0f, 0.0f);
    // The slope pull uses the caller's deltaTime, the drag the spinner's own frame time.
    ApplyForces(n, slopeEffectMultiplierArg, deltaTime, spinner.GetTime().deltaTime);
}

void SpinnerPhysic::ApplyForces(const glm::vec3& n, float k, float deltaTime, float frameTime) {
    glm::vec3& v = v3CurrentSpeed;
    v3LastSpeed = v;
    // Pulls down the slope; zero on flat ground, never pushes down.
    v3AccelSlope += glm::vec3(n.x, 1.0f - n.y, n.z) * maxSlopeAcc * k * deltaTime;
    // Without steering it changes nothing (the bot's foresight slides without any).
    if (v3AccelMovement != glm::vec3(0.0f)) _ComputeMovementSpeed();
    // Drag is taken on the velocity before this frame's accelerations.
    glm::vec3 resistance = _ComputeResistanceForce(v, dragCoefficient, frameTime);
    // The accel vectors already hold velocity changes, so no time step is applied here.
    v = v + v3AccelSlope + v3AccelMovement + v3AccelAdditionnal;
    // Drag never removes more than half of the speed in one frame.
    float speed = glm::length(v);
    if (speed - 2.0f * glm::length(resistance) <= 0.0f) resistance = SafeNormalize(resistance) * speed * 0.5f;
    v -= resistance;
    // Left uncleared, these would be added again next frame.
    v3AccelSlope = glm::vec3(0.0f);
    v3AccelMovement = glm::vec3(0.0f);
    v3AccelAdditionnal = glm::vec3(0.0f);
    // Capping comes last, so the stored speed respects maxSpeed whatever was added above.
    LimitMagnitude(v, maxSpeed);
}

void SpinnerPhysic::_ComputeMovementSpeed() {
    LimitMagnitude(v3AccelMovement, maxMovementSpeed);
    // Both vectors are unit length or zero, so d lies between -1 and 1. Steering straight back
    // gives d = -1 and doubles the input after its cap: 10 becomes 20.
    float d = glm::dot(SafeNormalize(v3CurrentSpeed), SafeNormalize(v3AccelMovement));
    // Steering against the motion is up to twice as strong.
    if (d < 0.0f) v3AccelMovement *= (1.0f - d);
}

glm::vec3 SpinnerPhysic::_ComputeResistanceForce(const glm::vec3& speed, float drag, float frameTime) const {
    float length = glm::length(speed);
    glm::vec3 force = SafeNormalize(speed) * length * length * drag;
    float forceLength = glm::length(force);
    // With a drag of 0.3 and a dragStart of 30, speeds up to about 10 feel no drag. At 20 the
    // force is 120, of which 90 remains, or 1.8 over a 0.02 s frame.
    if (forceLength <= dragStart) return glm::vec3(0.0f);
    return SafeNormalize(force) * (forceLength - dragStart) * frameTime;
}

}  // namespace Zolva

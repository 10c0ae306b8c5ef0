// The movement state of one spinner: its velocity, the accelerations gathered during a frame,
// and the arcade model (slope pull, capped steering, quadratic drag, speed cap) that turns them
// into a new position glued to the arena surface once per frame.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace Zolva {

class SBase;
class SlopeManager;
class Spinner;

class SpinnerPhysic {
public:
    glm::vec3 v3CurrentSpeed{0.0f};      // world units per second; only x and z move the spinner
    glm::vec3 v3LastSpeed{0.0f};         // v3CurrentSpeed at the start of the latest force update
    glm::vec3 v3AccelMovement{0.0f};     // steering velocity change of this frame
    glm::vec3 v3AccelAdditionnal{0.0f};  // velocity change from outside sources this frame
    glm::vec3 v3AccelSlope{0.0f};        // velocity change from the slope this frame
    float maxSpeed = 50.0f;              // cap on |v3CurrentSpeed|
    float maxSlopeSpeed = 20.0f;         // carried along from the tip
    float hardMaxMovementSpeed = 15.0f;  // carried along from the tip
    float maxMovementSpeed = 10.0f;      // cap on |v3AccelMovement|; scales steering input
    float impactForceMultiplier = 10.0f;
    float baseImpactForce = 2.0f;
    float maxSlopeAcc = 22.0f;  // strength of the slope pull
    float dragCoefficient = 0.3f;
    float dragStart = 30.0f;  // drag below this is ignored
    float slopeEffectMultiplier = 1.0f;

    // Copies the ten move stats of the tip, maxSpeed to slopeEffectMultiplier.
    void GetMoveStatsFromTip(const SBase& tip);

    // Runs UpdateForces, then moves along the surface; returns the new position.
    glm::vec3 UpdatePosition(SlopeManager& slopeManager, const glm::vec3& currentPos,
                             float slopeEffectMultiplier, float deltaTime, const glm::vec3& v3Up,
                             Spinner& spinner);
    // Aims spinnerTransform's up at the surface normal under currentPosition.
    void UpdateRotation(SlopeManager& slopeManager, const glm::vec3& currentPosition,
                        engine::Transform& spinnerTransform);
    // The velocity update, with the slope normal taken from spinner.angleTarget.
    void UpdateForces(SlopeManager& slopeManager, const glm::vec3& currentPos, float slopeEffectMultiplier,
                      float deltaTime, Spinner& spinner);
    // The velocity update for a given surface normal; frameTime scales the drag.
    void ApplyForces(const glm::vec3& slopeNormal, float slopeEffectMultiplier, float deltaTime,
                     float frameTime);
    // The tangent move of UpdatePosition for a surface normal, before snapping to the surface.
    glm::vec3 MoveAlongSurface(const glm::vec3& currentPos, const glm::vec3& surfaceUp,
                               float deltaTime) const;

    void _ComputeMovementSpeed();
    // Quadratic drag beyond the dead zone, scaled by the frame time.
    glm::vec3 _ComputeResistanceForce(const glm::vec3& speed, float dragCoefficient, float frameTime) const;
    static glm::vec3 LimitMagnitude(glm::vec3& vec3ToLimit, float maxLength);
    // The engine's rule: shorter than 0.00001 normalises to zero.
    static glm::vec3 SafeNormalize(const glm::vec3& v);
};

}  // namespace Zolva

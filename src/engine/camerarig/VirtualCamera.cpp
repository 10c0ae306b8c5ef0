/*
 * Computes one candidate view per frame: follow position first, then aim, then noise. The steady
 * placement goes to the camera's own transform, and the shaken one to _state, which the brain
 * reads. The next frame's damping starts again from that transform.
 */
#include "engine/camerarig/VirtualCamera.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/camerarig/TargetGroup.h"
#include "engine/scene/Reflector.h"

namespace engine {

const EnumInfo* EnumNames<FollowSpace>::Get() {
    // The numbers must match the order of the enumerators in FollowSpace.
    static const EnumInfo info{"FollowSpace", {{"World", 0}, {"TargetLocal", 1}}};
    return &info;
}

void VirtualCamera::Reflect(Reflector& r) {
    r("priority", priority);
    r("follow", follow);
    r("followOffset", followOffset);
    r("followSpace", followSpace);
    r("followDamping", followDamping);
    r("lookAt", lookAt);
    r("lookAtOffset", lookAtOffset);
    r("fieldOfView", fieldOfView);
    r("noise", noise);
}

void VirtualCamera::OnEnable() {
    GetEngine().cameraRig.Add(*this);
}
void VirtualCamera::OnDisable() {
    GetEngine().cameraRig.Remove(*this);
}

glm::vec3 VirtualCamera::TargetPoint(const Transform& target) {
    const TargetGroup* group = target.gameObject().GetComponent<TargetGroup>();
    return group ? group->Centre() : target.position();
}

void VirtualCamera::_UpdateState(float deltaSeconds, long frame) {
    // Two brains, or a blend, may ask for the same camera in one frame; damping and noise must
    // advance once only.
    if (frame == _lastFrame) return;
    bool continuous = frame == _lastFrame + 1;
    _lastFrame = frame;

    Transform& t = transform();
    glm::vec3 position = t.position();
    if (follow)
        position = continuous ? _Damped(position, _DesiredPosition(), deltaSeconds) : _DesiredPosition();
    glm::quat rotation = t.rotation();
    if (lookAt) {
        // Aims from the new position, so the follow step has to come first.
        glm::vec3 aim = TargetPoint(*lookAt) + lookAtOffset - position;
        if (glm::dot(aim, aim) > 1e-12f) rotation = LookRotation(aim);
    }
    t.SetPositionAndRotation(position, rotation);

    // Noise shakes what is shown, never the transform, so it cannot build up over frames.
    _noisePhase += static_cast<double>(deltaSeconds) * noise.profile.frequency * noise.frequencyGain;
    NoiseOffset n = noise.Sample(_noisePhase);
    _state.position = position + rotation * n.position;
    _state.rotation = rotation * EulerToQuat(n.rotationDegrees);
    _state.fieldOfView = fieldOfView;
}

// Needs a live follow target, which _UpdateState checks before calling.
glm::vec3 VirtualCamera::_DesiredPosition() const {
    const Transform& target = *follow;
    glm::vec3 offset =
        followSpace == FollowSpace::TargetLocal ? target.rotation() * followOffset : followOffset;
    return TargetPoint(target) + offset;
}

glm::vec3 VirtualCamera::_Damped(const glm::vec3& current, const glm::vec3& desired,
                                 float deltaSeconds) const {
    // Also keeps the division below away from zero.
    if (followDamping <= 0.0f) return desired;
    // Exponential approach: the same path whatever the frame rate.
    float k = 1.0f - std::exp(-deltaSeconds / followDamping);
    // With damping 1, one step of 1 s closes 63.2% of the gap; two steps of 0.5 s leave 0.607 *
    // 0.607 = 0.368, the same result.
    return current + (desired - current) * k;
}

}  // namespace engine

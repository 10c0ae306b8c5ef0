// A virtual camera: one candidate view for the real camera. It places itself from a follow target
// and an offset, aims at a look-at target, and adds noise; the rig shows the live one with the
// highest priority and blends between them (see CameraBrain).
#pragma once

#include <glm/glm.hpp>

#include "engine/camerarig/CameraNoise.h"
#include "engine/camerarig/CameraPose.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflector.h"

namespace engine {

// Where the follow offset is measured.
enum class FollowSpace {
    World,        // along the world axes: the view keeps its heading while the target turns or spins
    TargetLocal,  // along the target's own axes (its rotation, not its scale): the view turns with it
};

template <>
struct EnumNames<FollowSpace> {
    static const EnumInfo* Get();
};

class VirtualCamera : public Component {
    ENGINE_COMPONENT(VirtualCamera)
public:
    int priority = 10;  // the live camera with the highest priority is shown
    // Without a follow target the camera stays where its own transform is (code may move it).
    Ref<Transform> follow;
    glm::vec3 followOffset{0.0f, 0.0f, -10.0f};  // metres from the follow point
    FollowSpace followSpace = FollowSpace::World;
    // Seconds for the camera to close about 63% of the gap to its follow point; 0 is rigid.
    float followDamping = 0.0f;
    // Without a look-at target the camera keeps its own transform's rotation.
    Ref<Transform> lookAt;
    // Added to the look-at point along the world axes: aims at a part of the target (a spinner's
    // core above its root) rather than at its origin.
    glm::vec3 lookAtOffset{0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    CameraNoise noise;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // The pose of the last frame this camera was shown or blended (noise included).
    const CameraPose& State() const { return _state; }

    // The point a target stands for: a target group's centre, else the target's position.
    static glm::vec3 TargetPoint(const Transform& target);

private:
    friend class CameraRig;
    friend class CameraBrain;

    // Places the camera's own transform and computes State(). Runs once per frame at most;
    // a camera that was not updated in the previous frame jumps to its follow point undamped.
    void _UpdateState(float deltaSeconds, long frame);
    glm::vec3 _DesiredPosition() const;
    glm::vec3 _Damped(const glm::vec3& current, const glm::vec3& desired, float deltaSeconds) const;

    CameraPose _state;
    double _noisePhase = 0.0;  // profile periods elapsed
    long _lastFrame = -2;      // frame of the last _UpdateState
    long _activation = 0;      // rig's stamp: larger is more recent (enabled or priority changed)
    int _stampedPriority = 0;  // the priority when _activation was stamped
};

}  // namespace engine

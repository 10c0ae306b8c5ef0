// What a virtual camera shows and what the rig writes to the real camera: a world placement and
// a vertical field of view. Blends mix two poses.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
};

// `t` = 0 gives `a`, 1 gives `b`; rotations take the shortest arc.
inline CameraPose LerpPose(const CameraPose& a, const CameraPose& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

}  // namespace engine

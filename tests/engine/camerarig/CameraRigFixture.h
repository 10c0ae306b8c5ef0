// A headless engine with the real camera and its brain on "Main Camera", helpers to place
// virtual cameras and targets, and pose comparisons.
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <sstream>
#include <string>

#include "engine/camerarig/Camera.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/TargetGroup.h"
#include "engine/camerarig/VirtualCamera.h"
#include "support/SceneFixture.h"

namespace camerarig_test {

class CameraRigFixture : public testing_support::SceneFixture {
protected:
    engine::GameObject& cameraObject = Make("Main Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    engine::CameraBrain& brain = cameraObject.AddComponent<engine::CameraBrain>();

    // A virtual camera standing at `position`, turned by `euler` degrees, with no targets.
    engine::VirtualCamera& Vcam(const std::string& name, int priority, const glm::vec3& position = {},
                                const glm::vec3& euler = {}, float fieldOfView = 60.0f) {
        engine::GameObject& o = Make(name);
        o.transform().SetPositionAndRotation(position, engine::EulerToQuat(euler));
        auto& v = o.AddComponent<engine::VirtualCamera>();
        v.priority = priority;
        v.fieldOfView = fieldOfView;
        return v;
    }
    engine::Transform& Target(const std::string& name, const glm::vec3& position,
                              const glm::vec3& euler = {}) {
        engine::Transform& t = Make(name).transform();
        t.SetPositionAndRotation(position, engine::EulerToQuat(euler));
        return t;
    }

    engine::Transform& shown() { return cameraObject.transform(); }
    // Frames of 1/60 s until `seconds` have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

// Angle between two rotations, degrees.
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

inline std::string Str(const glm::vec3& v) {
    std::ostringstream os;
    os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return os.str();
}

#define EXPECT_VEC_NEAR(actual, expected, tolerance)           \
    EXPECT_LE(glm::length((actual) - (expected)), (tolerance)) \
        << "actual " << Str(actual) << " expected " << Str(expected)

}  // namespace camerarig_test

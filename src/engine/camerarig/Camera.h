// A perspective camera on a game object. World axes are x right, y up, z forward
// (left-handed); the view matrix flips z once so GL's right-handed clip space works.
// Screen points are pixels with the origin at the bottom-left, y up.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;  // the live camera with the highest depth renders

    void Reflect(Reflector& r) override;

    // Screen size in pixels: the platform's (the reference portrait size when headless).
    glm::vec2 ScreenSize() const;
    float aspect() const;

    glm::mat4 ViewMatrix() const;        // world to GL eye space (z flipped)
    glm::mat4 ProjectionMatrix() const;  // GL clip space
    glm::mat4 ViewProjectionMatrix() const;  // world to GL clip space
    // x, y in screen pixels (bottom-left origin); z the distance in front of the camera
    // (negative when behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The ray from the camera through a screen pixel.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

private:
    // The matrices as of the camera's placement, lens and screen size; worked out again only when
    // one of those changed (the UI projects thousands of points a frame through one camera).
    struct Matrices {
        uint32_t version = 0;
        bool valid = false;
        glm::vec2 screen{0.0f};
        float fieldOfView = 0.0f, nearClipPlane = 0.0f, farClipPlane = 0.0f;
        glm::vec3 position{0.0f};
        glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    };
    const Matrices& _Matrices() const;

    mutable Matrices _matrices;
};

}  // namespace engine

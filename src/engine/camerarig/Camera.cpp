#include "engine/camerarig/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/Engine.h"
#include "engine/scene/Reflector.h"

namespace engine {

void Camera::Reflect(Reflector& r) {
    r("fieldOfView", fieldOfView);
    r("nearClipPlane", nearClipPlane);
    r("farClipPlane", farClipPlane);
    r("backgroundColor", backgroundColor);
    r("depth", depth);
}

glm::vec2 Camera::ScreenSize() const {
    const Platform& p = GetEngine().platform;
    return {static_cast<float>(p.screenWidth()), static_cast<float>(p.screenHeight())};
}

float Camera::aspect() const {
    glm::vec2 s = ScreenSize();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // Inverse of the camera's world placement (without scale), then z flipped.
    const Transform& t = transform();
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    glm::vec2 size = ScreenSize();
    if (std::abs(clip.w) < 1e-9f) return {size * 0.5f, local.z};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, local.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec2 size = ScreenSize();
    glm::vec2 ndc{screen.x / size.x * 2.0f - 1.0f, screen.y / size.y * 2.0f - 1.0f};
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec3 local{ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f};
    Ray ray;
    ray.origin = transform().position();
    ray.direction = glm::normalize(transform().rotation() * local);
    return ray;
}

}  // namespace engine

/*
 * Turns the camera's placement, lens and screen size into matrices, and maps between world points
 * and screen pixels. The matrix getters and WorldToScreenPoint share one cached set, filled on
 * demand by _Matrices(). ScreenPointToRay bypasses that cache and works straight from the current
 * lens and transform.
 */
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

const Camera::Matrices& Camera::_Matrices() const {
    const Transform& t = transform();
    glm::vec2 screen = ScreenSize();
    Matrices& m = _matrices;
    // The lens fields are public and change without notice, so copies are compared on each call. A
    // new input to the matrices must be added to this test and stored below.
    if (m.valid && m.version == t.version() && m.screen == screen && m.fieldOfView == fieldOfView &&
        m.nearClipPlane == nearClipPlane && m.farClipPlane == farClipPlane)
        return m;
    m.position = t.position();
    glm::quat rotation = t.rotation();
    m.inverseRotation = glm::inverse(rotation);
    // Inverse of the camera's world placement (without scale), then z flipped.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), m.position) * glm::mat4_cast(rotation);
    // A point 5 units ahead has z = 5 here and -5 after the flip, as glm::perspective expects; its
    // clip w is then 5.
    glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    m.view = flipZ * glm::inverse(world);
    m.projection = glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
    m.viewProjection = m.projection * m.view;
    m.screen = screen;
    m.fieldOfView = fieldOfView;
    m.nearClipPlane = nearClipPlane;
    m.farClipPlane = farClipPlane;
    m.version = t.version();
    m.valid = true;
    return m;
}

glm::mat4 Camera::ViewMatrix() const { return _Matrices().view; }

glm::mat4 Camera::ProjectionMatrix() const { return _Matrices().projection; }

glm::mat4 Camera::ViewProjectionMatrix() const { return _Matrices().viewProjection; }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Matrices& m = _Matrices();
    glm::vec4 clip = m.viewProjection * glm::vec4(world, 1.0f);
    glm::vec3 local = m.inverseRotation * (world - m.position);
    glm::vec2 size = m.screen;
    // Points in the camera's own plane have w near 0 and cannot be divided, so they land at
    // mid-screen. Behind the camera w is negative and x, y come out mirrored, so check the sign of
    // z first.
    if (std::abs(clip.w) < 1e-9f) return {size * 0.5f, local.z};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, local.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec2 size = ScreenSize();
    // Pixel 600 on a screen 800 wide gives 600 / 800 * 2 - 1 = 0.5, halfway from the centre to the
    // right edge.
    glm::vec2 ndc{screen.x / size.x * 2.0f - 1.0f, screen.y / size.y * 2.0f - 1.0f};
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The z is +1 because the transform's own frame looks along +z; the flip belongs to the view
    // matrix alone.
    glm::vec3 local{ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f};
    Ray ray;
    ray.origin = transform().position();
    ray.direction = glm::normalize(transform().rotation() * local);
    return ray;
}

}  // namespace engine

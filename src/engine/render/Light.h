// The scene's directional light: it shines along its object's forward axis. The first active
// light found is used; without one the renderer uses the defaults of RenderLighting.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

// Light as the renderer applies it: one directional light plus a flat ambient term.
struct RenderLighting {
    glm::vec3 direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.35f));  // world, the way light travels
    glm::vec3 color{1.0f};
    float intensity = 0.85f;
    glm::vec3 ambientColor{0.38f, 0.40f, 0.45f};
};

class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    glm::vec3 color = RenderLighting().color;
    float intensity = RenderLighting().intensity;
    glm::vec3 ambientColor = RenderLighting().ambientColor;

    void Reflect(Reflector& r) override;
    RenderLighting lighting() const;
};

}  // namespace engine

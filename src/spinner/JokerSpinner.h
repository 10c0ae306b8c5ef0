// The colour-cycling display spinner: it turns in place while the hues of its spikes and of its
// body run round the colour wheel, written as both emission and main colour of its renderers.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"

namespace engine {
class MeshRenderer;
}

namespace Zolva {

class JokerSpinner : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(JokerSpinner)

    engine::Ref<engine::Transform> _visualTransformSelf;  // turns about its own up axis
    float _spinSpeed = 500.0f;
    // Each list must hold at least one renderer (the first gives the starting colour).
    std::vector<engine::Ref<engine::MeshRenderer>> _listSpikeMeshRenderers;
    std::vector<engine::Ref<engine::MeshRenderer>> _listBodyMeshRenderers;
    glm::vec4 _colorSpikes{1.0f};
    glm::vec4 _colorBody{1.0f};
    float colorTimeMultiplier = 0.5f;     // hue turns per second of the spikes
    float bodyTimeAdditionalMult = 1.1f;  // the body's hue runs this much faster
    float bodyColorOffset = 0.5f;         // not used

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool _HasRenderers() const;
};

}  // namespace Zolva

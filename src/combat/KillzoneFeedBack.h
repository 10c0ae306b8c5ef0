// A slow, random colour pulse on a kill-zone surface (value and saturation move in opposite
// directions around the material's own colour).
#pragma once

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"

namespace engine {
class MeshRenderer;
}

namespace Zolva {

class killzoneFeedBack : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(killzoneFeedBack)

    float variation = 0.0f;       // pulse position in [-1, 1]
    float variationSpeed = 1.0f;  // units of variation per second
    float amplitude = 0.3f;
    float variationDir = 1.0f;  // +1 or -1
    glm::vec4 baseColor{1.0f};  // RGBA, read from the material at start

    void Reflect(engine::Reflector& r) override;

    // One step of the pulse; returns the colour to show.
    glm::vec4 Step(float deltaTime);
    // The step without the colour: the pulse goes on (it draws its speeds from the game's random
    // numbers at each end) in a run that draws no frames, where no colour is seen.
    void Advance(float deltaTime);

protected:
    void Start() override;
    void Update() override;

private:
    void _NewSpeed();
    glm::vec4 _Color();
    // The object's renderer, found again only when it is gone.
    engine::MeshRenderer* _Renderer();

    engine::Ref<engine::MeshRenderer> _renderer;
    // The hue, saturation and value of baseColor, worked out again only when it changes.
    bool _hsvKnown = false;
    glm::vec4 _hsvOf{0.0f};
    glm::vec3 _hsv{0.0f};
};

}  // namespace Zolva

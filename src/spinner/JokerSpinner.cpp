/*
 * Turns a display model in place and runs the hues of two groups of renderers round the colour
 * wheel. Awake takes a starting colour from the first renderer of each list, Start switches
 * emission on, and Update moves both hues on by the frame time and paints the results. The two
 * colours live on between frames, so each step builds on the last one and the materials are not
 * read again after Awake.
 */
#include "spinner/JokerSpinner.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/color_space.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflector.h"

namespace Zolva {

namespace {

constexpr float kSaturation = 0.8f;
constexpr float kValue = 1.0f;
// At the default _spinSpeed of 500 this gives 35 degrees per second.
constexpr float kSpinFactor = 0.07f;  // degrees per second per unit of _spinSpeed

// Hue, saturation and value all in [0, 1] (GLM's hue is in degrees).
glm::vec3 ToHsv(const glm::vec4& rgba) {
    glm::vec3 hsv = glm::hsvColor(glm::vec3(rgba));
    return {hsv.x / 360.0f, hsv.y, hsv.z};
}

glm::vec4 FromHsv(glm::vec3 hsv, float alpha) {
    return {glm::rgbColor(glm::vec3(hsv.x * 360.0f, hsv.y, hsv.z)), alpha};
}

// The colour with its hue moved by `turns` (wrapping round 1), and saturation and value set.
glm::vec4 ShiftHue(const glm::vec4& color, float turns, float saturation, float value) {
    glm::vec3 hsv = ToHsv(color);
    // fract keeps the hue in [0, 1) for steps in either direction: 0.9 moved by 0.2 gives 1.1,
    // which becomes 0.1.
    hsv.x = glm::fract(hsv.x + turns);
    hsv.y = saturation;
    hsv.z = value;
    return FromHsv(hsv, color.a);
}

void Paint(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers, const glm::vec4& color) {
    for (const auto& renderer : renderers) {
        if (renderer == nullptr) continue;
        engine::Material& m = renderer->material();
        m.SetEmissionColor(color);
        m.SetColor(color);
        m.EnableKeyword(engine::Material::kEmissionColor);
    }
}

void EnableEmission(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers) {
    for (const auto& renderer : renderers) {
        if (renderer == nullptr) continue;
        renderer->material().EnableKeyword(engine::Material::kEmissionKeyword);
        renderer->material().EnableKeyword(engine::Material::kEmissionColor);
    }
}

}  // namespace

void JokerSpinner::Reflect(engine::Reflector& r) {
    r("_visualTransformSelf", _visualTransformSelf);
    r("_spinSpeed", _spinSpeed);
    r("_listSpikeMeshRenderers", _listSpikeMeshRenderers);
    r("_listBodyMeshRenderers", _listBodyMeshRenderers);
    r("colorTimeMultiplier", colorTimeMultiplier);
    r("bodyTimeAdditionalMult", bodyTimeAdditionalMult);
    r("bodyColorOffset", bodyColorOffset);
}

// Emptiness is tested first because front() on an empty vector is undefined. Only the first
// entries matter here, as Awake reads just those; null entries further on are skipped while
// painting.
bool JokerSpinner::_HasRenderers() const {
    return !_listSpikeMeshRenderers.empty() && _listSpikeMeshRenderers.front() != nullptr &&
           !_listBodyMeshRenderers.empty() && _listBodyMeshRenderers.front() != nullptr;
}

void JokerSpinner::Awake() {
    ZolvaBehaviour::Awake();
    if (!_HasRenderers()) {
        GetLog().Error("JokerSpinner : " + name() +
                       " needs a spike and a body renderer; its colours stay as they are");
        return;
    }
    _colorSpikes = _listSpikeMeshRenderers.front()->material().GetColor(engine::Material::kEmissionColor);
    glm::vec4 body = _listBodyMeshRenderers.front()->material().GetColor(engine::Material::kEmissionColor);
    // Zero turns keep the authored hue and only set saturation and value. The body needs this now
    // because Update reuses the body's own saturation and value, while the spikes get the
    // constants again at each step.
    _colorBody = ShiftHue(body, 0.0f, kSaturation, kValue);
}

void JokerSpinner::Start() {
    EnableEmission(_listSpikeMeshRenderers);
    EnableEmission(_listBodyMeshRenderers);
}

void JokerSpinner::Update() {
    float dt = GetTime().deltaTime;
    if (_visualTransformSelf != nullptr)
        _visualTransformSelf->Rotate(glm::vec3(0.0f, 1.0f, 0.0f), kSpinFactor * _spinSpeed * dt,
                                     engine::Space::Self);
    // Tested after the rotation, so a model without usable renderers still turns.
    if (!_HasRenderers()) return;
    _colorSpikes = ShiftHue(_colorSpikes, dt * colorTimeMultiplier, kSaturation, kValue);
    glm::vec3 body = ToHsv(_colorBody);
    // With the default multipliers the spikes make 0.5 turns per second and the body 0.5 * 1.1 =
    // 0.55, so the two hues slowly drift apart.
    _colorBody = ShiftHue(_colorBody, dt * colorTimeMultiplier * bodyTimeAdditionalMult, body.y, body.z);
    Paint(_listSpikeMeshRenderers, _colorSpikes);
    Paint(_listBodyMeshRenderers, _colorBody);
}

}  // namespace Zolva

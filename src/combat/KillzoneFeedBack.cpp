/*
 * Swings a number between -1 and 1 at random speeds and turns it into a colour for the object's
 * material. An update moves the number first and then builds the colour from it, keeping nothing
 * of the starting colour but its hue. Both steps rely on Start, which reads that colour and draws
 * the first speed.
 */
#include "combat/KillzoneFeedBack.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflector.h"

namespace Zolva {

namespace {

// Hue comes out in [0, 1), as a share of the colour circle. A grey has no hue and gives 0; black
// gives saturation 0 instead of a division by zero.
glm::vec3 RgbToHsv(const glm::vec4& c) {
    float maxC = std::max({c.r, c.g, c.b});
    float minC = std::min({c.r, c.g, c.b});
    float delta = maxC - minC;
    float h = 0.0f;
    if (delta > 0.0f) {
        // Red 1, green 0, blue 0.5: -0.5 + 6 = 5.5, then 5.5 / 6 = 0.917. The + 6 keeps hues on
        // the blue side of red from going negative.
        if (maxC == c.r)
            h = std::fmod((c.g - c.b) / delta + 6.0f, 6.0f);
        else if (maxC == c.g)
            h = (c.b - c.r) / delta + 2.0f;
        else
            h = (c.r - c.g) / delta + 4.0f;
        h /= 6.0f;
    }
    float s = maxC > 0.0f ? delta / maxC : 0.0f;
    return {h, s, maxC};
}

// The standard conversion, not clamped (a saturation above 1 gives channels below 0); opaque.
glm::vec4 HsvToRgb(float h, float s, float v) {
    float h6 = (h - std::floor(h)) * 6.0f;
    // The remainder folds 6 back to 0, should rounding bring the wrapped hue up to a full 1.
    int sector = static_cast<int>(std::floor(h6)) % 6;
    float f = h6 - std::floor(h6);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

}  // namespace

void killzoneFeedBack::Reflect(engine::Reflector& r) {
    r("variation", variation);
    r("variationSpeed", variationSpeed);
    r("amplitude", amplitude);
    r("variationDir", variationDir);
    r("baseColor", baseColor);
}

engine::MeshRenderer* killzoneFeedBack::_Renderer() {
    if (_renderer == nullptr) _renderer = GetComponent<engine::MeshRenderer>();
    return _renderer.Get();
}

void killzoneFeedBack::Start() {
    if (auto* renderer = _Renderer()) baseColor = renderer->material().color();
    variation = 0.0f;
    _NewSpeed();
    amplitude = 0.3f;
    variationDir = 1.0f;
}

void killzoneFeedBack::Update() {
    engine::Engine& engine = GetEngine();
    if (!engine.renderer->drawsFrames()) {
        Advance(engine.time.deltaTime);
        return;
    }
    glm::vec4 color = Step(engine.time.deltaTime);
    if (auto* renderer = _Renderer()) renderer->material().SetColor(color);
}

void killzoneFeedBack::_NewSpeed() {
    variationSpeed = GetRandom().Range(0.5f, 2.0f);
}

glm::vec4 killzoneFeedBack::Step(float deltaTime) {
    Advance(deltaTime);
    return _Color();
}

void killzoneFeedBack::Advance(float deltaTime) {
    variation += variationSpeed * deltaTime * variationDir;
    // With direction +1, 1.05 becomes 1 - 0.05 = 0.95. This needs the old direction, so the flip
    // comes afterwards.
    if (std::abs(variation) >= 1.0f) {
        // Reflect back inside [-1, 1] and turn round.
        variation = variationDir - variationDir * (std::abs(variation) - 1.0f);
        variationDir = -variationDir;
        _NewSpeed();
    }
}

glm::vec4 killzoneFeedBack::_Color() {
    if (!_hsvKnown || baseColor != _hsvOf) {
        _hsv = RgbToHsv(baseColor);
        _hsvOf = baseColor;
        _hsvKnown = true;
    }
    const glm::vec3& hsv = _hsv;
    // At amplitude 0.3, variation 1 gives value 1 and saturation 0.7; variation -1 gives value 0.4
    // and saturation 1.3.
    float value = (1.0f - amplitude) + variation * amplitude;
    float saturation = 1.0f - variation * amplitude;
    return HsvToRgb(hsv.x, saturation, value);
}

}  // namespace Zolva

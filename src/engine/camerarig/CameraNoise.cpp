#include "engine/camerarig/CameraNoise.h"

#include <cmath>

#include "engine/scene/Reflector.h"

namespace engine {

namespace {

// A well-mixed 32-bit hash (lowbias32), so lattice values look independent.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The lattice value at integer `i`, in [-1, 1].
float Lattice(uint32_t seed, uint32_t channel, int64_t i) {
    uint32_t h = Mix(seed ^ Mix(channel * 0x9e3779b9U ^ Mix(static_cast<uint32_t>(i))));
    return static_cast<float>(h) / 4294967295.0f * 2.0f - 1.0f;
}

// Quintic fade: smooth in value, slope and curvature at the lattice points.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

float SmoothNoise(uint32_t seed, uint32_t channel, double x) {
    // Each line is shifted by its own fraction, so the axes do not turn at the same moments.
    x += static_cast<double>(Mix(seed ^ (channel + 1) * 0x85ebca6bU) & 0xffffU) / 65536.0;
    double cell = std::floor(x);
    auto i = static_cast<int64_t>(cell);
    float t = Fade(static_cast<float>(x - cell));
    float a = Lattice(seed, channel, i);
    float b = Lattice(seed, channel, i + 1);
    return a + (b - a) * t;
}

void NoiseProfile::Reflect(Reflector& r) {
    r("positionAmplitude", positionAmplitude);
    r("rotationAmplitude", rotationAmplitude);
    r("frequency", frequency);
}

void CameraNoise::Reflect(Reflector& r) {
    r("amplitudeGain", amplitudeGain);
    r("frequencyGain", frequencyGain);
    r("profile", profile);
    r("seed", seed);
}

NoiseOffset CameraNoise::Sample(double phase) const {
    NoiseOffset out;
    if (amplitudeGain == 0.0f) return out;
    auto s = static_cast<uint32_t>(seed);
    for (int axis = 0; axis < 3; ++axis) {
        auto c = static_cast<uint32_t>(axis);
        out.position[axis] = SmoothNoise(s, c, phase) * profile.positionAmplitude[axis] * amplitudeGain;
        out.rotationDegrees[axis] =
            SmoothNoise(s, c + 3, phase) * profile.rotationAmplitude[axis] * amplitudeGain;
    }
    return out;
}

}  // namespace engine

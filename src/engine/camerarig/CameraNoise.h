// Camera noise: a profile of smooth random wobble on the three position and three rotation axes,
// scaled by gains that game code drives (a shake sets the amplitude gain, then clears it).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class Reflector;

// The wobble at gains of 1. All zero (the default) means no noise.
struct NoiseProfile {
    glm::vec3 positionAmplitude{0.0f};  // metres along the camera's own axes
    glm::vec3 rotationAmplitude{0.0f};  // degrees about the camera's own x, y, z
    float frequency = 1.0f;             // random turns of direction per second

    void Reflect(Reflector& r);
};

// One sample of the noise: offsets in the camera's own frame.
struct NoiseOffset {
    glm::vec3 position{0.0f};
    glm::vec3 rotationDegrees{0.0f};
};

struct CameraNoise {
    float amplitudeGain = 1.0f;  // multiplies every amplitude; 0 stills the camera
    float frequencyGain = 1.0f;  // multiplies the frequency
    NoiseProfile profile;
    int seed = 0;  // same seed, same wobble

    void Reflect(Reflector& r);

    // The offsets at `phase` (profile periods elapsed). Each axis stays within its amplitude
    // times the amplitude gain.
    NoiseOffset Sample(double phase) const;
};

// Smooth value noise in [-1, 1] along one line: `channel` picks an independent line per seed.
float SmoothNoise(uint32_t seed, uint32_t channel, double x);

}  // namespace engine

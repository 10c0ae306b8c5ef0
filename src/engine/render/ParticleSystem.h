// CPU particles: emitted from the object's position around its forward axis, moved by speed,
// gravity and drag in scaled time, coloured and sized over their life, drawn as camera-facing
// quads. Presets give the game's looks: "sparks", "smoke", "drift" (drift marks), "dash".
// The particles themselves live in the engine's ParticleStore, which moves them all in one loop
// after LateUpdate; a system emits them and keeps its cycle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ParticleStore.h"
#include "engine/scene/Component.h"

namespace engine {

// How a particle system looks and moves; a preset is one whole set of these values.
struct ParticleLook {
    bool looping = true;
    float duration = 1.0f;         // seconds of one emission cycle
    float rateOverTime = 10.0f;    // particles per second while emitting
    int burstCount = 0;            // particles at the start of each cycle
    float startLifetime = 1.0f;    // seconds
    float startSpeed = 2.0f;       // metres per second
    float speedRandomness = 0.3f;  // each speed is up to this fraction slower
    float spreadAngle = 25.0f;     // degrees around the forward axis; 180 emits in every direction
    float shapeRadius = 0.0f;      // metres: particles start anywhere within this ball
    float startSize = 0.2f;        // metres, at birth
    float endSize = 0.2f;          // metres, at death
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;  // metres per second² downward (negative rises); taken at each birth
    float drag = 0.0f;     // fraction of the speed lost per second; taken at each birth
    int maxParticles = 200;
    bool additive = false;  // adds light (sparks) instead of covering (smoke)
};

class ParticleSystem : public Component, public ParticleLook {
    ENGINE_COMPONENT(ParticleSystem)
public:
    // Setting a preset name in content fills the look; fields given after it override.
    std::string preset;
    bool playOnAwake = true;  // plays each time the component is enabled

    ParticleSystem() = default;
    ~ParticleSystem() override;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    static bool IsPreset(const std::string& name);
    // False (values unchanged) for an unknown name.
    bool ApplyPreset(const std::string& name);

    // Starts a new cycle (with its burst); playing again restarts the cycle.
    void Play();
    // Stops emitting; living particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    // Takes every particle of this system away at once.
    void Clear();
    // Emits `count` particles now, playing or not (up to maxParticles alive), while enabled.
    void Emit(int count);

    // From Play until Stop, or until a cycle that does not loop ends and its particles died.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    int particleCount() const;
    // A copy of this system's particles (for checks and tools; drawing reads the store).
    std::vector<Particle> particles() const;
    // Colour and size of a particle at this fraction of its life (0 birth, 1 death).
    glm::vec4 ColorAt(float lifeFraction) const;
    float SizeAt(float lifeFraction) const;

private:
    friend class ParticleStore;
    // The store's call in each step while playing or emitting: the cycle, its rate and bursts.
    void _Advance(float seconds);
    void _Prefetch() const;
    void _LeaveStore();

    // Where one emission starts from: the object's position and its forward axis with two
    // axes across it, and the cone's spread, worked out once for all of its particles.
    struct Emitter {
        glm::vec3 origin, f, u, v;
        float cosMax;
    };
    Emitter _Emitter() const;
    // Noise from this system's generator state, kept in a local while a burst is made.
    static float _Random01(uint32_t& rng);
    static glm::vec3 _RandomDirection(const Emitter& emitter, uint32_t& rng);

    // Side by side, on the line the store's step reads.
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0.0f;  // seconds into the current cycle
    float _emitCarry = 0.0f;  // fractional particles owed by the rate
    ParticleStore* _store = nullptr;  // the engine's, while enabled
    int _slot = -1;                   // this system's slot in the store, while enabled
    int _activeIndex = -1;            // place in the store's list of playing systems
    uint32_t _rng = 0x9e3779b9u;  // visual noise only; never the game's random generator
};

}  // namespace engine

/*
 * Emits particles from an object's transform into the engine's shared ParticleStore, which then
 * moves and ages them. OnEnable joins the store for a slot, and Play seeds the noise, resets the
 * timers and emits the first burst. From then on the store calls _Advance each step, which turns
 * elapsed time into Emit calls until the cycle ends. Leaving the store gives up the slot and its
 * particles, so without a slot nothing is emitted or counted.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>

#include "engine/app/Engine.h"
#include "engine/render/ParticleStore.h"
#include "engine/scene/Reflector.h"

namespace engine {

namespace {

// The game's particle looks. Directions follow the emitter's forward axis.
bool FindLook(const std::string& name, ParticleLook& out) {
    // With a steady rate the live count nears rateOverTime * startLifetime: 40 * 0.35 = 14 for
    // sparks and about 19 for smoke, well under their maxParticles. An unknown name leaves `out`
    // untouched.
    if (name == "sparks")  // hot flecks thrown from a grinding contact, falling and cooling
        out = {.looping = true,
               .duration = 1.0f,
               .rateOverTime = 40.0f,
               .burstCount = 0,
               .startLifetime = 0.35f,
               .startSpeed = 6.0f,
               .speedRandomness = 0.5f,
               .spreadAngle = 20.0f,
               .shapeRadius = 0.0f,
               .startSize = 0.08f,
               .endSize = 0.02f,
               .startColor = {1.0f, 0.9f, 0.4f, 1.0f},
               .endColor = {1.0f, 0.3f, 0.05f, 0.0f},
               .gravity = 9.8f,
               .drag = 1.0f,
               .maxParticles = 150,
               .additive = true};
    else if (name == "smoke")  // grey puffs that rise, swell and thin out
        out = {.looping = true,
               .duration = 1.0f,
               .rateOverTime = 12.0f,
               .burstCount = 0,
               .startLifetime = 1.6f,
               .startSpeed = 0.8f,
               .speedRandomness = 0.4f,
               .spreadAngle = 30.0f,
               .shapeRadius = 0.1f,
               .startSize = 0.3f,
               .endSize = 1.0f,
               .startColor = {0.35f, 0.35f, 0.35f, 0.7f},
               .endColor = {0.6f, 0.6f, 0.6f, 0.0f},
               .gravity = -0.5f,
               .drag = 0.5f,
               .maxParticles = 60,
               .additive = false};
    else if (name == "drift")  // a short dust puff left on the ground by a sliding top
        out = {.looping = false,
               .duration = 0.1f,
               .rateOverTime = 0.0f,
               .burstCount = 6,
               .startLifetime = 0.6f,
               .startSpeed = 0.6f,
               .speedRandomness = 0.5f,
               .spreadAngle = 90.0f,
               .shapeRadius = 0.05f,
               .startSize = 0.15f,
               .endSize = 0.45f,
               .startColor = {0.75f, 0.7f, 0.6f, 0.6f},
               .endColor = {0.75f, 0.7f, 0.6f, 0.0f},
               .gravity = 0.0f,
               .drag = 2.0f,
               .maxParticles = 12,
               .additive = false};
    else if (name == "dash")  // a bright ring of streaks when a dash is released
        out = {.looping = false,
               .duration = 0.2f,
               .rateOverTime = 0.0f,
               .burstCount = 30,
               .startLifetime = 0.45f,
               .startSpeed = 7.0f,
               .speedRandomness = 0.4f,
               .spreadAngle = 180.0f,
               .shapeRadius = 0.0f,
               .startSize = 0.18f,
               .endSize = 0.02f,
               .startColor = {0.4f, 0.8f, 1.0f, 1.0f},
               .endColor = {0.1f, 0.3f, 1.0f, 0.0f},
               .gravity = 0.0f,
               .drag = 3.0f,
               .maxParticles = 60,
               .additive = true};
    else
        return false;
    return true;
}

}  // namespace

void ParticleSystem::Reflect(Reflector& r) {
    // The old name shows whether `r` wrote a new one. If it did not, the look is not reset and
    // values refined earlier stay.
    std::string before = preset;
    r("preset", preset);
    // A preset read from content sets the look; the fields that follow may refine it.
    if (preset != before) ApplyPreset(preset);
    r("playOnAwake", playOnAwake);
    r("looping", looping);
    r("duration", duration);
    r("rateOverTime", rateOverTime);
    r("burstCount", burstCount);
    r("startLifetime", startLifetime);
    r("startSpeed", startSpeed);
    r("speedRandomness", speedRandomness);
    r("spreadAngle", spreadAngle);
    r("shapeRadius", shapeRadius);
    r("startSize", startSize);
    r("endSize", endSize);
    r("startColor", startColor);
    r("endColor", endColor);
    r("gravity", gravity);
    r("drag", drag);
    r("maxParticles", maxParticles);
    r("additive", additive);
}

bool ParticleSystem::IsPreset(const std::string& name) {
    ParticleLook look;
    return FindLook(name, look);
}

bool ParticleSystem::ApplyPreset(const std::string& name) {
    ParticleLook look;
    if (!FindLook(name, look)) return false;
    preset = name;
    // Only the ParticleLook part is overwritten, so the slot and play state stay. Particles
    // already born keep the lifetime, gravity and drag of their lane.
    static_cast<ParticleLook&>(*this) = look;
    return true;
}

// The store keeps raw pointers to this system in its slot and its active list; both must be gone
// before the object is.
ParticleSystem::~ParticleSystem() { _LeaveStore(); }

void ParticleSystem::OnEnable() {
    if (!preset.empty() && !IsPreset(preset))
        GetLog().Error("ParticleSystem : unknown preset '" + preset + "' on '" + name() +
                       "'; use sparks, smoke, drift or dash");
    // Joining comes before Play, because Emit does nothing without a slot and the first burst
    // would be lost.
    if (_slot < 0) {
        _store = &GetEngine().particles;
        _slot = _store->Join(*this);
    }
    if (playOnAwake) Play();
    else if (_playing || _emitting) _store->Activate(*this);  // played before it was enabled
}

void ParticleSystem::OnDisable() {
    // Stopping first also resets the play flags, so a later OnEnable without playOnAwake does not
    // resume.
    Stop(true);
    _LeaveStore();
}

void ParticleSystem::_LeaveStore() {
    if (_slot < 0) return;
    _store->Deactivate(*this);
    _store->Leave(_slot);
    // The negative slot makes a second call harmless, as when the destructor follows OnDisable.
    _slot = -1;
    _store = nullptr;
}

int ParticleSystem::particleCount() const {
    return _slot < 0 ? 0 : _store->Count(_slot);
}

std::vector<Particle> ParticleSystem::particles() const {
    std::vector<Particle> out;
    if (_slot < 0) return out;
    // This walks every particle in the store, not just this system's, so its cost grows with all
    // the effects alive.
    _store->ForEach([&](const ParticleSystem& owner, const Particle& p) {
        if (&owner == this) out.push_back(p);
    });
    return out;
}

void ParticleSystem::Play() {
    // Each play gets its own noise, the same from run to run.
    _rng = static_cast<uint32_t>(std::hash<std::string>{}(name())) ^
           static_cast<uint32_t>(GetTime().frameCount * 2654435761u) ^ 0x9e3779b9u;
    // Zero is a fixed point of xorshift: from it every number drawn would be zero.
    if (_rng == 0) _rng = 1;
    _playing = true;
    _emitting = true;
    _cycleTime = 0.0f;
    _emitCarry = 0.0f;
    if (_store) _store->Activate(*this);
    // The burst comes last because Emit draws from the freshly seeded _rng.
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _emitting = false;
    // Without `clear`, particles already born live on: the store moves them whether or not their
    // system is active.
    if (_store) _store->Deactivate(*this);
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    // The old slot's particles go with it; a fresh slot starts empty.
    if (particleCount() == 0) return;
    // Leave may free the slot at once when its particles are the newest in their lane, and Join
    // can then return the same number.
    _store->Leave(_slot);
    _slot = _store->Join(*this);
}

void ParticleSystem::Emit(int count) {
    if (_slot < 0) return;
    // Whatever exceeds the cap is dropped, not postponed: with 148 of 150 alive, a count of 6
    // emits 2.
    int n = std::min(count, maxParticles - particleCount());
    if (n <= 0) return;
    Emitter emitter = _Emitter();
    // LaneFor must run before each Born, since it opens the cohort for this step that Born
    // extends.
    int lane = _store->LaneFor(_slot, std::max(startLifetime, 1e-3f), gravity, drag);
    ParticleStore::Births births = _store->Born(_slot, lane, n);
    uint32_t rng = _rng;
    for (int i = 0; i < n; ++i) {
        glm::vec3 position = emitter.origin;
        // The cube root spreads the starts evenly through the volume of the cone: a draw of 0.125
        // gives half the radius, within which one eighth of the volume lies.
        if (shapeRadius > 0.0f)
            position += _RandomDirection(emitter, rng) * (shapeRadius * std::cbrt(_Random01(rng)));
        // Randomness only slows particles down: sparks, at speed 6 with 0.5, leave at between 3
        // and 6.
        float speed = startSpeed * (1.0f - speedRandomness * _Random01(rng));
        births.Set(i, position, _RandomDirection(emitter, rng) * speed);
    }
    _rng = rng;
}

ParticleSystem::Emitter ParticleSystem::_Emitter() const {
    const Transform& t = transform();
    Emitter e;
    e.origin = t.position();
    glm::vec3 forward = t.forward();
    // spreadAngle is measured from the forward axis: 0 gives a straight line, 90 a half sphere
    // (cosine 0) and 180 the full sphere (cosine -1).
    e.cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    // Normalizing a zero vector would give NaN, so a forward without length falls back to +z.
    e.f = glm::length(forward) > 0.0f ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
    // The helper must not be parallel to forward, or the cross product below vanishes; near
    // vertical, the x axis takes over from y.
    glm::vec3 helper = std::abs(e.f.y) < 0.99f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    e.u = glm::normalize(glm::cross(helper, e.f));
    e.v = glm::cross(e.f, e.u);
    return e;
}

void ParticleSystem::_Prefetch() const {
    // ParticleStore::Step calls this for a system four places ahead. The look and the play state
    // are requested separately as they may lie in different cache lines.
    __builtin_prefetch(static_cast<const ParticleLook*>(this));
    __builtin_prefetch(&_playing);
}

void ParticleSystem::_Advance(float seconds) {
    // Once emission has ended, a one-shot system stays active only until its last particle dies.
    // Deactivate then moves another system into its place in the list, which Step allows for.
    if (!_emitting) {
        if (_playing && !looping && particleCount() == 0) _playing = false;
        if (!_playing) _store->Deactivate(*this);
        return;
    }
    _cycleTime += seconds;
    // The fraction carries over between steps: at 40 a second and 0.02 s steps each adds 0.8, so
    // the first emits none and the second, at 1.6, emits one and keeps 0.6.
    _emitCarry += rateOverTime * seconds;
    int due = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(due);
    if (due > 0) Emit(due);
    if (_cycleTime < duration) return;
    if (looping) {
        // The overshoot is kept, so 1.05 in a cycle of 1 continues at 0.05. The lower bound keeps
        // fmod from dividing by a zero duration.
        _cycleTime = std::fmod(_cycleTime, std::max(duration, 1e-3f));
        Emit(burstCount);
    } else {
        _emitting = false;
    }
}

glm::vec4 ParticleSystem::ColorAt(float t) const {
    return glm::mix(startColor, endColor, std::clamp(t, 0.0f, 1.0f));
}

// Values of t outside 0 to 1 hold the end sizes; sparks at 0.5 are halfway from 0.08 to 0.02,
// which is 0.05.
float ParticleSystem::SizeAt(float t) const {
    return glm::mix(startSize, endSize, std::clamp(t, 0.0f, 1.0f));
}

float ParticleSystem::_Random01(uint32_t& rng) {
    // xorshift32
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // A float holds 24 bits exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
}

glm::vec3 ParticleSystem::_RandomDirection(const Emitter& e, uint32_t& rng) {
    // Uniform over the cap of the cone: cos of the angle from forward is uniform.
    float c = 1.0f - _Random01(rng) * (1.0f - e.cosMax);
    // Rounding can push c * c just above 1; the bound keeps the root from becoming NaN.
    float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    float phi = _Random01(rng) * glm::two_pi<float>();
    // The three axes are perpendicular and of unit length, so the result is too, and Emit can
    // scale it straight to a speed.
    return e.f * c + (e.u * std::cos(phi) + e.v * std::sin(phi)) * s;
}

}  // namespace engine

// Every live particle of the engine's particle systems, in one set of arrays (one per field),
// advanced in one loop a frame, after LateUpdate; then the systems that play emit what is due.
// A system holds a slot: its particles' count and the way back to it for drawing. A system that
// lets go of its slot (cleared, disabled, destroyed) costs nothing at once: the particles of a
// slot let go of are skipped by every reader and taken out at the next step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class ParticleSystem;

class ParticleStore {
public:
    ParticleStore();

    // A new slot for this system, with no particles.
    int Join(ParticleSystem& system);
    // The slot's particles are gone from now on; the slot is free once they are taken out.
    void Leave(int slot);
    int Count(int slot) const { return _slots[static_cast<size_t>(slot)].count; }
    // One particle, born now at `position`: it falls with `gravity` (metres per second²) and
    // loses `drag` of its speed per second.
    void Add(int slot, const glm::vec3& position, const glm::vec3& velocity, float lifetime, float gravity,
             float drag);

    // Playing or emitting systems get a call each step to emit what is due; the others none.
    void Activate(ParticleSystem& system);
    void Deactivate(ParticleSystem& system);

    // Seconds of simulation: every particle ages, moves and, at the end of its life, dies; then
    // each playing system emits. Nothing happens in a step of no time.
    void Step(float seconds);

    // Reading, in the store's order (index 0 to size() - 1). The owner is null for a particle
    // whose system has let it go.
    size_t size() const { return _size; }
    const ParticleSystem* Owner(size_t i) const { return _slots[_owner[i]].system; }
    glm::vec3 Position(size_t i) const { return {_px[i], _py[i], _pz[i]}; }
    glm::vec3 Velocity(size_t i) const { return {_vx[i], _vy[i], _vz[i]}; }
    float Age(size_t i) const { return _age[i]; }
    float Lifetime(size_t i) const { return _lifetime[i]; }

private:
    struct Slot {
        ParticleSystem* system = nullptr;  // null once let go of
        int count = 0;                     // particles in the arrays, alive or let go of
    };
    void _RemoveDead();
    void _Remove(size_t i);
    void _Grow();

    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    // One entry per particle, in every array at the same index; the arrays are kept at their
    // capacity, and the first _size entries are particles.
    std::vector<float> _px, _py, _pz, _vx, _vy, _vz, _age, _lifetime, _gravity, _drag;
    std::vector<uint32_t> _owner;
    size_t _size = 0;
    size_t _lost = 0;  // particles whose slot was let go of, still in the arrays
    std::vector<ParticleSystem*> _active;  // playing or emitting systems, unordered
};

}  // namespace engine

// Every live particle of the engine's particle systems, advanced in one pass a frame, after
// LateUpdate; then the systems that play emit what is due.
// Particles of one look (life, gravity, drag) share a lane: its fields are scalars of the lane,
// and the particles lie in the order of their birth, one array per field. Particles born between
// two steps have the very same age, so a lane keeps one age per such cohort, and its oldest
// cohort dies first: deaths are taken off the front, with no search.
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

// One particle as it stands.
struct Particle {
    glm::vec3 position{0.0f};  // world
    glm::vec3 velocity{0.0f};  // metres per second
    float age = 0.0f;          // seconds
    float lifetime = 1.0f;     // seconds
};

class ParticleStore {
public:
    ParticleStore() = default;

    // A new slot for this system, with no particles.
    int Join(ParticleSystem& system);
    // The slot's particles are gone from now on; the slot is free once they are taken out.
    void Leave(int slot);
    int Count(int slot) const { return _slots[static_cast<size_t>(slot)].count; }
    // The lane where this slot's particles born now go: they live `lifetime` seconds, fall with
    // `gravity` (metres per second²) and lose `drag` of their speed per second.
    int LaneFor(int slot, float lifetime, float gravity, float drag);
    // Room for `count` particles of the slot born now, in a lane that LaneFor gave since the last
    // step; the caller sets every one of them.
    struct Births {
        float *px, *py, *pz, *vx, *vy, *vz;
        void Set(int i, const glm::vec3& position, const glm::vec3& velocity) const {
            px[i] = position.x;
            py[i] = position.y;
            pz[i] = position.z;
            vx[i] = velocity.x;
            vy[i] = velocity.y;
            vz[i] = velocity.z;
        }
    };
    Births Born(int slot, int lane, int count);

    // Playing or emitting systems get a call each step to emit what is due; the others none.
    void Activate(ParticleSystem& system);
    void Deactivate(ParticleSystem& system);

    // Seconds of simulation: every particle ages, moves and, at the end of its life, dies; then
    // each playing system emits. Nothing happens in a step of no time.
    void Step(float seconds);

    // Particles in the store, those let go of but not yet taken out among them.
    size_t size() const { return _size; }
    // Calls visit(const ParticleSystem&, const Particle&) for every particle of a system,
    // lane by lane, oldest first.
    template <class Visit>
    void ForEach(Visit&& visit) const;

private:
    struct Slot {
        ParticleSystem* system = nullptr;  // null once let go of
        int count = 0;                     // particles in the lanes, alive or let go of
        int lane = -1;                     // where its newest particles are
    };
    // Particles born between two steps: they end before index `end` of their lane.
    struct Cohort {
        uint32_t end;
        float age;
    };
    struct Lane {
        float lifetime = 1.0f, gravity = 0.0f, drag = 0.0f;
        // One entry per particle, in every array at the same index: [head, tail) are particles.
        std::vector<float> px, py, pz, vx, vy, vz;
        std::vector<uint32_t> owner;
        uint32_t head = 0, tail = 0;
        std::vector<Cohort> cohorts;  // [firstCohort, size) are alive, oldest first
        size_t firstCohort = 0;
        uint64_t openStep = 0;  // the step before which the newest cohort was born; 0 for none
        void Reset() {
            head = tail = 0;
            cohorts.clear();
            firstCohort = 0;
            openStep = 0;
        }
    };
    void _StepLane(Lane& lane, float seconds);
    void _MakeRoom(Lane& lane, size_t count);
    void _DropLost();
    void _TrimTail(Lane& lane);

    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    std::vector<Lane> _lanes;
    uint64_t _steps = 1;  // steps taken, from 1 (0 marks a lane with no cohort open)
    size_t _size = 0;
    size_t _lost = 0;  // particles whose slot was let go of, still in the lanes
    std::vector<ParticleSystem*> _active;  // playing or emitting systems, unordered
};

template <class Visit>
void ParticleStore::ForEach(Visit&& visit) const {
    for (const Lane& lane : _lanes) {
        size_t cohort = lane.firstCohort;
        for (uint32_t i = lane.head; i < lane.tail; ++i) {
            while (i >= lane.cohorts[cohort].end) ++cohort;
            const ParticleSystem* system = _slots[lane.owner[i]].system;
            if (system == nullptr) continue;
            visit(*system, Particle{{lane.px[i], lane.py[i], lane.pz[i]},
                                    {lane.vx[i], lane.vy[i], lane.vz[i]},
                                    lane.cohorts[cohort].age,
                                    lane.lifetime});
        }
    }
}

}  // namespace engine

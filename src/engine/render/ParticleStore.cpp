#include "engine/render/ParticleStore.h"

#include <algorithm>
#include <cstring>

#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {

constexpr size_t kStartCapacity = 256;  // particles of a lane; it grows past it only when a fight does
constexpr size_t kCohortSlack = 32;     // dead cohorts kept at the front before they are taken out

// Every particle's motion, independent of one another, so that the compiler can move several at
// once. `keep` is the share of speed left after the drag, `fall` the speed gravity takes.
void MoveAll(size_t n, float seconds, float keep, float fall, float* __restrict px, float* __restrict py,
             float* __restrict pz, float* __restrict vx, float* __restrict vy, float* __restrict vz) {
    for (size_t i = 0; i < n; ++i) {
        vx[i] = vx[i] * keep;
        vy[i] = (vy[i] - fall) * keep;
        vz[i] = vz[i] * keep;
        px[i] += vx[i] * seconds;
        py[i] += vy[i] * seconds;
        pz[i] += vz[i] * seconds;
    }
}

bool SameBits(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

}  // namespace

int ParticleStore::Join(ParticleSystem& system) {
    uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    _slots[slot] = {&system, 0, -1};
    return static_cast<int>(slot);
}

void ParticleStore::Leave(int slot) {
    Slot& s = _slots[static_cast<size_t>(slot)];
    // The newest particles are at the end of their lane: a burst let go of at once (an effect
    // restarted just after it was made) is taken out now.
    if (s.count > 0 && s.lane >= 0) {
        Lane& lane = _lanes[static_cast<size_t>(s.lane)];
        uint32_t before = lane.tail;
        while (s.count > 0 && lane.tail > lane.head && lane.owner[lane.tail - 1] == static_cast<uint32_t>(slot)) {
            --lane.tail;
            --s.count;
        }
        if (lane.tail != before) {
            _size -= before - lane.tail;
            _TrimTail(lane);
        }
    }
    s.system = nullptr;
    _lost += static_cast<size_t>(s.count);
    if (s.count == 0) _freeSlots.push_back(static_cast<uint32_t>(slot));
}

int ParticleStore::LaneFor(int slot, float lifetime, float gravity, float drag) {
    size_t found = _lanes.size(), empty = _lanes.size();
    for (size_t i = 0; i < _lanes.size(); ++i) {
        const Lane& lane = _lanes[i];
        if (SameBits(lane.lifetime, lifetime) && SameBits(lane.gravity, gravity) && SameBits(lane.drag, drag)) {
            found = i;
            break;
        }
        if (empty == _lanes.size() && lane.head == lane.tail) empty = i;
    }
    if (found == _lanes.size()) {
        // A look not seen before takes a lane that is empty now, or a new one.
        found = empty;
        if (found == _lanes.size()) _lanes.emplace_back();
        Lane& lane = _lanes[found];
        lane.lifetime = lifetime;
        lane.gravity = gravity;
        lane.drag = drag;
    }
    Lane& lane = _lanes[found];
    if (lane.openStep != _steps) {
        lane.cohorts.push_back({lane.tail, 0.0f});
        lane.openStep = _steps;
    }
    _slots[static_cast<size_t>(slot)].lane = static_cast<int>(found);
    return static_cast<int>(found);
}

ParticleStore::Births ParticleStore::Born(int slot, int laneIndex, int count) {
    Lane& lane = _lanes[static_cast<size_t>(laneIndex)];
    auto n = static_cast<uint32_t>(count);
    if (lane.tail + n > lane.px.size()) _MakeRoom(lane, n);
    uint32_t i = lane.tail;
    std::fill(lane.owner.begin() + i, lane.owner.begin() + i + n, static_cast<uint32_t>(slot));
    lane.tail += n;
    lane.cohorts.back().end = lane.tail;
    _slots[static_cast<size_t>(slot)].count += count;
    _size += n;
    return {&lane.px[i], &lane.py[i], &lane.pz[i], &lane.vx[i], &lane.vy[i], &lane.vz[i]};
}

void ParticleStore::_MakeRoom(Lane& lane, size_t count) {
    size_t live = lane.tail - lane.head;
    size_t capacity = lane.px.size();
    if (lane.head > 0 && 2 * (live + count) <= capacity) {
        // Half the lane or more died at its front: the living move down to the start.
        for (std::vector<float>* field : {&lane.px, &lane.py, &lane.pz, &lane.vx, &lane.vy, &lane.vz})
            std::copy(field->begin() + lane.head, field->begin() + lane.tail, field->begin());
        std::copy(lane.owner.begin() + lane.head, lane.owner.begin() + lane.tail, lane.owner.begin());
        for (size_t c = lane.firstCohort; c < lane.cohorts.size(); ++c) lane.cohorts[c].end -= lane.head;
        lane.head = 0;
        lane.tail = static_cast<uint32_t>(live);
        return;
    }
    capacity = std::max(kStartCapacity, 2 * capacity);
    while (capacity < lane.tail + count) capacity *= 2;
    for (std::vector<float>* field : {&lane.px, &lane.py, &lane.pz, &lane.vx, &lane.vy, &lane.vz})
        field->resize(capacity);
    lane.owner.resize(capacity);
}

void ParticleStore::Activate(ParticleSystem& system) {
    if (system._activeIndex >= 0) return;
    system._activeIndex = static_cast<int>(_active.size());
    _active.push_back(&system);
}

void ParticleStore::Deactivate(ParticleSystem& system) {
    if (system._activeIndex < 0) return;
    auto i = static_cast<size_t>(system._activeIndex);
    _active[i] = _active.back();
    _active[i]->_activeIndex = static_cast<int>(i);
    _active.pop_back();
    system._activeIndex = -1;
}

void ParticleStore::Step(float seconds) {
    if (seconds <= 0.0f) return;
    ++_steps;  // particles born from here on are a new cohort
    if (_lost > 0) _DropLost();
    // Motion and deaths first, so that particles born in this step start where they are emitted.
    for (Lane& lane : _lanes) _StepLane(lane, seconds);
    for (size_t i = 0; i < _active.size();) {
        // The systems lie anywhere in the heap: ask for the next ones' fields early.
        if (i + 4 < _active.size()) _active[i + 4]->_Prefetch();
        ParticleSystem* system = _active[i];
        system->_Advance(seconds);
        // A system that is done takes itself out, and the last one takes its place.
        if (i < _active.size() && _active[i] == system) ++i;
    }
}

void ParticleStore::_StepLane(Lane& lane, float seconds) {
    if (lane.head == lane.tail) return;
    float keep = std::max(0.0f, 1.0f - lane.drag * seconds);
    float fall = lane.gravity * seconds;
    uint32_t h = lane.head;
    MoveAll(lane.tail - h, seconds, keep, fall, &lane.px[h], &lane.py[h], &lane.pz[h], &lane.vx[h], &lane.vy[h],
            &lane.vz[h]);
    for (size_t c = lane.firstCohort; c < lane.cohorts.size(); ++c) lane.cohorts[c].age += seconds;
    // The oldest cohorts are at the front: those at the end of their life die.
    while (lane.firstCohort < lane.cohorts.size() && lane.cohorts[lane.firstCohort].age >= lane.lifetime) {
        uint32_t end = lane.cohorts[lane.firstCohort].end;
        for (uint32_t i = lane.head; i < end; ++i) --_slots[lane.owner[i]].count;
        _size -= end - lane.head;
        lane.head = end;
        ++lane.firstCohort;
    }
    if (lane.head == lane.tail) {
        lane.Reset();
    } else if (lane.firstCohort >= kCohortSlack && 2 * lane.firstCohort >= lane.cohorts.size()) {
        lane.cohorts.erase(lane.cohorts.begin(), lane.cohorts.begin() + static_cast<ptrdiff_t>(lane.firstCohort));
        lane.firstCohort = 0;
    }
}

void ParticleStore::_TrimTail(Lane& lane) {
    // Cohorts that began at or after the new end are gone; the newest left ends there.
    while (lane.cohorts.size() > lane.firstCohort) {
        size_t newest = lane.cohorts.size() - 1;
        uint32_t begin = newest > lane.firstCohort ? lane.cohorts[newest - 1].end : lane.head;
        if (begin < lane.tail) {
            lane.cohorts[newest].end = lane.tail;
            return;
        }
        lane.cohorts.pop_back();
        lane.openStep = 0;  // the next birth opens a cohort of its own
    }
    lane.Reset();
}

void ParticleStore::_DropLost() {
    // Particles of slots let go of are taken out; the others keep their order and cohorts.
    for (Lane& lane : _lanes) {
        uint32_t write = lane.head, begin = lane.head, keptEnd = lane.head;
        size_t kept = lane.firstCohort;
        bool newestKept = false;
        for (size_t c = lane.firstCohort; c < lane.cohorts.size(); ++c) {
            Cohort cohort = lane.cohorts[c];
            for (uint32_t i = begin; i < cohort.end; ++i) {
                uint32_t slot = lane.owner[i];
                if (_slots[slot].system == nullptr) {
                    --_lost;
                    --_size;
                    if (--_slots[slot].count == 0) _freeSlots.push_back(slot);
                    continue;
                }
                lane.px[write] = lane.px[i];
                lane.py[write] = lane.py[i];
                lane.pz[write] = lane.pz[i];
                lane.vx[write] = lane.vx[i];
                lane.vy[write] = lane.vy[i];
                lane.vz[write] = lane.vz[i];
                lane.owner[write] = slot;
                ++write;
            }
            begin = cohort.end;
            newestKept = write > keptEnd;
            if (newestKept) {
                lane.cohorts[kept++] = {write, cohort.age};
                keptEnd = write;
            }
        }
        lane.cohorts.resize(kept);
        lane.tail = write;
        if (!newestKept) lane.openStep = 0;
        if (lane.head == lane.tail) lane.Reset();
    }
}

}  // namespace engine

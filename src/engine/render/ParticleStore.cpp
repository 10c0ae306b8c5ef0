#include "engine/render/ParticleStore.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {

constexpr size_t kStartCapacity = 512;  // particles; the arrays grow past it only when a fight does

// Every particle's age and motion, independent of one another, so that the compiler can move
// several at once.
void MoveAll(size_t n, float seconds, float* __restrict px, float* __restrict py, float* __restrict pz,
             float* __restrict vx, float* __restrict vy, float* __restrict vz, float* __restrict age,
             const float* __restrict gravity, const float* __restrict drag) {
    for (size_t i = 0; i < n; ++i) {
        age[i] += seconds;
        float keep = std::max(0.0f, 1.0f - drag[i] * seconds);
        vx[i] = vx[i] * keep;
        vy[i] = (vy[i] - gravity[i] * seconds) * keep;
        vz[i] = vz[i] * keep;
        px[i] += vx[i] * seconds;
        py[i] += vy[i] * seconds;
        pz[i] += vz[i] * seconds;
    }
}

}  // namespace

ParticleStore::ParticleStore() {
    _Grow();
}

int ParticleStore::Join(ParticleSystem& system) {
    uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    _slots[slot] = {&system, 0};
    return static_cast<int>(slot);
}

void ParticleStore::Leave(int slot) {
    Slot& s = _slots[static_cast<size_t>(slot)];
    // The newest particles are at the end: a burst let go of at once (an effect restarted just
    // after it was made) is taken out now.
    while (s.count > 0 && _size > 0 && _owner[_size - 1] == static_cast<uint32_t>(slot)) {
        --_size;
        --s.count;
    }
    s.system = nullptr;
    _lost += static_cast<size_t>(s.count);
    if (s.count == 0) _freeSlots.push_back(static_cast<uint32_t>(slot));
}

void ParticleStore::Add(int slot, const glm::vec3& position, const glm::vec3& velocity, float lifetime,
                        float gravity, float drag) {
    if (_size == _age.size()) _Grow();
    size_t i = _size++;
    _px[i] = position.x;
    _py[i] = position.y;
    _pz[i] = position.z;
    _vx[i] = velocity.x;
    _vy[i] = velocity.y;
    _vz[i] = velocity.z;
    _age[i] = 0.0f;
    _lifetime[i] = lifetime;
    _gravity[i] = gravity;
    _drag[i] = drag;
    _owner[i] = static_cast<uint32_t>(slot);
    ++_slots[static_cast<size_t>(slot)].count;
}

void ParticleStore::_Grow() {
    size_t capacity = std::max(kStartCapacity, 2 * _age.size());
    for (std::vector<float>* field : {&_px, &_py, &_pz, &_vx, &_vy, &_vz, &_age, &_lifetime, &_gravity, &_drag})
        field->resize(capacity);
    _owner.resize(capacity);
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
    // Motion and deaths first, so that particles born in this step start where they are emitted.
    MoveAll(size(), seconds, _px.data(), _py.data(), _pz.data(), _vx.data(), _vy.data(), _vz.data(), _age.data(),
            _gravity.data(), _drag.data());
    _RemoveDead();
    for (size_t i = 0; i < _active.size();) {
        // The systems lie anywhere in the heap: ask for the next ones' fields early.
        if (i + 4 < _active.size()) _active[i + 4]->_Prefetch();
        ParticleSystem* system = _active[i];
        system->_Advance(seconds);
        // A system that is done takes itself out, and the last one takes its place.
        if (i < _active.size() && _active[i] == system) ++i;
    }
}

void ParticleStore::_RemoveDead() {
    if (_lost == 0) {
        for (size_t i = 0; i < _size;) {
            if (_age[i] >= _lifetime[i]) {
                --_slots[_owner[i]].count;
                _Remove(i);  // the last particle comes here, and is looked at next
            } else {
                ++i;
            }
        }
        return;
    }
    for (size_t i = 0; i < _size;) {
        Slot& slot = _slots[_owner[i]];
        if (slot.system == nullptr) {
            --_lost;
            if (--slot.count == 0) _freeSlots.push_back(_owner[i]);
            _Remove(i);
        } else if (_age[i] >= _lifetime[i]) {
            --slot.count;
            _Remove(i);
        } else {
            ++i;
        }
    }
}

void ParticleStore::_Remove(size_t i) {
    size_t last = --_size;
    _px[i] = _px[last];
    _py[i] = _py[last];
    _pz[i] = _pz[last];
    _vx[i] = _vx[last];
    _vy[i] = _vy[last];
    _vz[i] = _vz[last];
    _age[i] = _age[last];
    _lifetime[i] = _lifetime[last];
    _gravity[i] = _gravity[last];
    _drag[i] = _drag[last];
    _owner[i] = _owner[last];
}

}  // namespace engine

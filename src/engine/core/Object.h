// Base of everything that can be destroyed while others still hold a handle to it, and Ref<T>,
// the weak handle that compares equal to nullptr once its target is gone.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/BlockPool.h"

namespace engine {

class Object;

// Shared between an object and every Ref to it; `object` goes null when the object is destroyed.
struct Liveness {
    Object* object = nullptr;
};

class Object {
public:
    // Objects and their liveness blocks are made and destroyed by the hundred: both come from the
    // thread's block pool.
    ENGINE_POOLED_ALLOCATION
    Object() : _life(std::allocate_shared<Liveness>(blockpool::Allocator<Liveness>{}, Liveness{this})) {}
    // Shares the liveness of another object (a transform lives and dies with its game object).
    explicit Object(std::shared_ptr<Liveness> shared) : _life(std::move(shared)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { MarkDestroyed(); }

    bool IsAlive() const { return _life && _life->object != nullptr; }
    const std::shared_ptr<Liveness>& Life() const { return _life; }

protected:
    friend class Scene;
    // Handles go null from here on; the memory may live a little longer.
    void MarkDestroyed() {
        if (_life) _life->object = nullptr;
    }

private:
    std::shared_ptr<Liveness> _life;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _life(target ? target->Life() : nullptr), _ptr(target) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _life(other.Life()), _ptr(other.Raw()) {}

    // The target, or nullptr when it was never set or has been destroyed.
    T* Get() const { return (_life && _life->object) ? _ptr : nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref used after its target was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.Get() == b.Get();
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    void Reset() {
        _life.reset();
        _ptr = nullptr;
    }
    // For conversions and remapping only: the pointer whether alive or not.
    T* Raw() const { return _ptr; }
    const std::shared_ptr<Liveness>& Life() const { return _life; }

private:
    std::shared_ptr<Liveness> _life;
    T* _ptr = nullptr;
};

// Ref to a base converted down; empty when the target is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace engine

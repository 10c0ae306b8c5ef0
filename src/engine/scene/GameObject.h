// A named node of the scene: active flag, layer, one Transform and an ordered list of
// components, which it owns. Objects themselves are owned by the Scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;
class Engine;

// Whether a component is a T, as dynamic_cast answers it, remembered per (its class, T) in a small
// table of the thread: lookups ask the same few questions over and over, and a dynamic_cast that
// fails walks the whole class tree. A slot taken by another pair is simply asked again.
struct ComponentCastMemo {
    const std::type_info* from = nullptr;
    const std::type_info* to = nullptr;
    bool is = false;
};
inline thread_local ComponentCastMemo componentCastMemos[256];

template <class T, class C>
T* ComponentAs(C* c) {
    if constexpr (std::is_base_of_v<T, C>) {
        return c;
    } else if constexpr (!std::is_base_of_v<C, T> || !std::is_polymorphic_v<T>) {
        return dynamic_cast<T*>(c);  // a cross cast: not remembered
    } else {
        const std::type_info* from = &typeid(*c);
        const std::type_info* to = &typeid(T);
        const uint64_t mixed = (reinterpret_cast<std::uintptr_t>(from) >> 3) * 0x9E3779B97F4A7C15ull +
                               (reinterpret_cast<std::uintptr_t>(to) >> 3) * 0xC2B2AE3D27D4EB4Full;
        ComponentCastMemo& memo = componentCastMemos[mixed >> 56];
        if (memo.from != from || memo.to != to) memo = {from, to, dynamic_cast<T*>(c) != nullptr};
        return memo.is ? static_cast<T*>(c) : nullptr;
    }
}

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& scene() const { return *_scene; }
    Engine& engine() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    int layer() const { return _layer; }
    void SetLayer(int layer);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (Transform* child : _transform.children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }

    bool IsDestroyScheduled() const { return _destroyScheduled; }

private:
    friend class Scene;
    friend class ComponentOrder;
    // What every frame's walks and hooks read (the scene, the active flag, the order label)
    // comes first, on the object's first cache line; the transform is large.
    Scene* _scene;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyScheduled = false;
    size_t _slot = 0;          // index in the scene's object storage
    uint64_t _orderLabel = 0;  // grows in depth-first (hierarchy) order; see Scene
    std::string _name;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine

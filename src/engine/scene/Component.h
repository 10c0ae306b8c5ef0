// Base of every behaviour attached to a game object: the hooks the engine calls, in the
// frame order of Engine::Tick, and access to the engine's services.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Transform;
class Log;
class Random;
class Reflector;
class Sequence;
class Collider;
class ContentRules;
class UiBehaviour;
struct Collision;
struct Time;

// The per-frame hooks a component class overrides: the scene keeps a list per hook of the
// components that have it, and walks only those.
enum FrameHook : uint8_t {
    kUpdateHook = 1 << 0,
    kFixedUpdateHook = 1 << 1,
    kLateUpdateHook = 1 << 2,
    kEndOfFrameHook = 1 << 3,
    kAllFrameHooks = 0xf,
};

// The hooks of one class, with the class they were worked out for: a subclass that does not
// declare its own (no ENGINE_COMPONENT) counts as having every hook.
struct FrameHooks {
    uint8_t mask = kAllFrameHooks;
    const std::type_info* owner = nullptr;
};

// Gives a component class its registered type name (used by content, execution order and dumps)
// and tells the scene which per-frame hooks it overrides.
#define ENGINE_COMPONENT(Type)                                                                  \
public:                                                                                         \
    static constexpr const char* kTypeName = #Type;                                             \
    const char* TypeName() const override { return kTypeName; }                                 \
    ::engine::FrameHooks Hooks() const override {                                               \
        return ::engine::HooksOf(typeid(Type), &Type::Update, &Type::FixedUpdate, &Type::LateUpdate, \
                                 &Type::OnEndOfFrame);                                          \
    }

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual const char* TypeName() const { return "Component"; }
    // Classes without ENGINE_COMPONENT are walked for every hook.
    virtual FrameHooks Hooks() const { return {}; }
    // For the UI layout, which looks at every component under a canvas each pass: no cast.
    virtual UiBehaviour* AsUiBehaviour() { return nullptr; }
    virtual Canvas* AsCanvas() { return nullptr; }
    // True for a class whose Update only changes what is seen (nothing that game code, physics or
    // the shared random numbers read): a run that draws no frames leaves it uncalled.
    virtual bool UpdateOnlyShows() const { return false; }
    // Lists the fields that content sets, in declaration order.
    virtual void Reflect(Reflector&) {}
    // Reports content rules beyond the fields' types; the content check calls it on every
    // component it builds (no hook has run).
    virtual void CheckContent(ContentRules&) const {}

    GameObject& gameObject() const { return *_gameObject; }
    bool attached() const { return _gameObject != nullptr; }  // added to an object
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    Engine& GetEngine() const;
    const Time& GetTime() const;
    Log& GetLog() const;
    Random& GetRandom() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Deferred to the end of the frame (or `delay` seconds of scaled time later).
    void Destroy(Object& target, float delay = 0.0f) const;

    // A timed sequence owned by this component: it stops when the component is disabled or destroyed.
    Sequence& StartSequence();
    // Built but not running until Start() is called on it.
    Sequence& MakeSequence();
    void StopAllSequences();

    // Hooks, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnEndOfFrame() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

private:
    friend class Scene;
    friend class GameObject;
    friend class ComponentOrder;
    GameObject* _gameObject = nullptr;
    int _executionOrder = 0;
    uint8_t _hooks = kAllFrameHooks;  // lists of the scene the component is in
    uint8_t _listed = 0;              // lists it is in
    uint8_t _leaving = 0;             // of those, the ones it must leave (destroyed, or moved)
    uint8_t _pending = 0;             // lists it waits to join
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _updateOnlyShows = false;  // has an Update, and UpdateOnlyShows() said so (asked once)
};

// A hook counts as overridden unless the member found for it is Component's own.
template <class U, class F, class L, class E>
FrameHooks HooksOf(const std::type_info& owner, void (U::*)(), void (F::*)(), void (L::*)(), void (E::*)()) {
    FrameHooks hooks;
    hooks.mask = static_cast<uint8_t>((std::is_same_v<U, Component> ? 0 : kUpdateHook) |
                                      (std::is_same_v<F, Component> ? 0 : kFixedUpdateHook) |
                                      (std::is_same_v<L, Component> ? 0 : kLateUpdateHook) |
                                      (std::is_same_v<E, Component> ? 0 : kEndOfFrameHook));
    hooks.owner = &owner;
    return hooks;
}

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace engine

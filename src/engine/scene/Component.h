// Base of every behaviour attached to a game object: the hooks the engine calls, in the
// frame order of Engine::Tick, and access to the engine's services.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Log;
class Random;
class Reflector;
class Sequence;
class Collider;
class ContentRules;
struct Collision;
struct Time;

// Gives a component class its registered type name (used by content, execution order and dumps).
#define ENGINE_COMPONENT(Type)                                \
public:                                                       \
    static constexpr const char* kTypeName = #Type;           \
    const char* TypeName() const override { return kTypeName; }

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual const char* TypeName() const { return "Component"; }
    // Lists the fields that content sets, in declaration order.
    virtual void Reflect(Reflector&) {}
    // Reports content rules beyond the fields' types; the content check calls it on every
    // component it builds (no hook has run).
    virtual void CheckContent(ContentRules&) const {}

    GameObject& gameObject() const { return *_gameObject; }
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
    GameObject* _gameObject = nullptr;
    int _executionOrder = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;  // OnEnable ran and OnDisable has not yet
};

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

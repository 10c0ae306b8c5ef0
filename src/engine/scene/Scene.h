// The scene: owns every game object, runs the component hooks in execution order then
// hierarchy order, and performs creation, activation and deferred destruction.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentOrder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace engine {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *_engine; }

    // A new empty, active object under `parent` (or at the root), with local values zero.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Builds a template, then runs Awake and OnEnable of its active components in hierarchy order.
    GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
    // Copies a live object tree; references inside the copy are remapped to the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Like Instantiate, but Awake runs sorted by execution order (scene load).
    GameObject* LoadRoot(const Template& source);

    // Deferred to the end of the frame; with a delay, after that many seconds of scaled time.
    void Destroy(Object& target, float delay = 0.0f);
    // Immediate, for the engine's own use; never while hooks are being walked.
    void DestroyImmediate(GameObject& object);
    void DestroyAll();

    // Execution order by component type name; lower runs first, default 0.
    void SetExecutionOrder(const std::string& typeName, int order);
    int ExecutionOrderOf(std::string_view typeName) const;

    const std::vector<Transform*>& roots() const { return _roots; }
    size_t objectCount() const { return _objects.size(); }
    // First root-or-descendant with that name, depth first; or by "a/b" path from a root.
    GameObject* Find(std::string_view nameOrPath) const;

    // Frame phases, called by Engine::Tick.
    void RunStart();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunEndOfFrame();
    void FlushDestroyed(double scaledTime);
    void RunApplicationQuit();
    void RunApplicationPause(bool paused);

    // Every component in execution order then hierarchy order, kept up to date in place like the
    // per-frame hooks' own lists (valid until the next structure change).
    const std::vector<Component*>& OrderedComponents();

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend class TreeRecording;

    struct PendingDestroy {
        std::shared_ptr<Liveness> target;
        double due;
    };

    // A new object with room for its children and components; `label` false leaves its hierarchy
    // label for one _LabelSubtree over the whole tree being built (a recorded copy).
    GameObject& _CreateObject(std::string name, Transform* parent, bool label, size_t children = 0,
                              size_t components = 0);
    void _OnComponentAdded(Component& component);
    void _OnEnabledChanged(Component& component);
    void _RefreshActive(GameObject& object);
    void _Awaken(Component& component);
    void _EnableIfActive(Component& component);
    void _DisableIfEnabled(Component& component);
    void _AwakenTree(GameObject& root, bool sortByExecutionOrder);
    void _DestroyTree(GameObject& object);
    void _DestroyComponent(Component& component);
    void _Free(GameObject& object);
    void _Bury();
    void _CollectHierarchy(Transform& t, std::vector<Component*>& out) const;
    template <class Hook>
    void _Walk(ComponentOrder::List list, Hook hook);
    // Hierarchy order: labels that grow in depth-first order (SceneOrder.cpp).
    void _LabelSubtree(Transform& root);
    void _RelabelAll();
    const Transform* _NextAfterSubtree(const Transform& t) const;
    // An object moved in the hierarchy: new labels, and its components' places in the lists.
    void _OnMoved(GameObject& object);
    void _ShowUpdates(bool drawing);

    Engine* _engine;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
    ComponentOrder _order;            // per hook, kept in place
    std::vector<Component*> _unstarted;   // awake, not yet started
    std::vector<Component*> _startQueue;  // scratch of RunStart
    // Destroyed, freed once the lists no longer hold them (end of FlushDestroyed).
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::vector<PendingDestroy> _pendingDestroy;
    std::vector<PendingDestroy> _destroyNow;  // scratch, keeps its capacity across frames
    std::vector<GameObject*> _scratchObjects;
    std::vector<GameObject*> _labelScratch;
    // Looked up by every added component: hashed, and by string_view without a copy.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> _executionOrder;
    // The execution order by the address of a class's type name (a class gives its own string), so
    // that adding a component does not hash its name; emptied when an order is set.
    struct OrderMemo {
        const char* typeName = nullptr;
        int order = 0;
    };
    std::array<OrderMemo, 64> _orderMemo{};
    int _building = 0;      // > 0 while a template is built: hooks wait for the build to end
    bool _walking = false;    // hooks are being walked
    bool _updatesShown = false;  // Updates that only show things are listed (frames are drawn)
};

}  // namespace engine

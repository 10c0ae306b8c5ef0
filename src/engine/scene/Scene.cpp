#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/scene/Clone.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace engine {

GameObject* CodeTemplate::Build(Scene& scene, Transform* parent) const {
    GameObject& root = scene.CreateObject(_name, parent);
    if (_builder) _builder(root);
    return &root;
}

ObjectTemplate::ObjectTemplate(GameObject& source) : _source(&source), _name(source.name()) {}

GameObject* ObjectTemplate::Build(Scene& scene, Transform* parent) const {
    GameObject* source = _source.Get();
    return source ? CloneTree(scene, *source, parent) : nullptr;
}

Scene::Scene(Engine& engine) : _engine(&engine) {}

Scene::~Scene() {
    // Teardown without hooks: handles go null, memory is released.
    _order.Clear();
    _objects.clear();
}

// ---- creation -------------------------------------------------------------------------------

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    return _CreateObject(std::move(name), parent, true);
}

GameObject& Scene::_CreateObject(std::string name, Transform* parent, bool label, size_t children,
                                 size_t components) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *object;
    o._transform._children.reserve(children);
    o._components.reserve(components);
    o._slot = _objects.size();
    _objects.push_back(std::move(object));
    o._transform._parent = parent;
    (parent ? parent->_children : _roots).push_back(&o._transform);
    if (parent) parent->MarkChanged();
    o._activeInHierarchy = parent ? parent->gameObject().activeInHierarchy() : true;
    if (label) _LabelSubtree(o._transform);
    return o;
}

GameObject* Scene::Instantiate(const Template& source, Transform* parent) {
    ++_building;
    GameObject* root = source.Build(*this, parent);
    --_building;
    if (root && _building == 0) _AwakenTree(*root, false);
    return root;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    ++_building;
    GameObject* root = CloneTree(*this, original, parent);
    // Without a parent the copy lands where the original is in the world.
    if (root && !parent) {
        root->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
        root->transform().SetLocalScale(original.transform().lossyScale());
    }
    --_building;
    if (root && _building == 0) _AwakenTree(*root, false);
    return root;
}

GameObject* Scene::LoadRoot(const Template& source) {
    ++_building;
    GameObject* root = source.Build(*this, nullptr);
    --_building;
    if (root && _building == 0) _AwakenTree(*root, true);
    return root;
}

void Scene::_OnComponentAdded(Component& c) {
    const char* type = c.TypeName();
    OrderMemo& memo = _orderMemo[(reinterpret_cast<std::uintptr_t>(type) >> 3) & (_orderMemo.size() - 1)];
    if (memo.typeName != type) memo = {type, ExecutionOrderOf(type)};
    c._executionOrder = memo.order;
    // A subclass without its own ENGINE_COMPONENT may override any hook.
    FrameHooks hooks = c.Hooks();
    c._hooks = hooks.owner && *hooks.owner == typeid(c) ? hooks.mask : uint8_t{kAllFrameHooks};
    c._updateOnlyShows = (c._hooks & kUpdateHook) && c.UpdateOnlyShows();
    if (c._updateOnlyShows && !_updatesShown) c._hooks &= static_cast<uint8_t>(~kUpdateHook);
    _order.Add(c);
    _engine->physics.NoteComponentChanged(c);
    if (_building == 0 && c._gameObject->_activeInHierarchy) {
        _Awaken(c);
        _EnableIfActive(c);
    }
}

void Scene::_OnEnabledChanged(Component& c) {
    if (_building > 0) return;
    if (c._enabled)
        _EnableIfActive(c);
    else
        _DisableIfEnabled(c);
}

void Scene::_Awaken(Component& c) {
    if (c._awoken) return;
    c._awoken = true;
    _unstarted.push_back(&c);
    c.Awake();
}

void Scene::_EnableIfActive(Component& c) {
    if (!c._awoken || c._onEnableCalled || !c.isActiveAndEnabled()) return;
    c._onEnableCalled = true;
    c.OnEnable();
}

void Scene::_DisableIfEnabled(Component& c) {
    if (!c._onEnableCalled) return;
    c._onEnableCalled = false;
    _engine->sequences.StopOwner(c);
    c.OnDisable();
}

void Scene::_CollectHierarchy(Transform& t, std::vector<Component*>& out) const {
    for (auto& c : t.gameObject()._components) out.push_back(c.get());
    for (Transform* child : t._children) _CollectHierarchy(*child, out);
}

void Scene::_AwakenTree(GameObject& root, bool sortByExecutionOrder) {
    std::vector<Component*> list;
    list.reserve(64);  // most trees hold fewer: one allocation instead of a growth per doubling
    _CollectHierarchy(root.transform(), list);
    if (sortByExecutionOrder) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Component* a, const Component* b) { return a->_executionOrder < b->_executionOrder; });
    }
    std::vector<Ref<Component>> refs(list.begin(), list.end());
    for (const Ref<Component>& r : refs) {
        Component* c = r.Get();
        if (!c || !c->_gameObject->_activeInHierarchy) continue;
        _Awaken(*c);
        _EnableIfActive(*c);
    }
}

// ---- activation -----------------------------------------------------------------------------

void Scene::_RefreshActive(GameObject& object) {
    Transform* parent = object._transform._parent;
    bool active = object._activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
    if (active == object._activeInHierarchy) return;
    object._activeInHierarchy = active;
    if (_building == 0) {
        for (size_t i = 0; i < object._components.size(); ++i) {
            Component& c = *object._components[i];
            if (active) {
                _Awaken(c);
                _EnableIfActive(c);
            } else {
                _DisableIfEnabled(c);
            }
        }
    }
    for (size_t i = 0; i < object._transform._children.size(); ++i)
        _RefreshActive(object._transform._children[i]->gameObject());
}

// ---- destruction ----------------------------------------------------------------------------

void Scene::Destroy(Object& target, float delay) {
    if (!target.IsAlive()) return;
    if (auto* o = dynamic_cast<GameObject*>(&target); o && delay <= 0.0f) o->_destroyScheduled = true;
    _pendingDestroy.push_back({target.Life(), _engine->time.time + std::max(0.0f, delay)});
}

void Scene::DestroyImmediate(GameObject& object) {
    assert(!_walking && "DestroyImmediate while hooks are walked");
    _DestroyTree(object);
    _Bury();
}

void Scene::DestroyAll() {
    while (!_roots.empty()) _DestroyTree(_roots.back()->gameObject());
    _pendingDestroy.clear();
    _Bury();
}

void Scene::FlushDestroyed(double scaledTime) {
    // Destroy hooks may destroy more: loop until nothing due is left.
    while (true) {
        _destroyNow.clear();
        size_t keep = 0;
        for (PendingDestroy& p : _pendingDestroy) {
            if (!p.target->object) continue;
            if (p.due <= scaledTime)
                _destroyNow.push_back(std::move(p));
            else
                _pendingDestroy[keep++] = std::move(p);
        }
        _pendingDestroy.resize(keep);
        if (_destroyNow.empty()) break;
        for (PendingDestroy& p : _destroyNow) {
            Object* o = p.target->object;
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                _DestroyTree(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                _DestroyComponent(*c);
        }
    }
    _Bury();
}

// Frees what was destroyed, once the lists no longer hold it.
void Scene::_Bury() {
    if (_deadObjects.empty() && _deadComponents.empty()) return;
    _order.Compact();
    std::erase_if(_unstarted, [](const Component* c) { return !c->IsAlive(); });
    _deadComponents.clear();
    _deadObjects.clear();
}

void Scene::_DestroyTree(GameObject& root) {
    if (!root.IsAlive()) return;
    std::vector<GameObject*>& tree = _scratchObjects;
    tree.clear();
    tree.push_back(&root);
    for (size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->_transform._children) tree.push_back(&child->gameObject());
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    for (const Ref<GameObject>& r : refs)
        if (r)
            for (size_t i = 0; i < r->_components.size(); ++i) _DisableIfEnabled(*r->_components[i]);
    for (const Ref<GameObject>& r : refs) {
        if (!r) continue;
        for (size_t i = 0; i < r->_components.size(); ++i) {
            Component& c = *r->_components[i];
            if (!c._awoken) continue;
            c._started = true;  // never started now
            c.OnDestroy();
        }
    }
    for (const Ref<GameObject>& r : refs) {
        GameObject* o = r.Get();
        if (!o) continue;
        _engine->sequences.StopObject(*o);
        o->MarkDestroyed();
        for (auto& c : o->_components) {
            c->MarkDestroyed();
            _order.Remove(*c);
        }
    }
    root._transform._DetachFromParent();
    for (const Ref<GameObject>& r : refs) {
        GameObject* o = r.Raw();
        _Free(*o);
    }
}

void Scene::_DestroyComponent(Component& c) {
    _DisableIfEnabled(c);
    if (c._awoken) {
        c._started = true;
        c.OnDestroy();
    }
    _engine->sequences.StopOwner(c);
    c.MarkDestroyed();
    _order.Remove(c);
    _engine->physics.NoteComponentChanged(c);
    c._gameObject->_transform.MarkChanged();
    auto& list = c._gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != list.end()) {
        _deadComponents.push_back(std::move(*it));
        list.erase(it);
    }
}

void Scene::_Free(GameObject& object) {
    size_t slot = object._slot;
    if (slot >= _objects.size() || _objects[slot].get() != &object) return;
    if (slot != _objects.size() - 1) {
        std::swap(_objects[slot], _objects.back());
        _objects[slot]->_slot = slot;
    }
    _deadObjects.push_back(std::move(_objects.back()));
    _objects.pop_back();
}

// ---- ordering and walking -------------------------------------------------------------------

void Scene::SetExecutionOrder(const std::string& typeName, int order) {
    assert(!_walking && "SetExecutionOrder while hooks are walked");
    _executionOrder[typeName] = order;
    _orderMemo.fill({});
    for (const auto& o : _objects)
        for (const auto& c : o->_components)
            if (typeName == c->TypeName()) c->_executionOrder = order;
    _order.Resort();
}

int Scene::ExecutionOrderOf(std::string_view typeName) const {
    auto it = _executionOrder.find(typeName);
    return it == _executionOrder.end() ? 0 : it->second;
}

// No walk goes over this list, so it may be brought up to date at any time.
const std::vector<Component*>& Scene::OrderedComponents() { return _order.Get(ComponentOrder::kEvery); }

template <class Hook>
void Scene::_Walk(ComponentOrder::List which, Hook hook) {
    bool outer = !_walking;
    // The list is brought up to date between walks only: a walk started from a hook goes over it
    // as it stands.
    const std::vector<Component*>& list = outer ? _order.Get(which) : _order.Peek(which);
    _walking = true;
    // Components added while walking join the list at the next phase. Destruction only happens
    // in FlushDestroyed, which takes the dead out of the lists before freeing them, so no listed
    // component is dead here; the flags are read in place because this loop runs every frame.
    // The components and their objects lie anywhere in memory and the flags are read from both,
    // so those of the entries a little ahead are asked for early (this hides most of the misses of
    // a long list); a prefetch never changes what the walk does.
    constexpr size_t kAhead = 8;
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(list[i + kAhead]);
        if (i + kAhead / 2 < n) __builtin_prefetch(list[i + kAhead / 2]->_gameObject);
        Component* c = list[i];
        if (c->_started && c->_enabled && c->_gameObject->_activeInHierarchy) hook(*c);
    }
    if (outer) _walking = false;
}

// In execution order then hierarchy order; components that awake meanwhile wait for the next
// start phase, and those inactive or disabled stay in the queue.
void Scene::RunStart() {
    // Inactive and disabled components wait in the queue for frames on end: when none of them can
    // start, nothing would run, so the queue is not sorted.
    auto ready = [](const Component* c) { return !c->_started && c->_awoken && c->isActiveAndEnabled(); };
    if (std::none_of(_unstarted.begin(), _unstarted.end(), ready)) return;
    _startQueue.assign(_unstarted.begin(), _unstarted.end());
    std::sort(_startQueue.begin(), _startQueue.end(), ComponentOrder::Before);
    bool outer = !_walking;
    _walking = true;
    for (Component* c : _startQueue) {
        if (c->_started || !c->_awoken || !c->isActiveAndEnabled()) continue;
        c->_started = true;
        c->Start();
    }
    if (outer) _walking = false;
    std::erase_if(_unstarted, [](const Component* c) { return c->_started; });
}

void Scene::RunFixedUpdate() {
    _Walk(ComponentOrder::kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
    _ShowUpdates(_engine->renderer->drawsFrames());
    _Walk(ComponentOrder::kUpdate, [](Component& c) { c.Update(); });
}

// Updates that only show things are in the Update list while frames are drawn, and out of it
// while they are not (the renderer may change between frames).
void Scene::_ShowUpdates(bool drawing) {
    if (drawing == _updatesShown) return;
    _updatesShown = drawing;
    for (Component* c : OrderedComponents()) {
        if (!c->_updateOnlyShows) continue;
        c->_hooks = drawing ? static_cast<uint8_t>(c->_hooks | kUpdateHook)
                            : static_cast<uint8_t>(c->_hooks & ~kUpdateHook);
        _order.Relist(*c);
    }
}
void Scene::RunLateUpdate() {
    _Walk(ComponentOrder::kLateUpdate, [](Component& c) { c.LateUpdate(); });
}
void Scene::RunEndOfFrame() {
    _Walk(ComponentOrder::kEndOfFrame, [](Component& c) { c.OnEndOfFrame(); });
}

void Scene::RunApplicationQuit() {
    std::vector<Ref<Component>> all(OrderedComponents().begin(), OrderedComponents().end());
    for (const Ref<Component>& c : all)
        if (c && c->_awoken) c->OnApplicationQuit();
}

void Scene::RunApplicationPause(bool paused) {
    std::vector<Ref<Component>> all(OrderedComponents().begin(), OrderedComponents().end());
    for (const Ref<Component>& c : all)
        if (c && c->_awoken) c->OnApplicationPause(paused);
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (Transform* r : _roots)
            if (r->gameObject().name() == rootName)
                if (Transform* t = r->Find(nameOrPath.substr(slash + 1))) return &t->gameObject();
        return nullptr;
    }
    std::vector<Transform*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name() == nameOrPath) return &t->gameObject();
        for (auto it = t->_children.rbegin(); it != t->_children.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

}  // namespace engine

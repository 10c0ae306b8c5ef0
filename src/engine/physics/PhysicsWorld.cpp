#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// The entries, their colliders and the colliders' objects lie anywhere in the heap: each link of
// that chain is asked for a few entries ahead, once the link before it has arrived.
void PrefetchSyncAhead(const std::vector<std::unique_ptr<ColliderEntry>>& slots, size_t i) {
    if (i + 8 < slots.size() && slots[i + 8]) __builtin_prefetch(slots[i + 8].get());
    if (i + 4 < slots.size() && slots[i + 4]) {
        const Ref<Collider>& collider = slots[i + 4]->collider;
        __builtin_prefetch(collider.Life().get());
        __builtin_prefetch(collider.Raw());
    }
    if (i + 2 < slots.size() && slots[i + 2])
        if (const Collider* c = slots[i + 2]->collider.Get()) __builtin_prefetch(&c->transform());
}

// Bullet rounds convex shapes by this margin inside their extents; thin shapes get a thinner one.
constexpr float kMinExtent = 1e-4f;

void FitMargin(btConvexInternalShape& shape, const glm::vec3& halfExtents) {
    float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    shape.setMargin(std::min(shape.getMargin(), smallest * 0.5f));
}

int ValidAxis(int direction, const Collider& c, Log& log) {
    if (direction >= 0 && direction <= 2) return direction;
    log.Error(std::string(c.TypeName()) + " on '" + c.name() + "': direction " + std::to_string(direction) +
              " is not 0, 1 or 2; using 1 (y).");
    return 1;
}

// Largest of the scale's components other than `axis`.
float RadialScale(const glm::vec3& scale, int axis) {
    float s = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) s = std::max(s, scale[i]);
    return s;
}

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis) {
    float between = std::max(0.0f, height - 2.0f * radius);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, between);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, between);
    return std::make_unique<btCapsuleShape>(radius, between);
}

std::unique_ptr<btCollisionShape> MakeCylinder(float radius, float height, int axis) {
    glm::vec3 half(std::max(radius, kMinExtent));
    half[axis] = std::max(height * 0.5f, kMinExtent);
    std::unique_ptr<btConvexInternalShape> shape;
    if (axis == 0)
        shape = std::make_unique<btCylinderShapeX>(ToBullet(half));
    else if (axis == 2)
        shape = std::make_unique<btCylinderShapeZ>(ToBullet(half));
    else
        shape = std::make_unique<btCylinderShape>(ToBullet(half));
    FitMargin(*shape, half);
    return shape;
}

std::unique_ptr<btCollisionShape> MakeBox(const glm::vec3& size, const glm::vec3& scale) {
    glm::vec3 half = glm::max(glm::abs(size) * scale * 0.5f, glm::vec3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    FitMargin(*box, half);
    return box;
}

}  // namespace

// ---- Impl -----------------------------------------------------------------------------------

bool LayerMatrix::Touch(const ColliderEntry& a, const ColliderEntry& b) const {
    const Collider* ca = a.collider.Get();
    const Collider* cb = b.collider.Get();
    return ca && cb && Touch(ca->gameObject().layer(), cb->gameObject().layer());
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const ColliderEntry* a = EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ColliderEntry* b = EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && layers.Touch(*a, *b);
}

PhysicsWorld::Impl::Impl() {
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Every bounding box is refreshed by the sync, and only when its collider moved.
    world.setForceUpdateAllAabbs(false);
    // New pairs are found once per step, one walk of the trees against each other, instead of one
    // walk for each collider that moved out of its box (every spinner, nearly every frame). The
    // same pairs either way, found before the same narrowphase.
    broadphase.m_deferedcollide = true;
    dispatcher.setNearCallback(&SkipFarPairs);
}

ColliderEntry* PhysicsWorld::Impl::EntryOf(const Collider& collider) const {
    int slot = collider._worldSlot;
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
    return slots[static_cast<size_t>(slot)].get();
}

void PhysicsWorld::Impl::List(int slot, int layer) {
    byLayer[static_cast<size_t>(layer)].push_back(slot);
    ++listVersion;
}

void PhysicsWorld::Impl::Unlist(int slot, int layer) {
    std::erase(byLayer[static_cast<size_t>(layer)], slot);
    ++listVersion;
}

void PhysicsWorld::Impl::RefreshLayers() {
    if (!layersChanged) return;
    layersChanged = false;
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        ColliderEntry* e = slots[slot].get();
        const Collider* c = e ? e->collider.Get() : nullptr;
        if (!c || c->gameObject().layer() == e->queryLayer) continue;
        Unlist(static_cast<int>(slot), e->queryLayer);
        e->queryLayer = c->gameObject().layer();
        List(static_cast<int>(slot), e->queryLayer);
    }
}

const std::vector<const ColliderEntry*>& PhysicsWorld::Impl::EntriesOn(int layerMask) {
    RefreshLayers();
    for (const MaskEntries& m : maskEntries)
        if (m.mask == layerMask && m.listVersion == listVersion) return m.entries;
    MaskEntries& m = maskEntries[nextMaskEntries];
    nextMaskEntries = (nextMaskEntries + 1) % maskEntries.size();
    m.mask = layerMask;
    m.listVersion = listVersion;
    m.entries.clear();
    for (size_t layer = 0; layer < byLayer.size(); ++layer) {
        if (!((static_cast<uint32_t>(layerMask) >> layer) & 1u)) continue;
        for (int slot : byLayer[layer]) m.entries.push_back(slots[static_cast<size_t>(slot)].get());
    }
    return m.entries;
}

ColliderEntry* PhysicsWorld::Impl::RegisteredEntry(const Ref<Collider>& collider, uint64_t serial) const {
    const Collider* c = collider.Get();
    ColliderEntry* e = c ? EntryOf(*c) : nullptr;
    return (e && e->serial == serial) ? e : nullptr;
}

// ---- world ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Log& log) : _log(log), _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& e : _impl->slots) {
        if (!e) continue;
        _impl->world.removeCollisionObject(&e->object);
        if (Collider* c = e->collider.Get()) c->_worldSlot = -1;
    }
}

void PhysicsWorld::RegisterComponents(ComponentRegistry& registry) {
    registry.Register<SphereCollider>();
    registry.Register<BoxCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<CylinderCollider>();
    registry.Register<MeshCollider>();
    registry.Register<Rigidbody>();
}

int PhysicsWorld::colliderCount() const { return _impl->count; }
size_t PhysicsWorld::cachedTreeCount() const { return _impl->trees.size(); }
void PhysicsWorld::NoteLayerChanged() { _impl->layersChanged = true; }

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        _log.Error("PhysicsWorld.IgnoreLayerCollision: layers " + std::to_string(layerA) + " and " +
                   std::to_string(layerB) + " must be 0 to 31; nothing changed.");
        return;
    }
    auto set = [&](int a, int b) {
        uint32_t& row = _impl->layers.collides[static_cast<size_t>(a)];
        row = ignore ? (row & ~(1u << b)) : (row | (1u << b));
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return !_impl->layers.Touch(layerA, layerB);
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider._worldSlot >= 0) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->object.setUserPointer(entry.get());
    if (!_Sync(*entry, true)) return;
    auto [group, mask] = _Groups(*entry);
    _impl->world.addCollisionObject(&entry->object, group, mask);
    entry->serial = _impl->nextSerial++;
    int slot;
    if (_impl->freeSlots.empty()) {
        slot = static_cast<int>(_impl->slots.size());
        _impl->slots.push_back(std::move(entry));
    } else {
        slot = _impl->freeSlots.back();
        _impl->freeSlots.pop_back();
        _impl->slots[static_cast<size_t>(slot)] = std::move(entry);
    }
    collider._worldSlot = slot;
    _impl->fresh.push_back(slot);
    ColliderEntry& added = *_impl->slots[static_cast<size_t>(slot)];
    added.queryLayer = collider.gameObject().layer();
    _impl->List(slot, added.queryLayer);
    ++_impl->count;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderEntry* e = _impl->EntryOf(collider);
    int slot = collider._worldSlot;
    collider._worldSlot = -1;
    if (!e) return;
    uint64_t serial = e->serial;
    // Its pairs end without a report: the collider is gone, not separated.
    std::erase_if(_impl->previous, [serial](const TouchingPair& p) { return p.a == serial || p.b == serial; });
    _impl->world.removeCollisionObject(&e->object);
    _impl->Unlist(slot, e->queryLayer);
    _impl->slots[static_cast<size_t>(slot)].reset();
    _impl->freeSlots.push_back(slot);
    --_impl->count;
}

// Called for every component made or destroyed, so it compares the exact type (Rigidbody is
// final) rather than a failing dynamic_cast for each. Not the type name's address: copies of one
// string literal in two files need not share it (sanitizer builds keep them apart).
void PhysicsWorld::NoteComponentChanged(const Component& component) {
    if (typeid(component) == typeid(Rigidbody)) NoteHierarchyChanged();
}

void PhysicsWorld::SyncTransforms() {
    bool bodies = _bodiesChanged;
    _bodiesChanged = false;
    _impl->fresh.clear();
    const auto& slots = _impl->slots;
    for (size_t i = 0; i < slots.size(); ++i) {
        PrefetchSyncAhead(slots, i);
        ColliderEntry* e = slots[i].get();
        if (!e) continue;
        bool moved = _Sync(*e, false);
        // A collider finds the same rigid body as last time unless bodies came or went, or
        // components or the hierarchy changed since it looked.
        if (bodies || (moved && e->resolvedEpoch != _hierarchyEpoch)) _ResolveBody(*e);
        _FollowLayer(*e);
    }
}

// Colliders are usually set up right after they are added, before anyone looks at them.
void PhysicsWorld::_SyncFresh() {
    for (int slot : _impl->fresh) {
        ColliderEntry* e = _impl->slots[static_cast<size_t>(slot)].get();
        if (!e) continue;
        _Sync(*e, false);
        _ResolveBody(*e);
        _FollowLayer(*e);
    }
    _impl->fresh.clear();
}

// Brings one entry's shape and placement up to date. True when anything changed.
bool PhysicsWorld::_Sync(ColliderEntry& e, bool adding) {
    Collider* c = e.collider.Get();
    if (!c) return false;
    const Transform& t = c->transform();
    const glm::mat4& m = t.localToWorldMatrix();
    ColliderShape shape = c->Shape();
    if (!adding && m == e.matrix && shape == e.builtShape) return false;
    glm::vec3 scale = glm::abs(t.lossyScale());
    // Pairs keep their algorithms across a rebuild: those read the shape anew at every test.
    if (adding || !(shape == e.builtShape) || scale != e.builtScale)
        if (!_BuildShape(e, *c, shape, scale)) return false;
    glm::quat r = t.rotation();
    glm::vec3 origin = glm::vec3(m * glm::vec4(shape.center, 1.0f));
    e.object.setWorldTransform(btTransform(btQuaternion(r.x, r.y, r.z, r.w), ToBullet(origin)));
    e.matrix = m;
    if (adding) {
        e.rigidbody = c->attachedRigidbody();
        e.hasBody = e.rigidbody != nullptr;
        e.layer = c->gameObject().layer();
    } else {
        _impl->world.updateSingleAabb(&e.object);
        ++e.version;
    }
    return true;
}

bool PhysicsWorld::_BuildShape(ColliderEntry& e, const Collider& c, const ColliderShape& s, const glm::vec3& scale) {
    float maxScale = std::max({scale.x, scale.y, scale.z});
    std::unique_ptr<btCollisionShape> shape;
    switch (s.kind) {
        case ColliderShapeKind::Sphere:
            shape = std::make_unique<btSphereShape>(std::abs(s.radius) * maxScale);
            break;
        case ColliderShapeKind::Box:
            shape = MakeBox(s.size, scale);
            break;
        case ColliderShapeKind::Capsule: {
            int axis = ValidAxis(s.direction, c, _log);
            shape = MakeCapsule(std::abs(s.radius) * RadialScale(scale, axis), std::abs(s.height) * scale[axis], axis);
            break;
        }
        case ColliderShapeKind::Cylinder: {
            int axis = ValidAxis(s.direction, c, _log);
            shape = MakeCylinder(std::abs(s.radius) * RadialScale(scale, axis), std::abs(s.height) * scale[axis], axis);
            break;
        }
        case ColliderShapeKind::Mesh:
            if (!_BuildMeshShape(e, c, scale)) return false;
            break;
    }
    if (shape) {
        e.shape = std::move(shape);
        e.object.setCollisionShape(e.shape.get());
    }
    e.builtShape = s;
    e.builtScale = scale;
    return true;
}

// The tree comes from the cache (built once per set of triangles); a scale other than 1 wraps it
// instead of rebuilding it.
bool PhysicsWorld::_BuildMeshShape(ColliderEntry& e, const Collider& c, const glm::vec3& scale) {
    const auto* meshCollider = dynamic_cast<const MeshCollider*>(&c);
    const std::shared_ptr<const Mesh>& mesh = meshCollider ? meshCollider->mesh() : nullptr;
    if (!mesh) return false;
    if (e.mesh != mesh) {
        std::string problem = mesh->Validate();
        if (!problem.empty()) {
            _log.Error("MeshCollider on '" + c.name() + "': the mesh is unusable (" + problem +
                       "); the collider stays out of the physics world.");
            return false;
        }
        e.tree = _impl->trees.Get(mesh);
        e.mesh = mesh;
    }
    if (scale == glm::vec3(1.0f)) {
        e.shape.reset();
        e.object.setCollisionShape(&e.tree->shape());
    } else {
        e.shape = std::make_unique<btScaledBvhTriangleMeshShape>(&e.tree->shape(), ToBullet(scale));
        e.object.setCollisionShape(e.shape.get());
    }
    return true;
}

// Which side of the broadphase the entry is on follows whether it has a rigid body.
void PhysicsWorld::_ResolveBody(ColliderEntry& e) {
    Collider* c = e.collider.Get();
    if (!c) return;
    e.resolvedEpoch = _hierarchyEpoch;
    Rigidbody* body = c->attachedRigidbody();
    e.rigidbody = body;
    if ((body != nullptr) == e.hasBody) return;
    e.hasBody = body != nullptr;
    _Rejoin(e);
}

// The broadphase only pairs objects again when they move: a new layer needs a fresh start.
void PhysicsWorld::_FollowLayer(ColliderEntry& e) {
    const Collider* c = e.collider.Get();
    if (!c || c->gameObject().layer() == e.layer) return;
    e.layer = c->gameObject().layer();
    _Rejoin(e);
}

// Leaves and joins the broadphase with the entry's current groups; pairs are found again at once.
void PhysicsWorld::_Rejoin(ColliderEntry& e) {
    _impl->world.removeCollisionObject(&e.object);
    auto [group, mask] = _Groups(e);
    _impl->world.addCollisionObject(&e.object, group, mask);
}

std::pair<int, int> PhysicsWorld::_Groups(const ColliderEntry& e) {
    if (e.hasBody) return {kBodyGroup, kStaticGroup | kBodyGroup | kQueryGroup};
    return {kStaticGroup, kBodyGroup | kQueryGroup};
}

}  // namespace engine

// Engine-internal: the Bullet objects behind PhysicsWorld (one entry per registered collider,
// and the pairs touching after a step). Only the physics sources include this header.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/MeshTree.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TreeRays.h"

namespace engine {

// Broadphase groups. Colliders without a rigid body never pair with each other; queries have
// their own bit, which every collider accepts.
enum CollisionGroup : int {
    kStaticGroup = 1 << 0,
    kBodyGroup = 1 << 1,
    kQueryGroup = 1 << 2,
};

struct ColliderEntry {
    Ref<Collider> collider;
    uint64_t serial = 0;   // registration order; orders pairs and reports
    uint32_t version = 0;  // counts the changes of placement and shape since registration
    uint64_t resolvedEpoch = 0;  // the world's hierarchy epoch when the rigid body was looked up
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;  // primitives, or the scaled wrapper of a mesh
    // Mesh colliders: the collider's mesh and the tree of its triangles (shared, cached).
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<MeshTree> tree;
    // What the Bullet shape was built from, to rebuild only on change.
    ColliderShape builtShape;
    glm::vec3 builtScale{1.0f};
    glm::mat4 matrix{0.0f};  // the transform's local-to-world at the last sync
    Ref<Rigidbody> rigidbody;
    bool hasBody = false;
    int layer = 0;       // of the collider's object at the last sync
    int queryLayer = 0;  // the layer the entry is listed under in Impl::byLayer

    // The unscaled tree that rays can go into directly; null for other shapes.
    const MeshTree* DirectTree() const {
        return tree && object.getCollisionShape() == &tree->shape() ? tree.get() : nullptr;
    }
};

// Two colliders touching at the end of a step; `a` has the lower serial. Normals point into a.
struct TouchingPair {
    uint64_t a = 0, b = 0;
    Ref<Collider> colliderA, colliderB;
    bool trigger = false;
    std::array<ContactPoint, Collision::kMaxContacts> contacts{};
    int contactCount = 0;

    bool operator<(const TouchingPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool SameKey(const TouchingPair& o) const { return a == o.a && b == o.b; }
};

struct ContactEvent {
    TouchingPair pair;
    bool enter = true;
};

// One collider's nearest hit along a ray, before it becomes a RaycastHit.
struct RawHit {
    const btCollisionObject* object;
    float fraction;
    btVector3 normal;
};

// Which layers touch which: bit b of entry a. Symmetric.
struct LayerMatrix {
    std::array<uint32_t, 32> collides;
    LayerMatrix() { collides.fill(~0u); }
    bool Touch(int a, int b) const { return (collides[static_cast<size_t>(a)] >> b) & 1u; }
    bool Touch(const ColliderEntry& a, const ColliderEntry& b) const;
};

// Keeps pairs out of the broadphase by group (no two colliders without a rigid body) and by layer.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const LayerMatrix& m) : layers(m) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    const LayerMatrix& layers;
};

// Bullet's dispatcher, with the scratch of its narrowphase callback kept across steps.
struct ContactDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    btManifoldArray manifolds;
};
// The narrowphase of one broadphase pair: Bullet's own, but for a sphere and a box whose shapes
// are plainly apart, which get the same manifold without the convex test. For a ContactDispatcher.
void SkipFarPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// Bullet keeps 4096 contact manifolds and 4096 collision algorithms ready by default, 4.4 MB whose
// every page it writes at start; a fight has a few hundred pairs at most, and past the pools
// Bullet takes more from the heap.
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

struct PhysicsWorld::Impl {
    Impl();
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    ContactDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    LayerMatrix layers;
    PairFilter pairFilter{layers};

    std::vector<std::unique_ptr<ColliderEntry>> slots;  // null where free
    std::vector<int> freeSlots;
    uint64_t nextSerial = 1;
    int count = 0;
    std::vector<int> fresh;  // slots enabled since the last sync
    // Slots by the layer of their collider's object, for rays over the few colliders of a mask.
    std::array<std::vector<int>, 32> byLayer;
    bool layersChanged = false;  // an object's layer changed since byLayer was brought up to date
    uint64_t listVersion = 0;    // counts the changes of byLayer
    // The entries on a mask's layers, kept for the masks rays were last asked with.
    struct MaskEntries {
        int mask = 0;
        uint64_t listVersion = ~0ull;  // never current: empty
        std::vector<const ColliderEntry*> entries;
    };
    std::array<MaskEntries, 4> maskEntries;
    size_t nextMaskEntries = 0;
    MeshTreeCache trees;
    TreeRays treeRays;

    // Scratch and state of the contact pass; capacity is kept across steps.
    std::vector<TouchingPair> touching;
    std::vector<TouchingPair> previous;
    std::vector<ContactEvent> events;
    // Scratch of the queries.
    std::vector<RawHit> rawHits;
    std::vector<const ColliderEntry*> overlapFound;

    ColliderEntry* EntryOf(const Collider& collider) const;
    // byLayer upkeep: list, unlist, and follow layer changes.
    void List(int slot, int layer);
    void Unlist(int slot, int layer);
    void RefreshLayers();
    // Every entry on the mask's layers (in no particular order).
    const std::vector<const ColliderEntry*>& EntriesOn(int layerMask);
    // The entry of a pair's side, or null when that collider has left the world since.
    ColliderEntry* RegisteredEntry(const Ref<Collider>& collider, uint64_t serial) const;
};

inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline ColliderEntry* EntryOf(const btCollisionObject* object) {
    return object ? static_cast<ColliderEntry*>(object->getUserPointer()) : nullptr;
}

}  // namespace engine

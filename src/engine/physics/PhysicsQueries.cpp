// Ray and overlap queries of the physics world.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BulletWorld.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {

namespace {

// A query sees colliders whose object's layer is in the mask, read at the time of the query.
bool Accepts(const btBroadphaseProxy* proxy, int layerMask) {
    if (!(proxy->m_collisionFilterMask & kQueryGroup)) return false;
    const ColliderEntry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    const Collider* c = e ? e->collider.Get() : nullptr;
    return c && LayerMask(layerMask).Contains(c->gameObject().layer());
}

// Bullet asks a ray's callback whether to test a collider just before it would test it: a mesh
// collider is tested right there, through its tree's grid, and Bullet is told to skip it.
bool TestedInTree(PhysicsWorld::Impl& world, const btBroadphaseProxy* proxy, const btVector3& from,
                  const btVector3& to, btCollisionWorld::RayResultCallback& result, bool nearestOnly) {
    const ColliderEntry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e || !e->DirectTree()) return false;
    world.treeRays.Cast(*e, from, to, result, nearestOnly);
    return true;
}

template <class Callback>
void PrepareRay(Callback& callback) {
    callback.m_collisionFilterGroup = kQueryGroup;
    callback.m_collisionFilterMask = kStaticGroup | kBodyGroup;
    // Mesh triangles are one-sided for rays, as render meshes are.
    callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
}

// With `shortcuts` null, rays take Bullet's own way into mesh colliders.
struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, int mask, PhysicsWorld::Impl* shortcut)
        : ClosestRayResultCallback(from, to), layerMask(mask), shortcuts(shortcut) {
        PrepareRay(*this);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Accepts(proxy, layerMask)) return false;
        auto& self = const_cast<NearestRay&>(*this);
        return !(shortcuts && TestedInTree(*shortcuts, proxy, m_rayFromWorld, m_rayToWorld, self, true));
    }
    int layerMask;
    PhysicsWorld::Impl* shortcuts;
};

// Keeps the nearest hit of each collider (a mesh reports every triangle the ray crosses).
struct EveryRay : btCollisionWorld::RayResultCallback {
    EveryRay(const btVector3& f, const btVector3& t, std::vector<RawHit>& out, int mask, PhysicsWorld::Impl* shortcut)
        : from(f), to(t), hits(out), layerMask(mask), shortcuts(shortcut) {
        PrepareRay(*this);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Accepts(proxy, layerMask)) return false;
        return !(shortcuts && TestedInTree(*shortcuts, proxy, from, to, const_cast<EveryRay&>(*this), false));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        auto it = std::find_if(hits.begin(), hits.end(), [&](const RawHit& h) { return h.object == r.m_collisionObject; });
        if (it == hits.end())
            hits.push_back({r.m_collisionObject, r.m_hitFraction, n});
        else if (r.m_hitFraction < it->fraction)
            *it = {r.m_collisionObject, r.m_hitFraction, n};
        return m_closestHitFraction;
    }
    btVector3 from, to;
    std::vector<RawHit>& hits;
    int layerMask;
    PhysicsWorld::Impl* shortcuts;
};

struct SphereOverlaps : btCollisionWorld::ContactResultCallback {
    SphereOverlaps(const btCollisionObject& p, std::vector<const ColliderEntry*>& out, int mask)
        : probe(p), found(out), layerMask(mask) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kStaticGroup | kBodyGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, layerMask); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0.0f) return 0.0f;
        const btCollisionObject* other = w0->getCollisionObject() == &probe ? w1->getCollisionObject() : w0->getCollisionObject();
        const ColliderEntry* e = EntryOf(other);
        if (e && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0.0f;
    }
    const btCollisionObject& probe;
    std::vector<const ColliderEntry*>& found;
    int layerMask;
};

// A scaled mesh reports normals of its unscaled triangles: undo the scale's skew.
glm::vec3 WorldNormal(const ColliderEntry& e, const btVector3& reported) {
    glm::vec3 n = ToGlm(reported);
    if (e.builtShape.kind == ColliderShapeKind::Mesh && e.builtScale != glm::vec3(1.0f)) {
        const btMatrix3x3& basis = e.object.getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * reported;
        n = ToGlm(basis * (local / ToBullet(e.builtScale)));
    }
    float length = glm::length(n);
    return length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

void FillHit(const ColliderEntry& e, const glm::vec3& origin, const glm::vec3& direction, float distance,
             const btVector3& normal, RaycastHit& hit) {
    hit.distance = distance;
    hit.point = origin + direction * distance;
    hit.normal = WorldNormal(e, normal);
    hit.collider = e.collider;
    hit.rigidbody = e.rigidbody;
    hit.transform = e.rigidbody ? &e.rigidbody->transform() : &e.collider->transform();
}

// Shared checks of every ray query; false when the ray cannot hit anything.
bool MakeRay(Log& log, const char* operation, const glm::vec3& direction, float maxDistance,
                    glm::vec3& unit, float& length) {
    float d = glm::length(direction);
    if (!(d > 0.0f) || !std::isfinite(d)) {
        log.Error(std::string("PhysicsWorld.") + operation + ": the direction has no length; nothing is hit.");
        return false;
    }
    if (!(maxDistance > 0.0f)) return false;
    unit = direction / d;
    length = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
    return true;
}

enum class MaskRay { Missed, OneTree, Several, Unanswered };

// Whether the collider's nearest hit along a ray is the same whatever the ray hit before it: a
// tree the grid answers, or a convex shape (Bullet's cast of a ray into one starts afresh, and
// only the keeping of its hit looks at the nearest so far).
bool AnswersAlone(const ColliderEntry& e) {
    return e.DirectTree() || e.object.getCollisionShape()->isConvex();
}

// Calls `reach` with each collider on the mask's layers that the broadphase would reach along
// the ray, while it returns true; false when the mask lists too many colliders to go over.
template <class Reach>
bool EachReached(PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to, int layerMask, Reach reach) {
    constexpr size_t kFewEntries = 16;
    const std::vector<const ColliderEntry*>& entries = world.EntriesOn(layerMask);
    if (entries.size() > kFewEntries) return false;
    TreeRays::BroadphaseRay ray(from, to);
    for (const ColliderEntry* e : entries) {
        const btBroadphaseProxy* proxy = e->object.getBroadphaseHandle();
        int plainly = ray.Plainly(proxy);
        if (plainly == 0 || !Accepts(proxy, layerMask) || (plainly < 0 && !ray.Reaches(*e))) continue;
        if (!reach(e)) break;
    }
    return true;
}

// A nearest-hit ray over the few colliders on the mask's layers, without the broadphase: when the
// broadphase would reach none of them, nothing is hit; when it would reach one mesh collider only
// (`reached`), that tree is the only place to look; when it would reach others that each answer
// on their own, their answers are all that Bullet's own ray test would weigh (see
// NearestOfReached). Anything else is left to that test.
MaskRay RayOverMask(PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to, int layerMask,
                    const ColliderEntry*& reached) {
    reached = nullptr;
    bool several = false;
    if (!EachReached(world, from, to, layerMask, [&](const ColliderEntry* e) {
            several = reached != nullptr;
            reached = e;
            return !several;
        }))
        return MaskRay::Unanswered;
    if (!reached) return MaskRay::Missed;
    if (!several && reached->DirectTree()) return MaskRay::OneTree;
    return several || AnswersAlone(*reached) ? MaskRay::Several : MaskRay::Unanswered;
}

// One collider's own nearest hit along the ray, as Bullet's ray test would offer it to a callback
// that has no hit yet: a fraction below 1, the normal in world space. False when there is none.
bool OwnNearest(PhysicsWorld::Impl& world, const ColliderEntry& e, const btVector3& from, const btVector3& to,
                btScalar& fraction, btVector3& normal) {
    if (e.DirectTree()) {
        const TreeRays::TreeHit& nearest = world.treeRays.Nearest(e, from, to);
        if (!nearest.hit || !(nearest.fraction < btScalar(1))) return false;
        fraction = nearest.fraction;
        normal = nearest.normal;
        return true;
    }
    btCollisionWorld::ClosestRayResultCallback own(from, to);
    PrepareRay(own);
    btTransform fromPlace = btTransform::getIdentity(), toPlace = btTransform::getIdentity();
    fromPlace.setOrigin(from);
    toPlace.setOrigin(to);
    auto& object = const_cast<btCollisionObject&>(e.object);
    btCollisionWorld::rayTestSingle(fromPlace, toPlace, &object, object.getCollisionShape(), object.getWorldTransform(),
                                    own);
    if (!own.hasHit()) return false;
    fraction = own.m_closestHitFraction;
    normal = own.m_hitNormalWorld;
    return true;
}

// Bullet's ray test offers each reached collider's hit in its broadphase's order and keeps one only
// when it is nearer than the nearest so far (stopping at a hit at 0): the nearest of the answers.
// False when a reached collider does not answer on its own, or when two answers tie for the
// nearest, where that order decides.
bool NearestOfReached(PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to, int layerMask,
                      const ColliderEntry*& nearest, btScalar& fraction, btVector3& normal) {
    nearest = nullptr;
    bool answered = true, tie = false;
    EachReached(world, from, to, layerMask, [&](const ColliderEntry* e) {
        answered = AnswersAlone(*e);
        btScalar f;
        btVector3 n;
        if (!answered || !OwnNearest(world, *e, from, to, f, n)) return answered;
        if (nearest && f == fraction) {
            tie = true;
        } else if (!nearest || f < fraction) {
            nearest = e;
            fraction = f;
            normal = n;
            tie = false;
        }
        return true;
    });
    return answered && !tie;
}

}  // namespace

const ColliderEntry* PhysicsWorld::_Nearest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, RayPoint& hit) {
    glm::vec3 unit;
    float length;
    if (!MakeRay(_log, "Raycast", direction, maxDistance, unit, length)) return nullptr;
    if (!_impl->fresh.empty()) _SyncFresh();
    btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
    const ColliderEntry* e = nullptr;
    btScalar fraction = 1;
    btVector3 normal;
    MaskRay way = _rayShortcuts ? RayOverMask(*_impl, from, to, layerMask, e) : MaskRay::Unanswered;
    if (way == MaskRay::Missed) return nullptr;
    if (way == MaskRay::OneTree) {
        // As the callback below would keep it: a hit nearer than the ray's end.
        const TreeRays::TreeHit& nearest = _impl->treeRays.Nearest(*e, from, to);
        if (!nearest.hit || !(nearest.fraction < fraction)) return nullptr;
        fraction = nearest.fraction;
        normal = nearest.normal;
    } else if (way == MaskRay::Unanswered ||
               !NearestOfReached(*_impl, from, to, layerMask, e, fraction, normal)) {
        NearestRay callback(from, to, layerMask, _rayShortcuts ? _impl.get() : nullptr);
        _impl->world.rayTest(from, to, callback);
        e = callback.hasHit() ? EntryOf(callback.m_collisionObject) : nullptr;
        fraction = callback.m_closestHitFraction;
        normal = callback.m_hitNormalWorld;
    }
    const Collider* c = e ? e->collider.Get() : nullptr;
    if (!c) return nullptr;
    float distance = fraction * length;
    hit.distance = distance;
    hit.point = origin + unit * distance;
    hit.normal = WorldNormal(*e, normal);
    hit.collider = c;
    return e;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayPoint& hit,
                           int layerMask) {
    return _Nearest(origin, direction, maxDistance, layerMask, hit) != nullptr;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           int layerMask) {
    RayPoint nearest;
    const ColliderEntry* e = _Nearest(origin, direction, maxDistance, layerMask, nearest);
    if (!e) return false;
    hit.distance = nearest.distance;
    hit.point = nearest.point;
    hit.normal = nearest.normal;
    hit.collider = e->collider;
    hit.rigidbody = e->rigidbody;
    hit.transform = e->rigidbody ? &e->rigidbody->transform() : &e->collider->transform();
    return true;
}

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             std::vector<RaycastHit>& hits, int layerMask) {
    hits.clear();
    glm::vec3 unit;
    float length;
    if (!MakeRay(_log, "RaycastAll", direction, maxDistance, unit, length)) return 0;
    _SyncFresh();
    btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
    std::vector<RawHit>& raw = _impl->rawHits;
    raw.clear();
    EveryRay callback(from, to, raw, layerMask, _rayShortcuts ? _impl.get() : nullptr);
    _impl->world.rayTest(from, to, callback);
    // Bullet reports in no particular order.
    std::sort(raw.begin(), raw.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    for (const RawHit& r : raw) {
        const ColliderEntry* e = EntryOf(r.object);
        if (!e || !e->collider) continue;
        FillHit(*e, origin, unit, r.fraction * length, r.normal, hits.emplace_back());
    }
    return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Ref<Collider>>& colliders,
                                int layerMask) {
    colliders.clear();
    if (!(radius >= 0.0f)) return 0;
    _SyncFresh();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    std::vector<const ColliderEntry*>& found = _impl->overlapFound;
    found.clear();
    SphereOverlaps callback(probe, found, layerMask);
    _impl->world.contactTest(&probe, callback);
    std::sort(found.begin(), found.end(), [](const ColliderEntry* a, const ColliderEntry* b) { return a->serial < b->serial; });
    for (const ColliderEntry* e : found)
        if (e->collider) colliders.push_back(e->collider);
    return static_cast<int>(colliders.size());
}

}  // namespace engine

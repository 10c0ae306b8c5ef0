// The contact pass of a physics step: detection, then enter/exit reports to both sides.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

constexpr btScalar kFarSlack = 0.01f;  // metres beyond the breaking threshold: far past rounding

// How far a sphere's surface is from a box, at most: the distance to the box's full extents, which
// hold Bullet's rounded box (its corners are rounded by the margin). Negative when they overlap.
btScalar SphereBoxGap(const btCollisionObject& sphere, const btCollisionObject& box) {
    const auto& s = static_cast<const btSphereShape&>(*sphere.getCollisionShape());
    const auto& b = static_cast<const btBoxShape&>(*box.getCollisionShape());
    btVector3 local = box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
    btVector3 half = b.getHalfExtentsWithMargin();
    btVector3 outside(std::max(std::abs(local.x()) - half.x(), btScalar(0)),
                      std::max(std::abs(local.y()) - half.y(), btScalar(0)),
                      std::max(std::abs(local.z()) - half.z(), btScalar(0)));
    return outside.length() - s.getRadius();
}

// A sphere and a box whose bounding boxes overlap while the shapes are farther apart than the
// pair's manifold keeps points for (a kill wall turned about the bowl has a bounding box much
// larger than itself): the convex test (GJK) would add no point, so only its last part
// is done, the refresh of the points the manifold holds, which drops those that no longer touch.
// The same manifold as Bullet's full test leaves, without the test.
bool RefreshFarSphereBox(btBroadphasePair& pair, btManifoldArray& manifolds) {
    if (pair.m_algorithm == nullptr) return false;  // Bullet makes the pair's algorithm first
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    int ta = a->getCollisionShape()->getShapeType(), tb = b->getCollisionShape()->getShapeType();
    btScalar gap;
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) gap = SphereBoxGap(*a, *b);
    else if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) gap = SphereBoxGap(*b, *a);
    else return false;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    if (manifolds.size() != 1) return false;
    btPersistentManifold& m = *manifolds[0];
    if (gap <= m.getContactBreakingThreshold() + kFarSlack) return false;
    if (m.getNumContacts() > 0)
        m.refreshContactPoints(m.getBody0()->getWorldTransform(), m.getBody1()->getWorldTransform());
    return true;
}

// The touching points of one manifold, oriented so normals point into the lower-serial side.
// False when Bullet only keeps points that no longer touch (it holds them within a margin).
bool ReadManifold(const btPersistentManifold& m, const LayerMatrix& layers, TouchingPair& pair) {
    const ColliderEntry* e0 = EntryOf(m.getBody0());
    const ColliderEntry* e1 = EntryOf(m.getBody1());
    // Layers read now: an object may have changed layer since the pair was made.
    if (!e0 || !e1 || !layers.Touch(*e0, *e1)) return false;
    // Two colliders of one rigid body never report each other.
    if (e0->hasBody && e1->hasBody && e0->rigidbody == e1->rigidbody) return false;
    bool swapped = e0->serial > e1->serial;
    const ColliderEntry& a = swapped ? *e1 : *e0;
    const ColliderEntry& b = swapped ? *e0 : *e1;
    pair.contactCount = 0;
    for (int i = 0; i < m.getNumContacts() && pair.contactCount < Collision::kMaxContacts; ++i) {
        const btManifoldPoint& p = m.getContactPoint(i);
        if (p.getDistance() > 0.0f) continue;
        // Bullet's normal is on body 1 and points towards body 0.
        glm::vec3 intoBody0 = ToGlm(p.m_normalWorldOnB);
        ContactPoint& c = pair.contacts[static_cast<size_t>(pair.contactCount++)];
        c.point = (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB())) * 0.5f;
        c.normal = swapped ? -intoBody0 : intoBody0;
        c.separation = p.getDistance();
    }
    if (pair.contactCount == 0) return false;
    const Collider* ca = a.collider.Get();
    const Collider* cb = b.collider.Get();
    if (!ca || !cb) return false;
    pair.a = a.serial;
    pair.b = b.serial;
    pair.colliderA = a.collider;
    pair.colliderB = b.collider;
    pair.trigger = ca->isTrigger || cb->isTrigger;
    return true;
}

// Folds a second manifold of the same pair into the first (sorted neighbours).
void MergeDuplicates(std::vector<TouchingPair>& pairs) {
    size_t keep = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (keep > 0 && pairs[keep - 1].SameKey(pairs[i])) {
            TouchingPair& into = pairs[keep - 1];
            for (int k = 0; k < pairs[i].contactCount && into.contactCount < Collision::kMaxContacts; ++k)
                into.contacts[static_cast<size_t>(into.contactCount++)] = pairs[i].contacts[static_cast<size_t>(k)];
            continue;
        }
        if (keep != i) pairs[keep] = pairs[i];
        ++keep;
    }
    pairs.resize(keep);
}

// Enter for pairs new this step, exit for pairs gone, nothing for pairs that stay; in pair order.
void Diff(const std::vector<TouchingPair>& before, const std::vector<TouchingPair>& now,
          std::vector<ContactEvent>& events) {
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i] < now[j])) {
            events.push_back({before[i++], false});
        } else if (i == before.size() || now[j] < before[i]) {
            events.push_back({now[j++], true});
        } else {
            // A collider that became (or stopped being) a trigger starts a new kind of contact.
            if (before[i].trigger != now[j].trigger) {
                events.push_back({before[i], false});
                events.push_back({now[j], true});
            }
            ++i;
            ++j;
        }
    }
}

// The hook runs on every awake component of the object, enabled or not, so that a contact can
// turn a behaviour on. Components added by a hook wait for the next report.
template <class Hook>
void ReportTo(GameObject& object, Hook hook) {
    Ref<GameObject> alive(&object);
    size_t n = object.components().size();
    for (size_t i = 0; i < n && alive && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->IsAlive() && c->HasAwoken()) hook(*c);
    }
}

}  // namespace

void PhysicsWorld::Step() {
    SyncTransforms();
    _Detect();
    _Deliver();
}

void SkipFarPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(a, b)) return;
    if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE &&
        RefreshFarSphereBox(pair, static_cast<ContactDispatcher&>(dispatcher).manifolds))
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsWorld::_Detect() {
    Impl& w = *_impl;
    w.world.computeOverlappingPairs();
    w.dispatcher.dispatchAllCollisionPairs(w.world.getPairCache(), w.world.getDispatchInfo(), &w.dispatcher);
    w.touching.clear();
    TouchingPair pair;
    for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i)
        if (ReadManifold(*w.dispatcher.getManifoldByIndexInternal(i), w.layers, pair)) w.touching.push_back(pair);
    std::sort(w.touching.begin(), w.touching.end());
    MergeDuplicates(w.touching);
    w.events.clear();
    Diff(w.previous, w.touching, w.events);
    std::swap(w.previous, w.touching);
}

// After detection: hooks may move, disable or destroy anything; each report checks again that
// its receiver is still in the world.
void PhysicsWorld::_Deliver() {
    for (size_t i = 0; i < _impl->events.size(); ++i) {
        _DeliverSide(_impl->events[i], true);
        _DeliverSide(_impl->events[i], false);
    }
    _impl->events.clear();
}

void PhysicsWorld::_DeliverSide(const ContactEvent& event, bool sideA) {
    const TouchingPair& p = event.pair;
    ColliderEntry* self = _impl->RegisteredEntry(sideA ? p.colliderA : p.colliderB, sideA ? p.a : p.b);
    const Ref<Collider>& otherRef = sideA ? p.colliderB : p.colliderA;
    Collider* other = otherRef.Get();
    if (!self || !other) return;
    Collider& receiver = *self->collider;
    GameObject& own = receiver.gameObject();
    Rigidbody* body = self->rigidbody.Get();
    GameObject* bodyObject = (body && &body->gameObject() != &own) ? &body->gameObject() : nullptr;
    if (p.trigger) {
        auto hook = [&](Component& c) {
            if (event.enter)
                c.OnTriggerEnter(*other);
            else
                c.OnTriggerExit(*other);
        };
        ReportTo(own, hook);
        if (bodyObject) ReportTo(*bodyObject, hook);
        return;
    }
    Collision collision;
    collision.collider = otherRef;
    collision.gameObject = &other->gameObject();
    collision.rigidbody = other->attachedRigidbody();
    collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &other->transform();
    collision.thisCollider = &receiver;
    if (event.enter) {
        collision.contactCount = p.contactCount;
        for (int k = 0; k < p.contactCount; ++k) {
            ContactPoint c = p.contacts[static_cast<size_t>(k)];
            if (!sideA) c.normal = -c.normal;
            collision.contacts[static_cast<size_t>(k)] = c;
        }
    }
    auto hook = [&](Component& c) {
        if (event.enter)
            c.OnCollisionEnter(collision);
        else
            c.OnCollisionExit(collision);
    };
    ReportTo(own, hook);
    if (bodyObject) ReportTo(*bodyObject, hook);
}

}  // namespace engine

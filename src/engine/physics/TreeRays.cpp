#include "engine/physics/TreeRays.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/BulletWorld.h"

namespace engine {

namespace {

constexpr int kMemoBits = 10;  // 1024 memories
static_assert(sizeof(btScalar) == sizeof(float), "a memory keeps its rays as floats");

// The triangle test of Bullet's one-collider ray test; `Hit` takes each hit with its normal in
// world space and returns the fraction later hits must beat.
struct TreeRay : btTriangleRaycastCallback {
    TreeRay(const btVector3& from, const btVector3& to, unsigned int flags, const btCollisionObject& o)
        : btTriangleRaycastCallback(from, to, flags), object(o), placement(o.getWorldTransform()) {}
    btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int triangle) override {
        return Hit(placement.getBasis() * normalLocal, fraction, part, triangle);
    }
    virtual btScalar Hit(const btVector3& normal, btScalar fraction, int part, int triangle) = 0;

    const btCollisionObject& object;
    const btTransform& placement;  // the object's, which stays put while the ray is cast
};

// Every hit, straight to the world's callback.
struct EveryHit final : TreeRay {
    EveryHit(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& r,
             const btCollisionObject& o)
        : TreeRay(from, to, r.m_flags, o), result(r) {}
    btScalar Hit(const btVector3& normal, btScalar fraction, int part, int triangle) override {
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = part;
        shape.m_triangleIndex = triangle;
        btCollisionWorld::LocalRayResult ray(&object, &shape, normal, fraction);
        return result.addSingleResult(ray, true);
    }
    btCollisionWorld::RayResultCallback& result;
};

// The nearest hit only. Bullet starts the triangle test at the world's nearest hit so far and
// reports each closer triangle; starting at 1 and keeping the closest ends on the same triangle
// whenever that one is closer than the world's, and ties go to the first triangle either way.
struct NearestHit final : TreeRay {
    using TreeRay::TreeRay;
    btScalar Hit(const btVector3& n, btScalar f, int p, int t) override {
        hit = true;
        normal = n;
        fraction = f;
        part = p;
        triangle = t;
        return f;
    }
    bool hit = false;
    btVector3 normal{0, 0, 1};
    btScalar fraction = 1;
    int part = 0, triangle = 0;
};

btScalar MaxAbs(const btVector3& v) { return std::max({std::abs(v.x()), std::abs(v.y()), std::abs(v.z())}); }

bool SameBits(const float a[3], const btVector3& b) { return std::memcmp(a, b.m_floats, 3 * sizeof(float)) == 0; }

void ToLocal(const ColliderEntry& e, const btVector3& fromWorld, const btVector3& toWorld, btVector3& from,
             btVector3& to) {
    btTransform worldToObject = e.object.getWorldTransform().inverse();
    from = worldToObject * fromWorld;
    to = worldToObject * toWorld;
}

}  // namespace

TreeRays::TreeRays() : _memos(size_t{1} << kMemoBits) {}

TreeRays::BroadphaseRay::BroadphaseRay(const btVector3& f, const btVector3& t) : from(f), to(t), low(f), high(f) {
    low.setMin(to);
    high.setMax(to);
    // Each step of the walk's arithmetic is off by a few parts in 1e7 of its own result at most, so
    // a slab this much clear of the segment (far more than a millionth of its length) stays clear.
    btScalar margin = btScalar(1e-4) * (btScalar(1) + MaxAbs(from) + MaxAbs(to));
    low -= btVector3(margin, margin, margin);
    high += btVector3(margin, margin, margin);
}

// The box test btDbvt::rayTestInternal makes on the entry's leaf volume. (The volumes above a
// leaf hold it, so they pass whenever it does.)
bool TreeRays::BroadphaseRay::Reaches(const ColliderEntry& e) {
    const auto* proxy = static_cast<const btDbvtProxy*>(e.object.getBroadphaseHandle());
    if (!proxy || !proxy->leaf) return false;
    if (!ready) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i)
            inverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
        for (int i = 0; i < 3; ++i) signs[i] = inverse[i] < 0.0;
        lambdaMax = direction.dot(to - from);
        ready = true;
    }
    btVector3 bounds[2] = {proxy->leaf->volume.Mins() - btVector3(0, 0, 0),
                           proxy->leaf->volume.Maxs() - btVector3(0, 0, 0)};
    btScalar tmin = 1.0f;
    return btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax);
}

void TreeRays::Cast(const ColliderEntry& e, const btVector3& fromWorld, const btVector3& toWorld,
                    btCollisionWorld::RayResultCallback& result, bool nearestOnly) {
    const MeshTree* tree = e.DirectTree();
    if (!tree) return;
    if (!nearestOnly) {
        btVector3 from, to;
        ToLocal(e, fromWorld, toWorld, from, to);
        EveryHit ray(from, to, result, e.object);
        ray.m_hitFraction = result.m_closestHitFraction;
        tree->Raycast(ray, from, to);
        return;
    }
    const TreeHit& nearest = Nearest(e, fromWorld, toWorld);
    if (!nearest.hit || !(nearest.fraction < result.m_closestHitFraction)) return;
    btCollisionWorld::LocalShapeInfo shape;
    shape.m_shapePart = nearest.part;
    shape.m_triangleIndex = nearest.triangle;
    btCollisionWorld::LocalRayResult ray(&e.object, &shape, nearest.normal, nearest.fraction);
    result.addSingleResult(ray, true);
}

TreeRays::TreeHit TreeRays::Nearest(const ColliderEntry& e, const btVector3& fromWorld, const btVector3& toWorld) {
    Memo& memo = _Slot(e, fromWorld, toWorld);
    if (memo.serial == e.serial && memo.version == e.version && SameBits(memo.from, fromWorld) &&
        SameBits(memo.to, toWorld))
        return {memo.hit, memo.fraction, btVector3(memo.normal[0], memo.normal[1], memo.normal[2]), memo.part,
                memo.triangle};
    btVector3 from, to;
    ToLocal(e, fromWorld, toWorld, from, to);
    // The world's rays are all one-sided (see PrepareRay).
    NearestHit ray(from, to, btTriangleRaycastCallback::kF_FilterBackfaces, e.object);
    ray.m_hitFraction = 1;
    if (const MeshTree* tree = e.DirectTree()) tree->Raycast(ray, from, to);
    // Field by field: the memory is written where it lies.
    std::memcpy(memo.from, fromWorld.m_floats, sizeof memo.from);
    std::memcpy(memo.to, toWorld.m_floats, sizeof memo.to);
    memo.version = e.version;
    memo.fraction = ray.fraction;
    memo.serial = e.serial;
    std::memcpy(memo.normal, ray.normal.m_floats, sizeof memo.normal);
    memo.part = ray.part;
    memo.triangle = ray.triangle;
    memo.hit = ray.hit;
    return {ray.hit, ray.fraction, ray.normal, ray.part, ray.triangle};
}

// The top bits of three independent products: each depends on every bit of its word.
TreeRays::Memo& TreeRays::_Slot(const ColliderEntry& e, const btVector3& from, const btVector3& to) {
    uint64_t words[3];
    std::memcpy(&words[0], &from.m_floats[0], sizeof(uint64_t));
    uint32_t bits[2];
    std::memcpy(&bits[0], &from.m_floats[2], sizeof(uint32_t));
    std::memcpy(&bits[1], &to.m_floats[0], sizeof(uint32_t));
    words[1] = uint64_t{bits[0]} | (uint64_t{bits[1]} << 32);
    std::memcpy(&words[2], &to.m_floats[1], sizeof(uint64_t));
    uint64_t hash = (words[0] * 0x9E3779B97F4A7C15ull) ^ (words[1] * 0xC2B2AE3D27D4EB4Full) ^
                    (words[2] * 0x165667B19E3779F9ull) ^ (e.serial * 0xD6E8FEB86659FD93ull);
    return _memos[hash >> (64 - kMemoBits)];
}

}  // namespace engine

// Engine-internal: rays into the unscaled mesh colliders of the physics world, as Bullet's own
// ray test of one collider makes them (btCollisionWorld::rayTestSingle for a tree), but through the
// tree's grid; and, for nearest-hit rays, a memory of each tree's own nearest hit along recent
// rays, so that a ray asked again (a resting spinner; the ring-out ray of one frame and the first
// ground ray of the next) is answered without testing a triangle. Only the physics sources include
// this header.
#pragma once

#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine {

struct ColliderEntry;

class TreeRays {
public:
    TreeRays();

    // The ray from `from` to `to` (world space) against the entry's tree, into `result` as Bullet
    // would report it. `nearestOnly`: `result` keeps only the nearest hit, so the tree's own
    // nearest hit is all it needs (and it may come from memory).
    void Cast(const ColliderEntry& entry, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& result, bool nearestOnly);

    // The tree's own nearest hit along the ray (world space, normal in world space).
    struct TreeHit {
        bool hit = false;
        btScalar fraction = 1;
        btVector3 normal{0, 0, 0};
        int part = 0, triangle = 0;
    };
    // What `Cast` with `nearestOnly` reports, without a callback; it may come from memory.
    TreeHit Nearest(const ColliderEntry& entry, const btVector3& from, const btVector3& to);

    // A ray as the broadphase's walk over its volumes sets it up (btSingleRayCallback), to tell
    // which entries that walk would reach.
    struct BroadphaseRay {
        BroadphaseRay(const btVector3& from, const btVector3& to);
        // The walk's box test; its arithmetic is set up at the first call.
        bool Reaches(const ColliderEntry& entry);
        // What Reaches would answer for the entry of `proxy`, where the segment's own box makes it
        // plain without the walk's arithmetic: 1 when the ray starts inside the entry's leaf
        // volume, 0 when the segment's box lies clear of it (beyond any rounding of the walk), -1
        // when it takes the test.
        int Plainly(const btBroadphaseProxy* proxy) const {
            const btDbvtNode* leaf = proxy ? static_cast<const btDbvtProxy*>(proxy)->leaf : nullptr;
            if (!leaf) return 0;
            const btVector3& lo = leaf->volume.Mins();
            const btVector3& hi = leaf->volume.Maxs();
            // The segment's box, widened by the margin, clear of a slab: the walk's entry into it
            // comes after the segment's end (or the segment leaves it behind).
            if (high.x() < lo.x() || low.x() > hi.x() || high.y() < lo.y() || low.y() > hi.y() ||
                high.z() < lo.z() || low.z() > hi.z())
                return 0;
            // Strictly inside, every slab's entry lies behind the start and its exit ahead of it.
            bool inside = lo.x() < from.x() && from.x() < hi.x() && lo.y() < from.y() && from.y() < hi.y() &&
                          lo.z() < from.z() && from.z() < hi.z();
            return inside ? 1 : -1;
        }

        btVector3 from, to;
        btVector3 low, high;  // the segment's box, widened beyond any rounding of the walk
        bool ready = false;   // the walk's set-up below is made
        btVector3 inverse;
        unsigned int signs[3];
        btScalar lambdaMax;
    };

private:
    // A tree's own nearest hit along one ray, valid while the entry's version stays the same; one
    // cache line.
    struct alignas(64) Memo {
        float from[3] = {0, 0, 0}, to[3] = {0, 0, 0};  // the ray, bit for bit
        uint32_t version = 0;
        float fraction = 1;
        uint64_t serial = 0;  // 0: empty
        float normal[3] = {0, 0, 0};
        int part = 0, triangle = 0;
        bool hit = false;
    };
    static_assert(sizeof(Memo) == 64);

    Memo& _Slot(const ColliderEntry& entry, const btVector3& from, const btVector3& to);

    std::vector<Memo> _memos;  // direct-mapped by entry and ray
};

}  // namespace engine

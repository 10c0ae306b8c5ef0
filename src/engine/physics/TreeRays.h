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

    // A ray as the broadphase's walk over its volumes sets it up (btSingleRayCallback), to tell
    // which entries that walk would reach.
    struct BroadphaseRay {
        BroadphaseRay(const btVector3& from, const btVector3& to);
        bool Reaches(const ColliderEntry& entry) const;

        btVector3 from;
        btVector3 inverse;
        unsigned int signs[3];
        btScalar lambdaMax;
    };

private:
    // A tree's own nearest hit along one ray, valid while the entry's version stays the same.
    struct Memo {
        btVector3 from{0, 0, 0}, to{0, 0, 0};
        uint64_t serial = 0;  // 0: empty
        uint32_t version = 0;
        bool hit = false;
        btScalar fraction = 1;
        btVector3 normal{0, 0, 0};  // world space
        int part = 0, triangle = 0;
    };

    Memo& _Slot(const ColliderEntry& entry, const btVector3& from, const btVector3& to);

    std::vector<Memo> _memos;  // direct-mapped by entry and ray
};

}  // namespace engine

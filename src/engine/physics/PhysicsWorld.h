// The collision world: keeps every enabled collider in step with its transform, finds contacts
// once per physics step and reports enter and exit to both sides after detection, and answers
// ray and overlap queries. Bullet stays behind this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class ComponentRegistry;
class Log;
struct ColliderEntry;
struct ContactEvent;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, facing the ray's origin
    float distance = 0.0f;               // from the ray's origin
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's rigid body; may be empty
    Ref<Transform> transform;  // of the rigid body when there is one, else of the collider
};

// The nearest hit as plain values, for a caller that reads it at once (ground rays, every frame):
// no handles are taken. `collider` is valid until the collider leaves the world.
struct RayPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, facing the ray's origin
    float distance = 0.0f;               // from the ray's origin
    const Collider* collider = nullptr;
};

class PhysicsWorld {
public:
    // Longer rays, infinite ones included, are cut to this length (float precision of the hit).
    static constexpr float kMaxRayDistance = 1.0e5f;
    // Collision trees of meshes no collider uses any more, kept for colliders with the same
    // triangles (an arena built again at every level).
    static constexpr size_t kUnusedTreesKept = 4;

    explicit PhysicsWorld(Log& log);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Registers the collider and Rigidbody types with the content registry.
    static void RegisterComponents(ComponentRegistry& registry);

    // One physics step: sync transforms, detect contacts, then report enter and exit.
    void Step();
    // Moves the world's colliders to their transforms and shapes now; Step does this first.
    // Queries see colliders where the last step or sync left them, except that colliders enabled
    // since then are brought up to date first (so one can be made, set up and hit at once).
    void SyncTransforms();

    // The nearest hit along the ray. Triggers are hit; layers outside the mask are not; the back
    // of a mesh triangle is not. A ray that starts inside a convex collider does not hit it.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 int layerMask = LayerMask::kDefaultRaycastLayers);
    // The same hit as Raycast, without handles.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayPoint& hit,
                 int layerMask = LayerMask::kDefaultRaycastLayers);
    // Every collider along the ray, its nearest hit each, nearest first. Returns the count.
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                   std::vector<RaycastHit>& hits, int layerMask = LayerMask::kDefaultRaycastLayers);
    // Colliders that touch or overlap the sphere, in the order they were enabled.
    int OverlapSphere(const glm::vec3& center, float radius, std::vector<Ref<Collider>>& colliders,
                      int layerMask = LayerMask::kEverything);

    // On (the default), rays reach mesh colliders through their trees' grids and skip the
    // broadphase when the mask leaves one mesh collider; off, they take Bullet's own way. The hits
    // are the same either way (tests and benchmarks compare the two).
    void SetRayShortcuts(bool on) { _rayShortcuts = on; }

    // Layers whose colliders never touch each other (contacts only; queries go by their masks).
    // Every pair of layers touches until told otherwise.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    int colliderCount() const;

    // Called by components.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkBodiesChanged() { _bodiesChanged = true; }
    // Called by the scene when objects move in the hierarchy, and (NoteComponentChanged) when a
    // component comes or goes: a collider's rigid body is looked up again after a move, or after a
    // rigid body came or went. (A new or destroyed object changes no other collider's ancestors.)
    void NoteHierarchyChanged() { ++_hierarchyEpoch; }
    void NoteComponentChanged(const Component& component);
    // Called by objects whose layer changes (rays read layers at the time they are cast).
    void NoteLayerChanged();
    // Collision trees kept, in use or not (tests).
    size_t cachedTreeCount() const;

    struct Impl;

private:
    bool _Sync(ColliderEntry& entry, bool adding);
    bool _BuildShape(ColliderEntry& entry, const Collider& collider, const ColliderShape& shape,
                     const glm::vec3& scale);
    bool _BuildMeshShape(ColliderEntry& entry, const Collider& collider, const glm::vec3& scale);
    void _ResolveBody(ColliderEntry& entry);
    void _FollowLayer(ColliderEntry& entry);
    void _Rejoin(ColliderEntry& entry);
    void _SyncFresh();
    const ColliderEntry* _Nearest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  int layerMask, RayPoint& hit);
    static std::pair<int, int> _Groups(const ColliderEntry& entry);
    void _Detect();
    void _Deliver();
    void _DeliverSide(const ContactEvent& event, bool sideA);

    Log& _log;
    std::unique_ptr<Impl> _impl;
    bool _bodiesChanged = false;
    uint64_t _hierarchyEpoch = 0;
    bool _rayShortcuts = true;
};

}  // namespace engine

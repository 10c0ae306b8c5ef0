/*
 * Registers colliders with the engine's physics world and describes their geometry as plain
 * ColliderShape values. Enabling a component adds it to the world, and disabling or destroying it
 * takes it out, while Shape() copies the current fields afresh on each call. Fields that a kind
 * does not use keep their defaults, so comparing two shapes reacts only to values that count.
 */
#include "engine/physics/Collider.h"

#include "engine/app/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Reflector.h"

namespace engine {

void Collider::OnEnable() { GetEngine().physics.Add(*this); }
void Collider::OnDisable() { GetEngine().physics.Remove(*this); }
void Collider::OnDestroy() { GetEngine().physics.Remove(*this); }

void SphereCollider::Reflect(Reflector& r) {
    r("isTrigger", isTrigger);
    r("center", center);
    r("radius", radius);
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void BoxCollider::Reflect(Reflector& r) {
    r("isTrigger", isTrigger);
    r("center", center);
    r("size", size);
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void AxialCollider::Reflect(Reflector& r) {
    r("isTrigger", isTrigger);
    r("center", center);
    r("radius", radius);
    r("height", height);
    r("direction", direction);
}

ColliderShape AxialCollider::AxialShape(ColliderShapeKind kind) const {
    ColliderShape s;
    s.kind = kind;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

void MeshCollider::Reflect(Reflector& r) { r("isTrigger", isTrigger); }

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Mesh;
    // Borrowed pointer: null until SetMesh supplies a mesh, and the shape does not keep it alive.
    s.mesh = _mesh.get();
    return s;
}

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
    // Compares pointers, not triangles: setting the same mesh object again rebuilds nothing.
    if (mesh == _mesh) return;
    _mesh = std::move(mesh);
    // Not on an object yet: OnEnable registers it later.
    if (!HasAwoken()) return;
    PhysicsWorld& physics = GetEngine().physics;
    // Leaving and joining again builds the new triangles at once.
    physics.Remove(*this);
    // A disabled collider stays out here; OnEnable adds it later with the new mesh.
    if (HasAwoken() && isActiveAndEnabled()) physics.Add(*this);
}

}  // namespace engine

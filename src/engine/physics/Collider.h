// Collider components: sphere, box, capsule, cylinder and triangle mesh. Each is in the physics
// world while it is active and enabled; the world reads its shape and transform every step.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

struct Mesh;
class Rigidbody;

enum class ColliderShapeKind { Sphere, Box, Capsule, Cylinder, Mesh };

// A collider's shape in its object's local space, unscaled. The world rebuilds its own copy
// when this or the object's scale changes.
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Sphere;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};        // box: full size
    float radius = 0.5f;         // sphere, capsule, cylinder
    float height = 2.0f;         // capsule (caps included), cylinder
    int direction = 1;           // capsule, cylinder: axis 0 x, 1 y, 2 z
    const Mesh* mesh = nullptr;  // mesh: owned by the MeshCollider

    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    // A trigger reports OnTriggerEnter/Exit instead of collisions; queries hit it all the same.
    bool isTrigger = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual ColliderShape Shape() const = 0;
    // The rigid body this collider reports contacts for: on its object or the nearest parent.
    Rigidbody* attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }
    bool IsInWorld() const { return _worldSlot >= 0; }

private:
    friend class PhysicsWorld;
    int _worldSlot = -1;  // entry in the physics world while registered
};

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)

public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    void Reflect(Reflector& r) override;
    ColliderShape Shape() const override;
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)

public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    void Reflect(Reflector& r) override;
    ColliderShape Shape() const override;
};

// A shape round about one of its object's axes: capsule and cylinder.
class AxialCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  // the whole length along the axis
    int direction = 1;    // axis: 0 x, 1 y, 2 z

    void Reflect(Reflector& r) override;

protected:
    ColliderShape AxialShape(ColliderShapeKind kind) const;
};

// A cylinder with round caps; its height includes the caps.
class CapsuleCollider : public AxialCollider {
    ENGINE_COMPONENT(CapsuleCollider)

public:
    ColliderShape Shape() const override { return AxialShape(ColliderShapeKind::Capsule); }
};

class CylinderCollider : public AxialCollider {
    ENGINE_COMPONENT(CylinderCollider)

public:
    ColliderShape Shape() const override { return AxialShape(ColliderShapeKind::Cylinder); }
};

// Collides with the triangles of a mesh, which code sets (content cannot name a procedural
// mesh). Without a mesh the collider stays out of the world. The mesh must not change while set.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)

public:
    void Reflect(Reflector& r) override;
    ColliderShape Shape() const override;

    const std::shared_ptr<const Mesh>& mesh() const { return _mesh; }
    // Replaces the triangles; takes effect at once when the collider is enabled.
    void SetMesh(std::shared_ptr<const Mesh> mesh);

private:
    std::shared_ptr<const Mesh> _mesh;
};

}  // namespace engine

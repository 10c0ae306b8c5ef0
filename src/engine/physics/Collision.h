// What a contact report carries to a component: the other collider, its object and rigid body,
// and the touching points with normals that point from the other collider into the receiver.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world, midway between the two surfaces
    glm::vec3 normal{0.0f};  // unit, from the other collider into the receiving one
    float separation = 0.0f; // <= 0: how deep the two overlap, negated
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Ref<Collider> collider;       // the other collider
    Ref<GameObject> gameObject;   // the other collider's object
    Ref<Rigidbody> rigidbody;     // the other collider's rigid body; may be empty
    Ref<Transform> transform;     // of the other rigid body, else of the other collider
    Ref<Collider> thisCollider;   // the receiving side's collider
    // Empty in exit reports.
    std::array<ContactPoint, kMaxContacts> contacts{};
    int contactCount = 0;

    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine

// A headless engine with helpers that place colliders, and a component that records the
// contact reports it receives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "support/SceneFixture.h"

namespace physics_test {

// Builds small physics scenes in a headless engine and records what the simulation reports back.
// The shape helpers go through Place, which names, positions and layers an object before the
// collider is added; Body then stacks a sphere, a rigid body and a probe on one object. Steps
// drives the engine, and the probe's callbacks fill its lists during those ticks.
class ContactProbe : public engine::Component {
    ENGINE_COMPONENT(ContactProbe)

public:
    // Copies in order of arrival. Nothing here clears them, so a test with several phases must
    // clear the lists or compare with earlier counts.
    std::vector<engine::Collision> enters;
    std::vector<engine::Collision> exits;
    std::vector<std::string> triggerEnters;  // names of the other colliders' objects
    std::vector<std::string> triggerExits;
    // Optional hook; when empty it is skipped. It runs after the report is stored, so inside it
    // enters.back() is the report being handled.
    std::function<void(const engine::Collision&)> onEnter;

    void OnCollisionEnter(const engine::Collision& c) override {
        enters.push_back(c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit(const engine::Collision& c) override { exits.push_back(c); }
    void OnTriggerEnter(engine::Collider& other) override { triggerEnters.push_back(other.name()); }
    void OnTriggerExit(engine::Collider& other) override { triggerExits.push_back(other.name()); }
    // Sums all four lists, so zero means that no contact or trigger report of either kind arrived.
    int reports() const {
        return static_cast<int>(enters.size() + exits.size() + triggerEnters.size() + triggerExits.size());
    }
};

class PhysicsFixture : public testing_support::SceneFixture {
protected:
    engine::PhysicsWorld& physics() { return engine.physics; }
    int Layer(const char* name) const { return engine.layers.NameToLayer(name); }

    engine::GameObject& Place(const std::string& name, const glm::vec3& position, int layer = 0) {
        engine::GameObject& o = Make(name);
        o.transform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    engine::SphereCollider& Sphere(const std::string& name, const glm::vec3& position, float radius, int layer = 0) {
        auto& c = Place(name, position, layer).AddComponent<engine::SphereCollider>();
        // The radius is written after the component has joined the object, so a query made
        // straight afterwards depends on the collider picking up the changed field.
        c.radius = radius;
        return c;
    }
    engine::BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                             int layer = 0) {
        auto& c = Place(name, position, layer).AddComponent<engine::BoxCollider>();
        c.size = size;
        return c;
    }
    engine::MeshCollider& MeshObject(const std::string& name, engine::Mesh mesh, const glm::vec3& position,
                                     int layer = 0) {
        auto& c = Place(name, position, layer).AddComponent<engine::MeshCollider>();
        // The mesh is moved into a shared object of its own, so two colliders made here share no
        // Mesh even when their triangles are equal.
        c.SetMesh(std::make_shared<engine::Mesh>(std::move(mesh)));
        return c;
    }
    // A moving sphere that carries a rigid body and records its reports.
    ContactProbe& Body(const std::string& name, const glm::vec3& position, float radius = 0.5f) {
        engine::SphereCollider& c = Sphere(name, position, radius);
        c.gameObject().AddComponent<engine::Rigidbody>();
        return c.gameObject().AddComponent<ContactProbe>();
    }
    // One physics step per frame (0.02 s frames).
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(engine::Time::kFixedDeltaTime);
    }
};

}  // namespace physics_test

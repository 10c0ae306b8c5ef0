// Contact reports of the physics step: enter once, silence while touching, exit once; normals
// into each side; which pairs report at all; and colliders that leave during or between steps.
#include <gmock/gmock.h>

#include "engine/render/MeshBuilder.h"
#include "engine/physics/PhysicsFixture.h"

using physics_test::ContactProbe;
using physics_test::PhysicsFixture;

namespace {

class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, EnterOnceStaySilentExitOnce) {
    ContactProbe& a = Body("a", {0, 0, 0});
    ContactProbe& b = Body("b", {3, 0, 0});
    Steps(2);
    EXPECT_EQ(a.reports() + b.reports(), 0);
    b.transform().SetPosition({0.9f, 0, 0});
    Steps(1);
    EXPECT_EQ(a.enters.size(), 1u);
    EXPECT_EQ(b.enters.size(), 1u);
    // Still touching, moving a little: nothing more.
    b.transform().SetPosition({0.8f, 0.1f, 0});
    Steps(5);
    EXPECT_EQ(a.reports() + b.reports(), 2);
    b.transform().SetPosition({3, 0, 0});
    Steps(1);
    ASSERT_EQ(a.exits.size(), 1u);
    ASSERT_EQ(b.exits.size(), 1u);
    EXPECT_EQ(a.exits[0].collider->name(), "b");
    EXPECT_EQ(a.exits[0].contactCount, 0);
    Steps(3);
    EXPECT_EQ(a.reports() + b.reports(), 4);
}

TEST_F(ContactTest, NormalsPointFromTheOtherColliderIntoEachSide) {
    // Both orders of creation, so the world's internal order of the pair does not matter.
    for (bool bodyFirst : {true, false}) {
        SCOPED_TRACE(bodyFirst ? "body made first" : "wall made first");
        engine.scene.DestroyAll();
        ContactProbe* body = bodyFirst ? &Body("body", {0, 0, 0}) : nullptr;
        engine::BoxCollider& wall = Box("wall", {0.6f, 0, 0}, {0.5f, 4, 4});
        ContactProbe& wallProbe = wall.gameObject().AddComponent<ContactProbe>();
        if (!body) body = &Body("body", {0, 0, 0});
        Steps(1);
        ASSERT_EQ(body->enters.size(), 1u);
        ASSERT_EQ(wallProbe.enters.size(), 1u);
        const engine::Collision& toBody = body->enters[0];
        const engine::Collision& toWall = wallProbe.enters[0];
        ASSERT_GT(toBody.contactCount, 0);
        ASSERT_GT(toWall.contactCount, 0);
        // The wall is on the +x side of the body.
        EXPECT_NEAR(toBody.GetContact(0).normal.x, -1.0f, 1e-3f);
        EXPECT_NEAR(toWall.GetContact(0).normal.x, 1.0f, 1e-3f);
        EXPECT_LE(toBody.GetContact(0).separation, 0.0f);
        // Overlap of 0.15 along x; the point lies midway between the two surfaces.
        EXPECT_NEAR(toBody.GetContact(0).separation, -0.15f, 1e-3f);
        EXPECT_NEAR(toBody.GetContact(0).point.x, 0.425f, 1e-3f);
        EXPECT_EQ(toBody.collider.Get(), &wall);
        EXPECT_EQ(toBody.gameObject.Get(), &wall.gameObject());
        EXPECT_FALSE(toBody.rigidbody);
        EXPECT_EQ(toWall.rigidbody.Get(), body->GetComponent<engine::Rigidbody>());
        EXPECT_EQ(toWall.thisCollider.Get(), &wall);
    }
}

TEST_F(ContactTest, WhichPairsReportAndHow) {
    struct Case {
        const char* name;
        bool bodyA, bodyB, triggerA, triggerB;
        int collisions, triggers;  // reports received by each side
    };
    const Case cases[] = {
        {"no rigid body", false, false, false, false, 0, 0},
        {"no rigid body, trigger", false, false, true, false, 0, 0},
        {"one rigid body", true, false, false, false, 1, 0},
        {"the other rigid body", false, true, false, false, 1, 0},
        {"two rigid bodies", true, true, false, false, 1, 0},
        {"trigger and body", false, true, true, false, 0, 1},
        {"body is the trigger", true, false, true, false, 0, 1},
        {"two triggers", true, true, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene.DestroyAll();
        auto make = [&](const char* name, float x, bool body, bool trigger) -> ContactProbe& {
            engine::SphereCollider& s = Sphere(name, {x, 0, 0}, 0.5f);
            s.isTrigger = trigger;
            if (body) s.gameObject().AddComponent<engine::Rigidbody>();
            return s.gameObject().AddComponent<ContactProbe>();
        };
        ContactProbe& a = make("a", 0, c.bodyA, c.triggerA);
        ContactProbe& b = make("b", 0.8f, c.bodyB, c.triggerB);
        Steps(2);
        for (ContactProbe* p : {&a, &b}) {
            EXPECT_EQ(static_cast<int>(p->enters.size()), c.collisions);
            EXPECT_EQ(static_cast<int>(p->triggerEnters.size()), c.triggers);
        }
        if (c.triggers) {
            EXPECT_THAT(a.triggerEnters, testing::ElementsAre("b"));
        }
        b.transform().SetPosition({5, 0, 0});
        Steps(1);
        EXPECT_EQ(static_cast<int>(a.exits.size()), c.collisions);
        EXPECT_EQ(static_cast<int>(a.triggerExits.size()), c.triggers);
    }
}

TEST_F(ContactTest, ReportsReachTheColliderObjectAndItsRigidBodyObject) {
    engine::GameObject& root = Make("spinner");
    root.AddComponent<engine::Rigidbody>();
    ContactProbe& rootProbe = root.AddComponent<ContactProbe>();
    engine::GameObject& part = Make("part", &root);
    part.AddComponent<engine::SphereCollider>();
    ContactProbe& partProbe = part.AddComponent<ContactProbe>();
    // A second collider of the same body touches the first: never reported.
    engine::GameObject& other = Make("otherPart", &root);
    other.transform().SetLocalPosition({0, 0, 0.5f});
    other.AddComponent<engine::SphereCollider>();
    Box("pillar", {0, 0, -0.9f}, {1, 1, 1});
    Steps(2);
    ASSERT_EQ(partProbe.enters.size(), 1u);
    ASSERT_EQ(rootProbe.enters.size(), 1u);
    EXPECT_EQ(rootProbe.enters[0].collider->name(), "pillar");
    EXPECT_EQ(rootProbe.enters[0].thisCollider->name(), "part");
}

TEST_F(ContactTest, RigidBodyAddedOrRemovedLaterChangesWhatReports) {
    Sphere("a", {0, 0, 0}, 0.5f).gameObject().AddComponent<ContactProbe>();
    ContactProbe& b = Sphere("b", {0.8f, 0, 0}, 0.5f).gameObject().AddComponent<ContactProbe>();
    Steps(2);
    EXPECT_EQ(b.reports(), 0);
    engine::Rigidbody& body = b.gameObject().AddComponent<engine::Rigidbody>();
    Steps(1);
    EXPECT_EQ(b.enters.size(), 1u);
    b.Destroy(body);
    Steps(2);
    EXPECT_EQ(b.exits.size(), 1u);
}

TEST_F(ContactTest, SphereOnTheBowlTouchesItOnce) {
    MeshObject("bowl", engine::MeshBuilder::Bowl({}, 10, 64, 24), {0, 0, 0}, Layer("Terrain"));
    float h = engine::BowlProfile{}.HeightAt(6.0f);
    ContactProbe& s = Body("spinner", {6, h + 0.45f, 0});
    Steps(3);
    ASSERT_EQ(s.enters.size(), 1u);
    EXPECT_EQ(s.enters[0].gameObject->layer(), Layer("Terrain"));
    // The normal into the spinner points up out of the bowl.
    EXPECT_GT(s.enters[0].GetContact(0).normal.y, 0.8f);
    s.transform().SetPosition({6, h + 2, 0});
    Steps(1);
    EXPECT_EQ(s.exits.size(), 1u);
}

// A long trigger box turned about the vertical (a kill wall at the rim): its bounding box is much
// larger than itself, and a sphere within that bounding box touches it only where the box is: at
// its faces, at its end, and not past its corner.
TEST_F(ContactTest, ASphereTouchesATurnedBoxOnlyWhereTheBoxIs) {
    const glm::vec3 centre{1.0f, 0.0f, 2.0f};
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    engine::BoxCollider& wall = Box("wall", centre, {10.0f, 4.0f, 1.0f});  // half extents 5, 2, 0.5
    wall.isTrigger = true;
    wall.transform().SetRotation(turn);
    ContactProbe& s = Body("spinner", {20.0f, 0.0f, 20.0f});  // radius 0.5
    struct Place {
        glm::vec3 local;  // the sphere's centre in the wall's frame
        size_t enters, exits;
    };
    const Place places[] = {
        {{3.0f, 0.0f, 2.5f}, 0, 0},   // within the wall's bounding box, 1.5 m off its face
        {{3.0f, 0.0f, 1.03f}, 0, 0},  // 3 cm off the face
        {{3.0f, 0.0f, 0.95f}, 1, 0},  // 5 cm into the face
        {{3.0f, 0.0f, 1.2f}, 1, 1},   // 20 cm off again
        {{5.3f, 0.0f, 0.8f}, 2, 1},   // into the end face
        {{5.6f, 0.0f, 0.8f}, 2, 2},   // 10 cm past the end
        {{5.4f, 0.0f, 0.9f}, 2, 2},   // past the corner: 7 cm from its edge
        {{5.3f, 0.0f, 0.7f}, 3, 2},   // round the corner into the edge
    };
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << p.local.x << ", " << p.local.z);
        s.transform().SetPosition(centre + turn * p.local);
        Steps(1);
        EXPECT_EQ(s.triggerEnters.size(), p.enters);
        EXPECT_EQ(s.triggerExits.size(), p.exits);
    }
}

TEST_F(ContactTest, IgnoredLayerPairsNeverTouch) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, Layer("Terrain"));
    Box("killZone", {0.6f, 0.45f, 0}, {0.5f, 0.5f, 0.5f}, Layer("KillZone"));
    physics().IgnoreLayerCollision(Layer("Terrain"), Layer("Default"));
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(Layer("Default"), Layer("Terrain")));
    ContactProbe& s = Body("spinner", {0, 0.45f, 0});
    Steps(2);
    ASSERT_EQ(s.enters.size(), 1u);
    EXPECT_EQ(s.enters[0].collider->name(), "killZone");
    // Moved onto a layer that touches the floor: the floor reports; back again: it ends.
    s.gameObject().SetLayer(Layer("Turret"));
    Steps(1);
    ASSERT_EQ(s.enters.size(), 2u);
    EXPECT_EQ(s.enters[1].collider->name(), "floor");
    s.gameObject().SetLayer(Layer("Default"));
    Steps(1);
    ASSERT_EQ(s.exits.size(), 1u);
    EXPECT_EQ(s.exits[0].collider->name(), "floor");
    // Queries are not affected.
    engine::RaycastHit hit;
    EXPECT_TRUE(physics().Raycast({3, 5, 0}, {0, -1, 0}, 10, hit));
}

TEST_F(ContactTest, DestroyedObjectLeavesTheWorldWithoutReports) {
    ContactProbe& a = Body("a", {0, 0, 0});
    ContactProbe& b = Body("b", {0.8f, 0, 0});
    Steps(1);
    ASSERT_EQ(a.enters.size(), 1u);
    b.Destroy(b.gameObject());
    Steps(3);
    EXPECT_EQ(a.enters.size(), 1u);
    EXPECT_TRUE(a.exits.empty());
    EXPECT_EQ(physics().colliderCount(), 1);
    engine::RaycastHit hit;
    EXPECT_FALSE(physics().Raycast({0.8f, 5, 0}, {0, -1, 0}, 10, hit));
    // Something new in the same place is a new contact.
    Body("c", {0.8f, 0, 0});
    Steps(1);
    EXPECT_EQ(a.enters.size(), 2u);
}

TEST_F(ContactTest, HookThatDisablesTheOtherSideIsSafe) {
    ContactProbe& a = Body("a", {0, 0, 0});
    ContactProbe& b = Body("b", {0.8f, 0, 0});
    ContactProbe& c = Body("c", {-0.8f, 0, 0});
    a.onEnter = [](const engine::Collision& hit) {
        hit.gameObject->SetActive(false);
        hit.thisCollider->Destroy(*hit.gameObject);
    };
    // b and c are gone after the frame: what they receive is counted where it outlives them.
    int othersEntered = 0;
    b.onEnter = c.onEnter = [&othersEntered](const engine::Collision&) { ++othersEntered; };
    Steps(1);
    // a saw both; the others had left the world before their turn came.
    EXPECT_EQ(a.enters.size(), 2u);
    EXPECT_EQ(othersEntered, 0);
    Steps(3);
    EXPECT_EQ(a.reports(), 2);
    EXPECT_EQ(physics().colliderCount(), 1);
}

TEST_F(ContactTest, ReportsComeInCreationOrderOfThePairs) {
    std::vector<std::string> order;
    ContactProbe& hub = Body("hub", {0, 0, 0});
    hub.onEnter = [&](const engine::Collision& c) { order.push_back(c.collider->name()); };
    for (const char* name : {"east", "north", "west"}) {
        float x = name[0] == 'e' ? 0.8f : name[0] == 'w' ? -0.8f : 0.0f;
        float z = name[0] == 'n' ? 0.8f : 0.0f;
        Sphere(name, {x, 0, z}, 0.5f);
    }
    Steps(1);
    EXPECT_THAT(order, testing::ElementsAre("east", "north", "west"));
}

TEST_F(ContactTest, DisabledComponentsStillReceiveReports) {
    ContactProbe& a = Body("a", {0, 0, 0});
    a.SetEnabled(false);
    Body("b", {0.8f, 0, 0});
    Steps(1);
    EXPECT_EQ(a.enters.size(), 1u);
}

}  // namespace

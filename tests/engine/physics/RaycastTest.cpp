// Ray and overlap queries: hit point and normal per shape, layer masks, ordering of RaycastAll,
// triggers, and colliders that are disabled, inactive or destroyed.
#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/physics/PhysicsFixture.h"

using engine::LayerMask;
using engine::RaycastHit;
using physics_test::PhysicsFixture;

namespace {

// Fires rays and overlap spheres at small scenes and checks which collider answers, where, and
// with what normal. Scenes are built through the fixture and mostly queried without a step, so the
// tests also rely on a new collider answering the first query after it is added. Table-driven
// tests that build a scene per row call DestroyAll first, so that colliders of one row can't
// answer the rays of the next. ExpectNear compares vectors axis by axis, so a failure shows which
// component is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class RaycastTest : public PhysicsFixture {};

struct ShapeCase {
    const char* name;
    // Deferred on purpose: it has to run after the scene is cleared for its row. Building the
    // shapes while the table is filled would put them all in one scene.
    std::function<void()> build;
    glm::vec3 origin, direction;
    glm::vec3 point, normal;
    float normalTolerance = 2e-3f;
};

TEST_F(RaycastTest, HitsEachShapeAtItsSurface) {
    // Each component of a unit vector at 45 degrees, about 0.707. The turned box has a half size
    // of 1, so its face lies at distance 1 along that diagonal.
    const float s45 = std::sqrt(0.5f);
    // The expected hits show that the height includes the caps: with height 3 along x the tip is
    // at 3 / 2 = 1.5. The radius is left at its default, which the side case expects to be 0.5.
    auto xCapsule = [this] {
        auto& c = Place("c", {0, 0, 0}).AddComponent<engine::CapsuleCollider>();
        c.height = 3;
        c.direction = 0;
    };
    // Expected points are worked out by hand from size and scale. For the scaled sphere the
    // largest axis counts: 0.5 * 2 = 1, so it is hit at y = 1 although the object is not stretched
    // along y.
    std::vector<ShapeCase> cases = {
        {"box top", [this] { Box("b", {0, 0, 0}, {2, 1, 2}); }, {0.3f, 5, 0}, {0, -1, 0}, {0.3f, 0.5f, 0}, {0, 1, 0}},
        {"box turned 45 degrees",
         [this] { Box("b", {0, 0, 0}, {2, 2, 2}).transform().SetEulerAngles({0, 45, 0}); },
         {-5, 0, -5}, {1, 0, 1}, {-s45, 0, -s45}, {-s45, 0, -s45}},
        {"box with centre offset and scaled object",
         [this] {
             auto& b = Box("b", {0, 0, 0}, {1, 1, 1});
             // The offset is in the object's own space and is scaled with it: the centre moves to
             // 1 * 2 = 2, the half height becomes 0.5 * 2 = 1, and the top ends up at y = 3.
             b.center = {0, 1, 0};
             b.transform().SetLocalScale({1, 2, 1});
         },
         {0, 10, 0}, {0, -1, 0}, {0, 3, 0}, {0, 1, 0}},
        {"sphere side", [this] { Sphere("s", {3, 0, 0}, 1); }, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {-1, 0, 0}},
        {"sphere scaled by its object",
         [this] { Sphere("s", {0, 0, 0}, 0.5f).transform().SetLocalScale({2, 1, 1}); },
         {0, 5, 0}, {0, -1, 0}, {0, 1, 0}, {0, 1, 0}},
        {"capsule along x, cap",
         xCapsule,
         {5, 0, 0}, {-1, 0, 0}, {1.5f, 0, 0}, {1, 0, 0}},
        {"capsule along x, side",
         xCapsule,
         {0.8f, 0, 5}, {0, 0, -1}, {0.8f, 0, 0.5f}, {0, 0, 1}},
        {"cylinder top", [this] { Place("c", {0, 0, 0}).AddComponent<engine::CylinderCollider>(); },
         {0.2f, 5, 0}, {0, -1, 0}, {0.2f, 1, 0}, {0, 1, 0}},
        {"cylinder side", [this] { Place("c", {0, 0, 0}).AddComponent<engine::CylinderCollider>(); },
         {0, 0.5f, -5}, {0, 0, 1}, {0, 0.5f, -0.5f}, {0, 0, -1}},
        {"mesh box", [this] { MeshObject("m", engine::MeshBuilder::Box({2, 2, 2}), {0, 1, 0}); },
         {0.5f, 0.5f, 5}, {0, 0, -1}, {0.5f, 0.5f, 1}, {0, 0, 1}},
        // A cone stretched to twice its height: the slope's normal follows the stretch.
        {"mesh cone under non-uniform scale",
         [this] {
             // World height 0.5 is 0.25 on the unstretched cone, where the radius is 1 - 0.25 =
             // 0.75. Normals scale by the inverse, so (1, 1) becomes (1, 0.5), which points the
             // same way as (2, 1). The 256 segments keep the facets close to the round cone.
             auto& m = MeshObject("m", engine::MeshBuilder::Lathe({{1, 0}, {0, 1}}, 256), {0, 0, 0});
             m.transform().SetLocalScale({1, 2, 1});
         },
         // Facets lean by half a segment around the axis, hence the looser normal.
         {5, 0.5f, 0}, {-1, 0, 0}, {0.75f, 0.5f, 0}, glm::normalize(glm::vec3(2, 1, 0)), 0.03f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene.DestroyAll();
        c.build();
        RaycastHit hit;
        ASSERT_TRUE(physics().Raycast(c.origin, c.direction, 100, hit));
        ExpectNear(hit.point, c.point, 2e-3f, "point");
        ExpectNear(hit.normal, c.normal, c.normalTolerance, "normal");
        // Measured between world points, not in multiples of the direction, since the turned box
        // is hit with a direction longer than one.
        EXPECT_NEAR(hit.distance, glm::length(c.point - c.origin), 2e-3f);
        EXPECT_TRUE(hit.collider);
    }
}

TEST_F(RaycastTest, StopsAtMaxDistanceAndMissesWhatIsBehindOrBeside) {
    Box("b", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    // The top face is at y = 0.5, so it lies 4.5 from the origin of the ray: 4.4 falls just short
    // and 4.6 just reaches it.
    EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 4.4f, hit));
    EXPECT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 4.6f, hit));
    // First a ray pointing away from the box, then one passing at x = 2, beyond its side at 0.5.
    EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, 1, 0}, 100, hit));
    EXPECT_FALSE(physics().Raycast({2, 5, 0}, {0, -1, 0}, 100, hit));
    // The direction need not be unit length: distance is measured along it in world units.
    ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -10, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(RaycastTest, MeshTrianglesAreOneSided) {
    // With inner radius 0 the ring is a full disc, and the point (1, 1) is well within its radius
    // of 5. The front faces up, so only the ray from above hits.
    MeshObject("ring", engine::MeshBuilder::Ring(0, 5, 16), {0, 0, 0});
    RaycastHit hit;
    EXPECT_TRUE(physics().Raycast({1, 1, 1}, {0, -1, 0}, 5, hit));
    EXPECT_FALSE(physics().Raycast({1, -1, 1}, {0, 1, 0}, 5, hit));
}

TEST_F(RaycastTest, RayStartingInsideAConvexColliderDoesNotHitIt) {
    Sphere("s", {0, 0, 0}, 1);
    Box("floor", {0, -3, 0}, {10, 1, 10});
    RaycastHit hit;
    // The ray starts at the sphere's centre and must also ignore the surface where it leaves the
    // sphere. The first answer is then the floor, whose top is at y = -2.5.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider->name(), "floor");
}

TEST_F(RaycastTest, MeshColliderWithoutUsableTrianglesStaysOut) {
    engine::Mesh broken = engine::MeshBuilder::Box({1, 1, 1});
    // One index too many leaves an incomplete triangle at the end of the list, and the whole mesh
    // is refused rather than just its last entry.
    broken.indices.push_back(999);
    engine::MeshCollider& bad = MeshObject("bad", broken, {0, 0, 0});
    EXPECT_FALSE(bad.IsInWorld());
    EXPECT_TRUE(engine.log.Contains("MeshCollider on 'bad': the mesh is unusable"));
    // A collider that has no mesh yet also stays out of the world, so the count below is zero with
    // both components present.
    engine::MeshCollider& none = Place("none", {0, 0, 0}).AddComponent<engine::MeshCollider>();
    EXPECT_FALSE(none.IsInWorld());
    EXPECT_EQ(physics().colliderCount(), 0);
    // A mesh set later joins at once.
    none.SetMesh(std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({1, 1, 1})));
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider.Get(), &none);
}

TEST_F(RaycastTest, ZeroDirectionMissesWithAnError) {
    Box("b", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    // A zero vector can't be normalised; the query has to report a miss and log it instead of
    // working on with invalid numbers.
    EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, 0, 0}, 10, hit));
    EXPECT_TRUE(engine.log.Contains("PhysicsWorld.Raycast: the direction has no length"));
}

// A kill-zone ring lying on the terrain floor around x = 5.
class LayerMaskTest : public RaycastTest {
protected:
    void SetUp() override {
        // The floor's top is at y = -0.5 + 0.5 = 0 and the ring floats 0.05 above it between radii
        // 4 and 6. A ray down at x = 5 therefore meets the ring first, while one at x = 0 passes
        // through its hole.
        Box("floor", {0, -0.5f, 0}, {20, 1, 20}, Layer("Terrain"));
        MeshObject("killRing", engine::MeshBuilder::Ring(4, 6, 32), {0, 0.05f, 0}, Layer("KillZone"));
    }
};

TEST_F(LayerMaskTest, FirstHitDependsOnTheMask) {
    struct Case {
        float x;
        std::vector<std::string_view> layers;
        const char* expected;  // nullptr: no hit
    };
    const Case cases[] = {
        {5, {"Terrain", "KillZone"}, "killRing"},
        {5, {"Terrain"}, "floor"},
        {5, {"KillZone"}, "killRing"},
        {0, {"Terrain", "KillZone"}, "floor"},
        {0, {"KillZone"}, nullptr},
        {5, {"Default"}, nullptr},
        {5, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", " << c.layers.size() << " layers");
        LayerMask mask;
        // Names are added one at a time because the row holds them in a vector. The mask starts
        // out empty, and the row without layers checks that an empty mask hits nothing.
        for (std::string_view name : c.layers) mask = mask | LayerMask::GetMask(engine.layers, {name});
        RaycastHit hit;
        bool found = physics().Raycast({c.x, 3, 0}, {0, -1, 0}, 5, hit, mask);
        // Fatal on a mismatch, so the collider's name below is read only when there was a hit.
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider->name(), c.expected);
        }
    }
}

TEST_F(LayerMaskTest, LayerChangeCountsAtTheNextQuery) {
    int terrain = LayerMask::GetMask(engine.layers, {"Terrain"});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({5, 3, 0}, {0, -1, 0}, 5, hit, terrain));
    EXPECT_EQ(hit.collider->name(), "floor");
    // No step runs between this change and the next ray, so the query itself must see the new
    // layer. The ring then wins because it lies above the floor.
    engine.scene.Find("killRing")->SetLayer(Layer("Terrain"));
    ASSERT_TRUE(physics().Raycast({5, 3, 0}, {0, -1, 0}, 5, hit, terrain));
    EXPECT_EQ(hit.collider->name(), "killRing");
}

TEST_F(RaycastTest, DefaultMaskSkipsIgnoreRaycastLayer) {
    Box("ignored", {0, 1, 0}, {1, 1, 1}, Layer("Ignore Raycast"));
    Box("floor", {0, -1, 0}, {1, 1, 1});
    RaycastHit hit;
    // No mask is passed, so the default applies and the ray goes through the upper box.
    // kEverything below brings that box back as the nearest hit.
    ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider->name(), "floor");
    ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit, LayerMask::kEverything));
    EXPECT_EQ(hit.collider->name(), "ignored");
}

TEST_F(RaycastTest, GetMaskReportsUnknownNames) {
    LayerMask mask = LayerMask::GetMask(engine.layers, {"Terrain", "Lava"}, &engine.log);
    // The unknown name adds no bit and does not spoil the rest: the result is Terrain's bit alone,
    // layer 3, value 8.
    EXPECT_EQ(mask.value, 1 << 3);
    EXPECT_TRUE(engine.log.Contains("LayerMask.GetMask: no layer is named \"Lava\""));
    EXPECT_EQ(LayerMask::NameToLayer(engine.layers, "WallObstacle"), 9);
    EXPECT_EQ(LayerMask::NameToLayer(engine.layers, "Turret"), 10);
    EXPECT_EQ(LayerMask::NameToLayer(engine.layers, "KillZone"), 8);
}

// Two flat rings, one above the other, in a single mesh: a ray down crosses both fronts.
engine::Mesh TwoFloors() {
    engine::Mesh mesh = engine::MeshBuilder::Ring(0, 2, 16);
    // Copied before anything is appended: the loops below read from the copy while the original
    // grows, which would invalidate iterators into it.
    engine::Mesh upper = mesh;
    // Taken while only the lower ring is present. The upper ring's vertices go in behind it, so
    // its indices must shift by exactly this count.
    uint32_t offset = static_cast<uint32_t>(mesh.positions.size());
    for (glm::vec3& p : upper.positions) mesh.positions.push_back(p + glm::vec3(0, 1, 0));
    for (uint32_t i : upper.indices) mesh.indices.push_back(i + offset);
    // Normals and uvs would cover only the lower ring's vertices and no longer match the
    // positions, so they are dropped.
    mesh.normals.clear();
    mesh.uvs.clear();
    return mesh;
}

TEST_F(RaycastTest, RaycastAllGivesEachColliderOnceNearestFirst) {
    // Made out of order on purpose.
    Box("far", {0, -5, 0}, {1, 1, 1});
    Box("near", {0, 5, 0}, {1, 1, 1});
    MeshObject("floors", TwoFloors(), {0, 0, 0});
    Sphere("middle", {0, 3, 0}, 0.5f);
    std::vector<RaycastHit> hits;
    // Going down, the ray meets the near box at 5.5, the sphere at about 3.35, the mesh at 1 and
    // 0, and the far box at -4.5. Those are five crossings but four hits, because the mesh counts
    // once.
    ASSERT_EQ(physics().RaycastAll({0.3f, 10, 0.2f}, {0, -1, 0}, 100, hits), 4);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.collider->name());
    EXPECT_THAT(names, testing::ElementsAre("near", "middle", "floors", "far"));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    // The mesh's nearest crossing is the upper floor.
    EXPECT_NEAR(hits[2].point.y, 1.0f, 1e-4f);
}

TEST_F(RaycastTest, TriggersAreHit) {
    // The trigger's top at y = 2.5 is above the floor's at 0.5, so the floor would answer if
    // triggers were skipped.
    Sphere("trigger", {0, 2, 0}, 0.5f).isTrigger = true;
    Box("floor", {0, 0, 0}, {4, 1, 4});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider->name(), "trigger");
}

TEST_F(RaycastTest, OnlyCollidersInTheWorldAreHit) {
    struct Case {
        const char* name;
        std::function<void(engine::Collider&)> change;
    };
    const Case cases[] = {
        {"collider disabled", [](engine::Collider& c) { c.SetEnabled(false); }},
        {"object inactive", [](engine::Collider& c) { c.gameObject().SetActive(false); }},
        {"parent inactive", [&](engine::Collider& c) {
             engine::GameObject& parent = Make("parent");
             c.transform().SetParent(&parent.transform());
             parent.SetActive(false);
         }},
        {"object destroyed", [&](engine::Collider& c) {
             // A frame is run after Destroy so that the destruction has been carried out before
             // the ray is cast.
             c.Destroy(c.gameObject());
             Frames(1);
         }},
        {"collider destroyed", [&](engine::Collider& c) {
             c.Destroy(c);
             Frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene.DestroyAll();
        // It sits above the floor in the path of the ray, so it would be the hit if the change had
        // failed to take it out.
        engine::BoxCollider& top = Box("top", {0, 1, 0}, {1, 1, 1});
        Box("floor", {0, -1, 0}, {1, 1, 1});
        c.change(top);
        RaycastHit hit;
        ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
        EXPECT_EQ(hit.collider->name(), "floor");
        // The count shows that the collider has left the world, not merely that the ray passed it
        // over.
        EXPECT_EQ(physics().colliderCount(), 1);
    }
}

TEST_F(RaycastTest, ReEnabledColliderIsHitWhereItNowIs) {
    engine::BoxCollider& box = Box("box", {0, 0, 0}, {1, 1, 1});
    box.SetEnabled(false);
    // Moved while disabled and then enabled without a step, so enabling has to take up the current
    // transform. The second ray checks that nothing stays behind at the old place.
    box.transform().SetPosition({5, 0, 0});
    box.SetEnabled(true);
    RaycastHit hit;
    EXPECT_TRUE(physics().Raycast({5, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
}

TEST_F(RaycastTest, MovedColliderIsHitAfterTheNextStep) {
    engine::BoxCollider& box = Box("box", {0, 0, 0}, {1, 1, 1});
    box.transform().SetPosition({5, 0, 0});
    Steps(1);
    RaycastHit hit;
    EXPECT_TRUE(physics().Raycast({5, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
}

TEST_F(RaycastTest, HitNamesTheRigidBodyTransform) {
    engine::GameObject& root = Make("spinner");
    root.AddComponent<engine::Rigidbody>();
    engine::GameObject& part = Make("part", &root);
    part.AddComponent<engine::SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider->name(), "part");
    // The collider sits on the child but the body on its parent. The hit's transform follows the
    // body, so code that needs the part itself must go through hit.collider.
    EXPECT_EQ(hit.rigidbody.Get(), root.GetComponent<engine::Rigidbody>());
    EXPECT_EQ(hit.transform.Get(), &root.transform());
}

TEST_F(RaycastTest, OverlapSphereFindsTouchingCollidersInTheMask) {
    Sphere("touching", {1.4f, 0, 0}, 0.5f);
    Box("apart", {3, 0, 0}, {1, 1, 1});
    Box("wall", {-1, 0, 0}, {1, 1, 1}, Layer("WallObstacle"));
    MeshObject("ground", engine::MeshBuilder::Ring(0, 5, 16), {0, -0.9f, 0}, Layer("Terrain"));
    std::vector<engine::Ref<engine::Collider>> found;
    auto names = [&] {
        std::vector<std::string> n;
        for (auto& c : found) n.push_back(c->name());
        return n;
    };
    physics().OverlapSphere({0, 0, 0}, 1, found);
    // The order is that of creation, not distance: the wall comes within 0.5 of the centre and the
    // first sphere only within 0.9. The other box starts at 2.5, out of reach.
    EXPECT_THAT(names(), testing::ElementsAre("touching", "wall", "ground"));
    // The list still holds three entries here; the query replaces them instead of appending.
    physics().OverlapSphere({0, 0, 0}, 1, found, LayerMask::GetMask(engine.layers, {"WallObstacle"}));
    EXPECT_THAT(names(), testing::ElementsAre("wall"));
}

}  // namespace

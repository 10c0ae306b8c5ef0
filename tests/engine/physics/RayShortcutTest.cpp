// Rays into mesh colliders take shortcuts (a grid over each tree, no broadphase for a mask that
// leaves one mesh collider); the hits must be Bullet's own, to the bit. Also the tree cache.
#include <gmock/gmock.h>

#include <cmath>
#include <random>

#include "engine/physics/PhysicsFixture.h"
#include "engine/render/MeshBuilder.h"

using engine::LayerMask;
using engine::RaycastHit;
using physics_test::PhysicsFixture;

namespace {

// The arena's bowl as the game builds it.
engine::Mesh GameBowl() { return engine::MeshBuilder::Bowl({0.0f, 10.0f, 3.0f}, 11.0f, 48, 16); }

struct Ray {
    glm::vec3 origin, direction;
    float length;
};

// Ground rays as the arena casts them (3 above, 5 long, along -up with up near the vertical),
// through vertices of the mesh and its centre where many triangles meet, and rays of any
// direction and length.
std::vector<Ray> Rays(const engine::Mesh& mesh, const glm::mat4& placement) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-12.0f, 12.0f), height(-1.0f, 4.0f), unit(-1.0f, 1.0f),
        tilt(-0.7f, 0.7f);
    std::vector<glm::vec3> points{{0, 0, 0}};
    for (size_t i = 0; i < mesh.positions.size(); i += 7) points.push_back(mesh.positions[i]);
    for (size_t i = 0; i + 1 < mesh.indices.size(); i += 11)
        points.push_back((mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]]) * 0.5f);
    // Just off the centre, where the triangles of the fan all come within the test's tolerance
    // (a spinner resting there drifts by about 1e-4).
    for (float r : {1e-5f, 1e-4f, 1e-3f})
        for (int k = 0; k < 8; ++k) points.push_back({r * std::cos(0.3f + 0.785f * k), 0.0f, r * std::sin(0.3f + 0.785f * k)});
    for (glm::vec3& p : points) p = glm::vec3(placement * glm::vec4(p, 1.0f));
    for (int i = 0; i < 1500; ++i) points.push_back({across(random), height(random), across(random)});
    std::vector<Ray> rays;
    for (const glm::vec3& p : points) {
        glm::vec3 up{0, 1, 0}, tilted = glm::normalize(glm::vec3(tilt(random), 1.0f, tilt(random)));
        rays.push_back({p + up * 3.0f, -up, 5.0f});
        rays.push_back({p + tilted * 3.0f, -tilted, 5.0f});
        glm::vec3 any{unit(random), unit(random), unit(random)};
        if (glm::length(any) > 0.1f) rays.push_back({p + glm::vec3(0, 2, 0), any, 30.0f});
    }
    return rays;
}

class RayShortcutTest : public PhysicsFixture {
protected:
    // Both ways for every ray and mask; returns how many rays differ (and reports the first few).
    int CompareWays(const std::vector<Ray>& rays, const std::vector<int>& masks) {
        int differences = 0;
        std::vector<RaycastHit> allA, allB;
        for (int mask : masks) {
            for (const Ray& r : rays) {
                RaycastHit a, b;
                physics().SetRayShortcuts(true);
                bool hitA = physics().Raycast(r.origin, r.direction, r.length, a, mask);
                int countA = physics().RaycastAll(r.origin, r.direction, r.length, allA, mask);
                // The hit without handles is the same hit.
                engine::RayPoint plain;
                bool hitPlain = physics().Raycast(r.origin, r.direction, r.length, plain, mask);
                physics().SetRayShortcuts(false);
                bool hitB = physics().Raycast(r.origin, r.direction, r.length, b, mask);
                int countB = physics().RaycastAll(r.origin, r.direction, r.length, allB, mask);
                bool same = hitA == hitB && countA == countB && (!hitA || Same(a, b)) && hitPlain == hitB &&
                            (!hitB || Same(plain, b));
                for (int i = 0; same && i < countA; ++i) same = Same(allA[i], allB[i]);
                if (!same && differences++ < 5)
                    ADD_FAILURE() << "mask " << mask << ", ray from (" << r.origin.x << ", " << r.origin.y << ", "
                                  << r.origin.z << ") along (" << r.direction.x << ", " << r.direction.y << ", "
                                  << r.direction.z << "): " << hitA << "/" << hitB << " hits, " << countA << "/"
                                  << countB << " in all";
            }
        }
        physics().SetRayShortcuts(true);
        return differences;
    }

    static bool Same(const RaycastHit& a, const RaycastHit& b) {
        return a.point == b.point && a.normal == b.normal && a.distance == b.distance && a.collider == b.collider;
    }
    static bool Same(const engine::RayPoint& a, const RaycastHit& b) {
        return a.point == b.point && a.normal == b.normal && a.distance == b.distance && a.collider == b.collider.Get();
    }

    int terrain() const { return LayerMask::GetMask(engine.layers, {"Terrain"}); }
    int ground() const { return LayerMask::GetMask(engine.layers, {"Terrain", "KillZone"}); }
};

TEST_F(RayShortcutTest, HitsAreBulletsOwnOnEveryPlacementOfTheMesh) {
    struct Case {
        const char* name;
        glm::vec3 position, euler, scale;
    };
    const Case cases[] = {
        {"in place", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"moved and turned", {1.5f, -0.5f, 2.0f}, {10, 30, 5}, {1, 1, 1}},
        {"on its side", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {1.2f, 1.0f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MeshCollider& bowl = MeshObject("bowl", GameBowl(), c.position, Layer("Terrain"));
        bowl.transform().SetEulerAngles(c.euler);
        bowl.transform().SetLocalScale(c.scale);
        physics().SyncTransforms();
        EXPECT_EQ(CompareWays(Rays(*bowl.mesh(), bowl.transform().localToWorldMatrix()), {terrain()}), 0);
        engine.scene.DestroyImmediate(bowl.gameObject());
    }
}

TEST_F(RayShortcutTest, HitsAreBulletsOwnAmongOtherCollidersAndOnOtherMeshes) {
    engine::MeshCollider& bowl = MeshObject("bowl", GameBowl(), {0, 0, 0}, Layer("Terrain"));
    // Kill zones over and under the surface, one lying on the flat centre.
    Box("wall", {0, 3, 11.7f}, {6, 2, 1}, Layer("KillZone"));
    Box("patch", {5.6f, 0.9f, -3.2f}, {2.4f, 0.6f, 1.6f}, Layer("KillZone")).isTrigger = true;
    Box("centre", {0, -0.05f, 0}, {1, 0.1f, 1}, Layer("KillZone"));
    // A wall turned as the arena's are, whose box reaches far over the rim, and a ball beside it.
    Box("turned", {8.2731f, 3.993f, 8.2731f}, {10.2926f, 4, 1}, Layer("KillZone")).transform().SetEulerAngles({0, 45, 0});
    Sphere("ball", {9.5f, 2.5f, 3.5f}, 1.2f, Layer("KillZone"));
    MeshObject("crate", engine::MeshBuilder::Box({2, 2, 2}), {-4, 1, 4}, Layer("Terrain"));
    physics().SyncTransforms();
    EXPECT_EQ(CompareWays(Rays(*bowl.mesh(), glm::mat4(1.0f)), {terrain(), ground(), LayerMask::kEverything}), 0);
}

TEST_F(RayShortcutTest, AColliderJoiningTheOnlyMeshsLayerIsHitAtTheNextRay) {
    MeshObject("bowl", GameBowl(), {0, 0, 0}, Layer("Terrain"));
    engine::BoxCollider& box = Box("box", {0, 1, 0}, {1, 1, 1});
    physics().SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 3, 0}, {0, -1, 0}, 5, hit, terrain()));
    EXPECT_EQ(hit.collider->name(), "bowl");
    box.gameObject().SetLayer(Layer("Terrain"));
    ASSERT_TRUE(physics().Raycast({0, 3, 0}, {0, -1, 0}, 5, hit, terrain()));
    EXPECT_EQ(hit.collider->name(), "box");
    box.gameObject().SetLayer(0);
    ASSERT_TRUE(physics().Raycast({0, 3, 0}, {0, -1, 0}, 5, hit, terrain()));
    EXPECT_EQ(hit.collider->name(), "bowl");
}

TEST_F(RayShortcutTest, EqualTrianglesShareOneTreeThatOutlivesItsColliders) {
    MeshObject("a", GameBowl(), {0, 0, 0}, Layer("Terrain"));
    MeshObject("b", GameBowl(), {30, 0, 0}, Layer("Terrain"));
    EXPECT_EQ(physics().cachedTreeCount(), 1u);
    engine.scene.DestroyAll();
    // A new arena with the same triangles: the tree is still there, and hits where it should.
    MeshObject("c", GameBowl(), {0, 0, 0}, Layer("Terrain"));
    EXPECT_EQ(physics().cachedTreeCount(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 3, 0}, {0, -1, 0}, 5, hit, terrain()));
    EXPECT_EQ(hit.collider->name(), "c");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-6f);
    // Trees nobody uses are kept up to a bound.
    for (int i = 1; i <= 8; ++i) {
        engine::MeshCollider& m = MeshObject("m", engine::MeshBuilder::Ring(0, static_cast<float>(i), 8), {0, -5, 0});
        engine.scene.DestroyImmediate(m.gameObject());
    }
    MeshObject("last", engine::MeshBuilder::Ring(0, 20, 8), {0, -5, 0});
    EXPECT_EQ(physics().cachedTreeCount(), 2u + engine::PhysicsWorld::kUnusedTreesKept);
}

}  // namespace

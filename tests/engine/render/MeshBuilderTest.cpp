// Procedural meshes: valid, facing outward, with the expected bounds; the bowl's surface lies on
// the arena profile so that ground rays land where the profile says; bad arguments give nothing.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "engine/physics/PhysicsFixture.h"

using engine::BowlProfile;
using engine::Mesh;
namespace MeshBuilder = engine::MeshBuilder;

namespace {

// Checks generated meshes first as plain data and then as surfaces that rays hit. FaceNormal and
// Centroid look up triangle t through the index list without a range check, so t must stay below
// triangleCount. The cross product is left unnormalised: its direction shows the winding and a
// zero length marks a degenerate triangle. The bowl is checked in a chain, with the profile
// compared to known numbers, the vertices to the profile, and ray hits to the profile within a
// tolerance for the flat triangles.
glm::vec3 FaceNormal(const Mesh& m, size_t t) {
    const glm::vec3& a = m.positions[m.indices[3 * t]];
    const glm::vec3& b = m.positions[m.indices[3 * t + 1]];
    const glm::vec3& c = m.positions[m.indices[3 * t + 2]];
    return glm::cross(b - a, c - a);
}

// For a closed shape around the origin this point also serves as the outward direction, which a
// face normal can be compared with.
glm::vec3 Centroid(const Mesh& m, size_t t) {
    return (m.positions[m.indices[3 * t]] + m.positions[m.indices[3 * t + 1]] + m.positions[m.indices[3 * t + 2]]) /
           3.0f;
}

TEST(MeshBuilderTest, EveryShapeIsValidFacesOutwardAndHasItsBounds) {
    struct Case {
        const char* name;
        Mesh mesh;
        glm::vec3 min, max;
        bool convexAroundOrigin;  // closed: every face looks away from the origin
    };
    // The round shapes use segment counts that are multiples of four, so vertices fall on both
    // axes and the bounds reach the full radius within the tight tolerance.
    const Case cases[] = {
        {"box", MeshBuilder::Box({2, 4, 6}), {-1, -2, -3}, {1, 2, 3}, true},
        {"cylinder", MeshBuilder::Cylinder(1, 2, 24), {-1, -1, -1}, {1, 1, 1}, true},
        {"sphere", MeshBuilder::Sphere(2, 12, 24), {-2, -2, -2}, {2, 2, 2}, true},
        {"ring", MeshBuilder::Ring(1, 3, 32), {-3, 0, -3}, {3, 0, 3}, false},
        {"disc", MeshBuilder::Ring(0, 3, 32), {-3, 0, -3}, {3, 0, 3}, false},
        {"bowl", MeshBuilder::Bowl({}, 10, 64, 24), {-10, 0, -10}, {10, 2.5f, 10}, false},
        {"cone", MeshBuilder::Lathe({{1, 0}, {0, 1}}, 16), {-1, 0, -1}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = c.mesh;
        // An empty string means valid. This and the size checks are fatal because the loops below
        // index positions and normals without checking.
        ASSERT_EQ(m.Validate(), "");
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m.bounds.min[i], c.min[i], 1e-5f);
            EXPECT_NEAR(m.bounds.max[i], c.max[i], 1e-5f);
        }
        for (size_t t = 0; t < static_cast<size_t>(m.triangleCount()); ++t) {
            glm::vec3 face = FaceNormal(m, t);
            ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t;
            // The sum is not divided by three, since only the sign of the dot product matters:
            // winding and stored normals must agree on which side is the front.
            glm::vec3 smooth = m.normals[m.indices[3 * t]] + m.normals[m.indices[3 * t + 1]] + m.normals[m.indices[3 * t + 2]];
            ASSERT_GT(glm::dot(face, smooth), 0.0f) << "triangle " << t << " faces against its normals";
            if (c.convexAroundOrigin) {
                ASSERT_GT(glm::dot(face, Centroid(m, t)), 0.0f) << "triangle " << t;
            }
        }
        for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f);
    }
}

TEST(MeshBuilderTest, FlatShapesFaceUp) {
    for (const Mesh& m : {MeshBuilder::Ring(1, 3, 8), MeshBuilder::Bowl({}, 10, 8, 4)}) {
        // Mesh colliders are hit only from the front, so a triangle wound the other way would let
        // ground rays through.
        for (size_t t = 0; t < static_cast<size_t>(m.triangleCount()); ++t) EXPECT_GT(FaceNormal(m, t).y, 0.0f);
    }
}

TEST(MeshBuilderTest, BadArgumentsGiveAnEmptyMesh) {
    // Among the reasons are a radius of zero, too few segments or rings, an inner radius beyond
    // the outer, a negative radius, and an outline with a single or repeated point.
    const Mesh cases[] = {
        MeshBuilder::Bowl({}, 0, 64, 24),
        MeshBuilder::Bowl({}, 10, 2, 24),
        MeshBuilder::Bowl({}, 10, 64, 0),
        MeshBuilder::Bowl({5, 5, 2.5f}, 10),  // no slope length
        MeshBuilder::Ring(3, 1, 16),
        MeshBuilder::Ring(-1, 1, 16),
        MeshBuilder::Box({1, 0, 1}),
        MeshBuilder::Cylinder(0, 1, 16),
        MeshBuilder::Sphere(1, 1, 16),
        MeshBuilder::Lathe({{1, 0}}, 16),
        MeshBuilder::Lathe({{1, 0}, {1, 0}}, 16),
        MeshBuilder::Lathe({{-1, 0}, {1, 1}}, 16),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(cases[i].empty()) << "case " << i;
        // Looked at separately from empty(), so that vertices left over from a build given up
        // halfway also fail the test.
        EXPECT_TRUE(cases[i].positions.empty()) << "case " << i;
    }
}

TEST(MeshBuilderTest, LatheKeepsHardEdgesAndSmoothsGentleTurns) {
    // The cylinder's rims are 90 degree turns: caps straight up or down, sides level.
    Mesh cylinder = MeshBuilder::Cylinder(1, 2, 16);
    for (const glm::vec3& n : cylinder.normals) {
        // A normal averaged across the rim would have a y of about 0.71 and be neither vertical
        // nor level.
        bool vertical = std::abs(std::abs(n.y) - 1.0f) < 1e-5f;
        bool level = std::abs(n.y) < 1e-5f;
        EXPECT_TRUE(vertical || level) << n.x << " " << n.y << " " << n.z;
    }
    // A slight bend: both sides of the joint share one normal.
    Mesh bent = MeshBuilder::Lathe({{1, 0}, {1.1f, 0.5f}, {1.15f, 1}}, 16);
    std::vector<glm::vec3> atJoint;
    for (size_t i = 0; i < bent.positions.size(); ++i)
        if (std::abs(bent.positions[i].y - 0.5f) < 1e-6f && std::abs(bent.positions[i].z) < 1e-6f &&
            bent.positions[i].x > 0)
            atJoint.push_back(bent.normals[i]);
    // Two rows meet there (one per segment), each with its seam vertex doubled.
    ASSERT_EQ(atJoint.size(), 4u);
    for (const glm::vec3& n : atJoint) EXPECT_NEAR(glm::distance(n, atJoint[0]), 0.0f, 1e-6f);
}

TEST(BowlProfileTest, HeightFollowsTheCubicProfile) {
    struct Case {
        BowlProfile profile;
        float distance, height;
    };
    // The height is the full height times the cube of the way up the slope. For {3, 12, 4} at 6
    // that is 4 * (3 / 9)^3 = 4 / 27; up to the slope's start it is zero.
    const Case cases[] = {
        {{}, 0, 0},
        {{}, 5, 2.5f * 0.125f},
        {{}, 10, 2.5f},
        {{}, 12, 2.5f * 1.728f},  // not clamped beyond the slope end
        {{3, 12, 4}, 2.9f, 0},
        {{3, 12, 4}, 3, 0},
        {{3, 12, 4}, 6, 4.0f / 27.0f},
        {{3, 12, 4}, 12, 4},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.profile.HeightAt(c.distance), c.height, 1e-5f) << c.distance;
}

// Ground rays against the bowl as a mesh collider: where the profile puts the surface.
class BowlSurfaceTest : public physics_test::PhysicsFixture {};

TEST_F(BowlSurfaceTest, RaysLandOnTheProfile) {
    // Between vertices the flat triangles cut under the curve; steeper bowls stray further.
    struct Case {
        BowlProfile profile;
        float outerRadius;
        std::vector<float> distances;
        float tolerance;  // on the slope; the flat centre is exact
    };
    const Case cases[] = {
        {{}, 10, {0, 0.3f, 2.7f, 5, 7.77f, 9.9f}, 0.012f},
        {{3, 12, 4}, 13, {0.5f, 2.99f, 3.01f, 6, 11, 12.5f}, 0.03f},
    };
    // A segment spans about 0.098 radians, so apart from 0 these angles fall between the mesh's
    // spokes, where the facets stray from the curve.
    const float angles[] = {0.0f, 0.31f, 1.1f, 2.5f, 4.4f};
    int terrain = engine::LayerMask::GetMask(engine.layers, {"Terrain"});
    for (const Case& c : cases) {
        engine.scene.DestroyAll();
        Mesh bowl = MeshBuilder::Bowl(c.profile, c.outerRadius, 64, 24);
        // With every vertex on the profile, what the rays find off it later comes from the flat
        // triangles between them. This has to come before the mesh is moved into the collider.
        for (const glm::vec3& p : bowl.positions)
            ASSERT_NEAR(p.y, c.profile.HeightAt(std::hypot(p.x, p.z)), 1e-5f);
        MeshObject("bowl", std::move(bowl), {0, 0, 0}, Layer("Terrain"));
        for (float d : c.distances) {
            for (float a : angles) {
                SCOPED_TRACE(testing::Message() << "distance " << d << " angle " << a);
                glm::vec3 at{d * std::cos(a), 0, d * std::sin(a)};
                float expected = c.profile.HeightAt(d);
                engine::RaycastHit hit;
                // Starting 3 above the expected height with a length of 5, the ray finds the
                // surface only if it lies no more than 2 too low.
                ASSERT_TRUE(physics().Raycast(at + glm::vec3(0, expected + 3, 0), {0, -1, 0}, 5, hit, terrain));
                EXPECT_NEAR(hit.point.y, expected, d <= c.profile.slopeStart ? 1e-4f : c.tolerance);
                float slope = c.profile.SlopeAt(d);
                // The profile rises along the radius, so its upward normal leans back toward the
                // centre by the slope. A dot product of 0.995 allows the facet to be off by about
                // 5.7 degrees.
                glm::vec3 up = glm::normalize(glm::vec3(-slope * std::cos(a), 1, -slope * std::sin(a)));
                EXPECT_GT(glm::dot(hit.normal, up), 0.995f);
            }
        }
    }
}

}  // namespace

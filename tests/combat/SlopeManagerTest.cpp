// The ground ray (its window, the layer precedence of kill zones), the bowl profile, the aim guide
// dots and the kill-zone pulse.
#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "combat/DashGuide.h"
#include "combat/KillzoneFeedBack.h"
#include "engine/render/MeshRenderer.h"
#include "support/DrawingRenderer.h"
#include "support/SpinnerWorld.h"

namespace {

using Zolva::SlopeManager;

// Checks how the arena's ground is found in two ways: by a ray cast along an up vector, and by a
// cubic height profile worked out from a point's distance to the centre. Simple terrain, ramps and
// kill zones are built in code, while one test instantiates the real arena and compares its
// collider with its profile. The dash guide's dots are placed over the same flat arena. The
// renderer a test installs decides whether dots and pulse colours change at all.
class SlopeManagerTest : public testing_support::SpinnerWorld {
protected:
    // Three dots, each over an anchor on the flat arena, each dot high above its anchor.
    Zolva::DashGuide& MakeGuide() {
        engine::GameObject& guideObject = Make("Guide");
        auto& guide = guideObject.AddComponent<Zolva::DashGuide>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& dot = Make("Dot", &guideObject);
            // The dot starts at x = 0 while its anchor is at x = 1, so its position alone tells a
            // dot that was placed from one left alone.
            dot.transform().SetPosition({0.0f, 5.0f, static_cast<float>(i)});
            engine::GameObject& anchor = Make("Anchor", &guideObject);
            anchor.transform().SetPosition({1.0f, 1.0f, 2.0f * static_cast<float>(i)});
            // The two lists are parallel: dot i is placed from anchor i, so both must be filled in
            // the same order.
            guide.visuals.emplace_back(dot.transform());
            guide.targetPos.emplace_back(anchor.transform());
        }
        return guide;
    }
};

struct RayCase {
    const char* name;
    float height;  // of the queried point above flat terrain at y = 0
    bool hits;
};

class SlopeManagerRay : public SlopeManagerTest, public testing::WithParamInterface<RayCase> {};

// The ray starts 3 units above the point along up and ends 2 below it. A point at height 1.9 has
// the ground 1.9 below it and finds it; at 2.1 the ray ends too early. A point sunk to -2.9 still
// finds the ground above it, and at -3.1 the ray starts beneath the ground.
TEST_P(SlopeManagerRay, FindsGroundFromThreeAboveToTwoBelow) {
    SlopeManager& surface = MakeFlatArena();
    const RayCase& c = GetParam();
    glm::vec3 point{1.0f, c.height, 2.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    EXPECT_EQ(surface.IsTerrainHitByRaycast(point, up), c.hits);
    if (c.hits) {
        EXPECT_NEAR(glm::distance(surface.GetSlopePosByRaycast(point, up), glm::vec3(1, 0, 2)), 0.0f, 1e-4f);
    } else {
        // A miss hands back the query point unchanged, hence the exact comparison. A point lying
        // on the ground gives the same answer, so the position alone does not tell a hit from a
        // miss.
        EXPECT_EQ(surface.GetSlopePosByRaycast(point, up), point);
        EXPECT_TRUE(engine.log.Contains("Did not Hit"));
    }
    // Holds for hits and misses alike: flat ground has the normal +y, and a miss falls back to the
    // up vector passed in.
    EXPECT_NEAR(glm::distance(surface.GetSlopeUpByRaycast(point, up), up), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, SlopeManagerRay,
                         testing::Values(RayCase{"OnTheSurface", 0.0f, true}, RayCase{"Above", 1.9f, true},
                                         RayCase{"TooHigh", 2.1f, false}, RayCase{"Below", -2.9f, true},
                                         RayCase{"TooLow", -3.1f, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SlopeManagerTest, TiltedTerrainGivesItsNormal) {
    engine::GameObject& ramp = Make("Ramp");
    ramp.SetLayer(SlopeManager::kTerrainLayer);
    // At 30 degrees the ramp's up vector has a y of about 0.87, so a query that merely echoed the
    // up vector it was given would fail.
    ramp.transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    ramp.transform().SetPosition({0.0f, 0.0f, 0.0f});
    ramp.AddComponent<engine::BoxCollider>().size = {20.0f, 0.01f, 20.0f};
    SlopeManager& surface = Make("Arena").AddComponent<SlopeManager>();
    // A ray meets colliders where physics last placed them, so the ramp's transform has to be
    // synced before the query.
    engine.physics.SyncTransforms();
    glm::vec3 n = surface.GetSlopeUpByRaycast({0.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(glm::distance(n, ramp.transform().up()), 0.0f, 1e-4f);
}

// The two queries read the same column differently. The ray comes down from y = 3 and reaches the
// zone before the ground: the ring-out check then reports no terrain, while the position query
// still gives the ground at y = 0 under the zone.
TEST_F(SlopeManagerTest, KillZoneAboveTheTerrainWinsOnlyForTheRingOutCheck) {
    SlopeManager& surface = MakeFlatArena();
    MakeKillZone({5.0f, 0.5f, 0.0f}, {2.0f, 0.2f, 2.0f});
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    EXPECT_FALSE(surface.IsTerrainHitByRaycast({5.0f, 0.0f, 0.0f}, up));
    EXPECT_TRUE(engine.log.Contains("Hit Killzone"));
    EXPECT_NEAR(surface.GetSlopePosByRaycast({5.0f, 0.0f, 0.0f}, up).y, 0.0f, 1e-4f);
    // Next to it the terrain answers.
    EXPECT_TRUE(surface.IsTerrainHitByRaycast({0.0f, 0.0f, 0.0f}, up));
}

TEST_F(SlopeManagerTest, InstanceIsTheLatestCreated) {
    SlopeManager& first = Make("A").AddComponent<SlopeManager>();
    EXPECT_EQ(SlopeManager::Instance.Get(), &first);
    // Adding a manager overwrites the static Instance, so code that goes through it reaches the
    // last one added even while the first still exists.
    SlopeManager& second = Make("B").AddComponent<SlopeManager>();
    EXPECT_EQ(SlopeManager::Instance.Get(), &second);
}

// One row of the profile table: the radius where the slope starts, the radius where it reaches its
// height, that height, and a point with the position expected for it.
struct ProfileCase {
    const char* name;
    float start, end, height;
    glm::vec3 point;
    glm::vec3 expected;
};

class SlopeManagerProfile : public SlopeManagerTest, public testing::WithParamInterface<ProfileCase> {};

// For a point at horizontal distance r, t = (r - start) / (end - start) and the point's y is
// replaced by height * t^3, while x and z stay. Inside the start radius the point keeps its own y.
TEST_P(SlopeManagerProfile, CubicBowl) {
    const ProfileCase& c = GetParam();
    engine::GameObject& o = Make("Arena");
    // The object stays inactive while the profile is set, so the manager first becomes active with
    // these values and not with its defaults.
    o.SetActive(false);
    SlopeManager& surface = o.AddComponent<SlopeManager>();
    surface._slopeStart = c.start;
    surface._slopeEnd = c.end;
    surface._slopeHeight = c.height;
    o.SetActive(true);
    EXPECT_NEAR(glm::distance(surface.GetPosOnSlope(c.point, {0, 1, 0}), c.expected), 0.0f, 1e-4f);
}

// Halfway has r = 6 between 2 and 10, so t = 0.5 and y = 2.5 / 8 = 0.3125. NotClampedBeyond has t
// = 20 / 10 = 2, so y = 2.5 * 8 = 20. In CentreIsZero r equals the start, which already counts as
// slope, so its y of 4 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SlopeManagerProfile,
    testing::Values(ProfileCase{"FlatCentreKeepsHeight", 2, 10, 2.5f, {1, 7, 0}, {1, 7, 0}},
                    ProfileCase{"CentreIsZero", 0, 10, 2.5f, {0, 4, 0}, {0, 0, 0}},
                    ProfileCase{"AtSlopeEnd", 0, 10, 2.5f, {6, 1, 8}, {6, 2.5f, 8}},
                    ProfileCase{"Halfway", 2, 10, 2.5f, {0, 0, 6}, {0, 2.5f / 8.0f, 6}},
                    ProfileCase{"NotClampedBeyond", 0, 10, 2.5f, {20, 0, 0}, {20, 20, 0}},
                    // A profile without length stays flat instead of dividing by zero.
                    ProfileCase{"NoLength", 5, 5, 2.5f, {8, 1, 0}, {8, 1, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SlopeManagerTest, PosFromRatioWalksAlongTheDirection) {
    SlopeManager& surface = Make("Arena").AddComponent<SlopeManager>();
    // Only the direction of the vector counts, not its length of 3: ratio 1 leads to the end of
    // the default profile, 10 out and 2.5 up.
    EXPECT_NEAR(
        glm::distance(surface.ComputePosFromRatio(1.0f, {0, 0, 3}, {0, 1, 0}), glm::vec3(0, 2.5f, 10)), 0.0f,
        1e-4f);
    // A zero vector cannot be normalised; the result must be the exact origin and not NaN.
    EXPECT_EQ(surface.ComputePosFromRatio(1.0f, {0, 0, 0}, {0, 1, 0}), glm::vec3(0.0f));
}

TEST_F(SlopeManagerTest, ArenaBowlColliderFollowsTheProfile) {
    auto* arena = Instantiate("Arena/ArenaBowl");
    ASSERT_NE(arena, nullptr);
    SlopeManager& surface = *arena->GetComponent<SlopeManager>();
    glm::vec3 up{0, 1, 0};
    for (float r : {0.0f, 3.0f, 6.0f, 9.0f}) {
        // Since 0.36 + 0.64 = 1, this sample lies at radius r, but off the axes.
        glm::vec3 expected = surface.GetPosOnSlope({r * 0.6f, 0, r * 0.8f}, up);
        // Querying from half a unit higher makes a miss visible: it would return that raised
        // point, far outside the tolerance of 0.06.
        glm::vec3 hit = surface.GetSlopePosByRaycast(expected + glm::vec3(0, 0.5f, 0), up);
        EXPECT_NEAR(hit.y, expected.y, 0.06f) << "r = " << r;
        EXPECT_TRUE(surface.IsTerrainHitByRaycast(expected, up)) << "r = " << r;
    }
    // A spinner thrown past the rim keeps the rim's height; there the kill zone walls answer.
    glm::vec3 rim = surface.GetPosOnSlope({0, 0, 11.0f}, up);
    EXPECT_FALSE(surface.IsTerrainHitByRaycast({0.0f, rim.y, 11.6f}, up));
    EXPECT_TRUE(engine.log.Contains("Hit Killzone"));
}

TEST_F(SlopeManagerTest, DashGuideDotsLieHalfAUnitAboveTheGround) {
    // Dots are moved only when the renderer draws frames, so the fixture's default renderer has to
    // be replaced first.
    engine.renderer = std::make_unique<testing_support::DrawingRenderer>();
    MakeFlatArena();
    Zolva::DashGuide& guide = MakeGuide();
    // The last anchor is over nothing: its dot stays where it was.
    guide.targetPos[2]->SetPosition({100.0f, 1.0f, 0.0f});
    guide.UpdatePositions({0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(glm::distance(guide.visuals[0]->position(), glm::vec3(1.0f, 0.5f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(guide.visuals[1]->position(), glm::vec3(1.0f, 0.5f, 2.0f)), 0.0f, 1e-4f);
    // Dot 1 faces from the first anchor to the second, along +z, and not towards the third one out
    // at x = 100.
    EXPECT_NEAR(glm::distance(guide.visuals[1]->forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    EXPECT_EQ(guide.visuals[2]->position(), glm::vec3(0.0f, 5.0f, 2.0f));

    guide.visuals.resize(1);
    guide.UpdatePositions({0.0f, 1.0f, 0.0f});
    // The count covers the whole test, so it also shows that the dot without ground under it
    // logged no error; only the guide cut down to one dot did.
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(SlopeManagerTest, DashGuideDotsStayPutInARunThatDrawsNoFrames) {
    MakeFlatArena();
    Zolva::DashGuide& guide = MakeGuide();
    ASSERT_FALSE(engine.renderer->drawsFrames());
    guide.UpdatePositions({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(guide.visuals[0]->position(), glm::vec3(0.0f, 5.0f, 0.0f));
    // The check on the number of dots comes before the one on drawing, so a badly set up guide is
    // reported in a run without frames too.
    guide.visuals.resize(1);
    guide.UpdatePositions({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 1) << "a guide without two dots is still reported";
}

TEST_F(SlopeManagerTest, KillZonePulseReflectsAtTheEnds) {
    auto& pulse = Make("Zone").AddComponent<Zolva::killzoneFeedBack>();
    pulse.baseColor = {1.0f, 0.0f, 0.0f, 1.0f};
    pulse.variationSpeed = 1.0f;
    glm::vec4 c = pulse.Step(0.5f);
    EXPECT_FLOAT_EQ(pulse.variation, 0.5f);
    // Value 0.85, saturation 0.85 of pure red.
    EXPECT_NEAR(c.r, 0.85f, 1e-5f);
    // With saturation s and value v, the weaker channels of pure red become v * (1 - s), here 0.85
    // * 0.15 = 0.1275.
    EXPECT_NEAR(c.g, 0.85f * 0.15f, 1e-5f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    pulse.variationSpeed = 1.0f;
    pulse.Step(0.75f);  // 1.25 reflects to 0.75 and turns round
    EXPECT_FLOAT_EQ(pulse.variation, 0.75f);
    EXPECT_FLOAT_EQ(pulse.variationDir, -1.0f);
    // Turning round also picks a new speed, so only its range of 0.5 to 2 can be checked.
    EXPECT_GE(pulse.variationSpeed, 0.5f);
    EXPECT_LE(pulse.variationSpeed, 2.0f);
    // A new base colour is followed at the next step.
    pulse.baseColor = {0.0f, 0.0f, 1.0f, 1.0f};
    // A step of zero time leaves the variation at 0.75, so the change of colour comes from the new
    // base colour alone.
    c = pulse.Step(0.0f);
    EXPECT_GT(c.b, 0.5f);
    EXPECT_LT(c.r, 0.5f);
}

// The pulse goes on in a run that draws no frames (its speeds come from the game's random
// numbers), but no colour is worked out or shown until frames are drawn.
TEST_F(SlopeManagerTest, KillZonePulseGoesOnUnseenUntilFramesAreDrawn) {
    engine::GameObject& zone = Make("Zone");
    auto& renderer = zone.AddComponent<engine::MeshRenderer>();
    renderer.material().SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    auto& pulse = zone.AddComponent<Zolva::killzoneFeedBack>();
    Frames(10);
    // The variation moves while the material keeps its exact colour, which shows that the pulse
    // and its display are separate steps.
    EXPECT_NE(pulse.variation, 0.0f);
    EXPECT_EQ(renderer.material().color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    engine.renderer = std::make_unique<testing_support::DrawingRenderer>();
    Frames(1);
    EXPECT_NE(renderer.material().color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace

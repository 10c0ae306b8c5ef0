// The movement model: slope pull, steering, drag with its dead zone, the speed cap, the surface move.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "spinner/PartBehaviours.h"
#include "spinner/SpinnerPhysic.h"

namespace {

using Zolva::SpinnerPhysic;

// The movement model is run here without a scene: a test sets velocity, accelerations and a
// surface normal, makes one update and compares the vectors with values worked out by hand. Most
// tests load the tip's values first, because those replace the model's own initial ones.
// ApplyForces consumes the accelerations as it adds them to the velocity, so what a test wants to
// see in them has to be read before that call.
constexpr float kFrame = 1.0f / 60.0f;
// A normal pointing straight up gives no slope pull, which leaves drag, steering and the cap to be
// seen alone.
const glm::vec3 kFlat{0.0f, 1.0f, 0.0f};

// The tip's defaults are the ones in force in play.
SpinnerPhysic TipTuned() {
    // On its own the model starts with a slope acceleration of 22, and the tip brings it to 12, so
    // the numbers below need this step.
    SpinnerPhysic p;
    Zolva::SBase tip;
    p.GetMoveStatsFromTip(tip);
    return p;
}

struct SpeedCase {
    const char* name;
    float speed;     // along +x, on flat ground, no input
    float expected;  // speed after one 1/60 s update
};

class SpinnerPhysicSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpinnerPhysicSpeed, DragAndCapOnFlatGround) {
    SpinnerPhysic p = TipTuned();
    p.v3CurrentSpeed = {GetParam().speed, 0.0f, 0.0f};
    p.ApplyForces(kFlat, 1.0f, kFrame, kFrame);
    EXPECT_NEAR(glm::length(p.v3CurrentSpeed), GetParam().expected, 1e-3f);
    // The update keeps the speed it started from, before drag and cap, which the contact code can
    // use later.
    EXPECT_NEAR(p.v3LastSpeed.x, GetParam().speed, 1e-6f);
}

// The rows also fix the order, drag before cap. With the cap first, 150 would become 50 and then
// lose 12, ending at 38 instead of 50.
INSTANTIATE_TEST_SUITE_P(
    Table, SpinnerPhysicSpeed,
    ::testing::Values(SpeedCase{"AtRest", 0.0f, 0.0f},
                      // 0.3 x 10^2 = 30: still inside the dead zone.
                      SpeedCase{"DeadZoneEdge", 10.0f, 10.0f},
                      // (120 - 30) / 60 = 1.5 removed.
                      SpeedCase{"Twenty", 20.0f, 18.5f},
                      // F = 750, R = 720 / 60 = 12.
                      SpeedCase{"Dash50", 50.0f, 38.0f},
                      // Drag limited to half the speed (R would be 29970 / 60), then the cap of 50.
                      SpeedCase{"Huge", 300.0f, 50.0f},
                      // Half of 150 is 75, capped to 50.
                      SpeedCase{"Dash150", 150.0f, 50.0f}),
    [](const auto& info) { return info.param.name; });

TEST(SpinnerPhysicTest, LimitMagnitudeCutsAtTheCapAndKeepsShorterVectors) {
    glm::vec3 over{0.0f, 0.0f, 80.0f};
    // The vector is changed in place and also returned, so both the result and the argument are
    // checked.
    EXPECT_FLOAT_EQ(glm::length(SpinnerPhysic::LimitMagnitude(over, 50.0f)), 50.0f);
    EXPECT_FLOAT_EQ(over.z, 50.0f);
    // The length is exactly 50, the limit itself, and must come through unchanged.
    glm::vec3 equal{30.0f, 0.0f, 40.0f};
    SpinnerPhysic::LimitMagnitude(equal, 50.0f);
    EXPECT_NEAR(glm::length(equal), 50.0f, 1e-5f);
    glm::vec3 under{3.0f, 0.0f, 4.0f};
    EXPECT_EQ(SpinnerPhysic::LimitMagnitude(under, 50.0f), glm::vec3(3.0f, 0.0f, 4.0f));
    glm::vec3 zero{0.0f};
    // Scaling a zero vector to a length would divide by zero, so this checks that it stays zero.
    EXPECT_EQ(SpinnerPhysic::LimitMagnitude(zero, 0.0f), glm::vec3(0.0f));
}

struct SteerCase {
    const char* name;
    glm::vec3 velocity;
    glm::vec3 steer;  // before the cap of maxMovementSpeed (10)
    glm::vec3 expected;
};

class SpinnerPhysicSteer : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SpinnerPhysicSteer, SteeringIsCappedAndStrongerAgainstTheMotion) {
    SpinnerPhysic p = TipTuned();
    p.v3CurrentSpeed = GetParam().velocity;
    p.v3AccelMovement = GetParam().steer;
    // Called directly because ApplyForces would clear the steering before it could be read.
    p._ComputeMovementSpeed();
    EXPECT_NEAR(glm::distance(p.v3AccelMovement, GetParam().expected), 0.0f, 1e-4f);
}

// The cap comes before the factor: against the motion, -30 is first cut to -10 and then doubled to
// -20. At a right angle, along the motion or from rest the factor is 1, so -12 from rest is simply
// cut to -10.
INSTANTIATE_TEST_SUITE_P(Table, SpinnerPhysicSteer,
                         ::testing::Values(SteerCase{"Opposite", {5, 0, 0}, {-2, 0, 0}, {-4, 0, 0}},
                                           SteerCase{"OppositeCapped", {5, 0, 0}, {-30, 0, 0}, {-20, 0, 0}},
                                           SteerCase{"RightAngle", {5, 0, 0}, {0, 0, 3}, {0, 0, 3}},
                                           SteerCase{"Along", {5, 0, 0}, {3, 0, 0}, {3, 0, 0}},
                                           SteerCase{"FromRest", {0, 0, 0}, {0, 0, -12}, {0, 0, -10}}),
                         [](const auto& info) { return info.param.name; });

TEST(SpinnerPhysicTest, SlopePullIsZeroOnFlatGroundAndPointsDownATilt) {
    SpinnerPhysic p = TipTuned();
    p.ApplyForces(kFlat, 1.0f, kFrame, kFrame);
    EXPECT_EQ(p.v3CurrentSpeed, glm::vec3(0.0f));

    // A surface rising towards +x (normal leaning to -x): the pull points to -x, its y part is >= 0.
    glm::vec3 n = glm::normalize(glm::vec3(-0.6f, 0.8f, 0.0f));
    p.ApplyForces(n, 1.0f, kFrame, kFrame);
    // The pull follows the normal's horizontal lean: -0.6 x 12 / 60 = -0.12. The y part is what
    // the normal lacks to 1, so (1 - 0.8) x 12 / 60 = 0.04.
    EXPECT_NEAR(p.v3CurrentSpeed.x, -0.6f * 12.0f * kFrame, 1e-5f);
    EXPECT_NEAR(p.v3CurrentSpeed.y, 0.2f * 12.0f * kFrame, 1e-5f);
    EXPECT_EQ(p.v3AccelSlope, glm::vec3(0.0f));

    SpinnerPhysic doubled = TipTuned();
    doubled.ApplyForces(n, 2.0f, kFrame, kFrame);
    // The second argument scales the pull, so 2 gives -0.24 in x. These speeds are far inside the
    // dead zone, so drag does not disturb the ratio.
    EXPECT_NEAR(doubled.v3CurrentSpeed.x, 2.0f * p.v3CurrentSpeed.x, 1e-5f);
}

TEST(SpinnerPhysicTest, AccelerationsAreSummedOnceThenCleared) {
    SpinnerPhysic p = TipTuned();
    p.v3AccelAdditionnal = {0.0f, 0.0f, 2.0f};
    p.v3AccelMovement = {1.0f, 0.0f, 0.0f};
    p.ApplyForces(kFlat, 1.0f, kFrame, kFrame);
    // The two accelerations are added whole, without the frame time, unlike the slope pull.
    EXPECT_EQ(p.v3CurrentSpeed, glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(p.v3AccelAdditionnal, glm::vec3(0.0f));
    EXPECT_EQ(p.v3AccelMovement, glm::vec3(0.0f));
    p.ApplyForces(kFlat, 1.0f, kFrame, kFrame);
    // Nothing is added twice, and at a speed of about 2.2 drag removes nothing, so the velocity
    // stays the same.
    EXPECT_EQ(p.v3CurrentSpeed, glm::vec3(1.0f, 0.0f, 2.0f));
}

TEST(SpinnerPhysicTest, VerticalVelocityNeverMovesTheSpinner) {
    SpinnerPhysic p;
    p.v3CurrentSpeed = {0.0f, 40.0f, 0.0f};
    EXPECT_EQ(p.MoveAlongSurface({1.0f, 2.0f, 3.0f}, kFlat, 0.5f), glm::vec3(1.0f, 2.0f, 3.0f));
    p.v3CurrentSpeed = {2.0f, 40.0f, -4.0f};
    // Half a second of (2, -4) moves x from 1 to 2 and z from 3 to 1, while the upward 40 leaves
    // the height at 2.
    EXPECT_EQ(p.MoveAlongSurface({1.0f, 2.0f, 3.0f}, kFlat, 0.5f), glm::vec3(2.0f, 2.0f, 1.0f));
}

TEST(SpinnerPhysicTest, TipMoveStatsReplaceTheOwnInitialValues) {
    SpinnerPhysic p;
    // Read before the tip is applied, so that the change to 12 below proves the replacement.
    EXPECT_FLOAT_EQ(p.maxSlopeAcc, 22.0f);
    Zolva::SBase tip;
    // Values that differ from the tip's defaults show that the tip's current fields are read, not
    // fixed constants.
    tip.maxSpeed = 40.0f;
    tip.dragStart = 12.0f;
    p.GetMoveStatsFromTip(tip);
    EXPECT_FLOAT_EQ(p.maxSlopeAcc, 12.0f);
    EXPECT_FLOAT_EQ(p.maxSlopeSpeed, 10.0f);
    EXPECT_FLOAT_EQ(p.maxSpeed, 40.0f);
    EXPECT_FLOAT_EQ(p.dragStart, 12.0f);
}

}  // namespace

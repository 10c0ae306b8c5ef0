// Contacts between spinners (push-back by stats and state), kill zones and ring-outs, the defeat
// flight along its curve.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/SpinnerWorld.h"

namespace {

using Zolva::Spinner;

// Contacts are tested at two levels: Impact called directly, where the resulting speed can be
// worked out by hand, and whole frames, where the physics step has to find the contact itself. The
// defeat tests go on from there, through a kill zone, a missing floor or a direct _OnDefeat, to
// the flight along the curve and its end event. Spinners are set up first and switched to physical
// mode last, so that no motion starts before the values and listeners are in place.
class SpinnerContactTest : public testing_support::SpinnerWorld {
protected:
    // Two spinners with totals attack 1 / defense 1, a unit apart along x, in physical mode.
    std::pair<Spinner*, Spinner*> Pair(float gap = 0.9f) {
        // The floor comes first, since a physical spinner with no terrain below it is defeated.
        MakeFlatArena();
        Spinner& a = SpawnSpinner("Spinners/SpinnerNeutral_T0", {0, 0, 0});
        Spinner& b = SpawnSpinner("Spinners/SpinnerNeutral_T0", {gap, 0, 0});
        for (Spinner* s : {&a, &b}) {
            // Replaces the totals of the prefab's parts, so the plain push becomes 1 / 1 x 10 + 2
            // = 12.
            s->sStats->attack = 1.0f;
            s->sStats->defense = 1.0f;
            s->spinnerPhysic.v3CurrentSpeed = glm::vec3(0.0f);
            s->SetDisplayMode(false);
        }
        return {&a, &b};
    }
};

struct PushCase {
    const char* name;
    bool aCharging;
    float aAttack;
    float aDefense;
    float expectA;  // speed of a, thrown towards -x
    float expectB;  // speed of b, thrown towards +x
};

// Adds the table rows to the contact fixture, so the push cases start from the same even pair.
class SpinnerPushBack : public SpinnerContactTest, public testing::WithParamInterface<PushCase> {};

TEST_P(SpinnerPushBack, EachSpinnerComputesItsOwnPush) {
    const PushCase& c = GetParam();
    auto [a, b] = Pair();
    a->sStats->attack = c.aAttack;
    a->sStats->defense = c.aDefense;
    if (c.aCharging) a->state = Spinner::State::Charging;
    // Impact changes the speed of the spinner it is called on and leaves the other alone, so a
    // contact needs both calls.
    a->Impact(*b);
    b->Impact(*a);
    EXPECT_NEAR(a->spinnerPhysic.v3CurrentSpeed.x, -c.expectA, 1e-4f);
    EXPECT_NEAR(b->spinnerPhysic.v3CurrentSpeed.x, c.expectB, 1e-4f);
    EXPECT_FLOAT_EQ(a->spinnerPhysic.v3CurrentSpeed.z, 0.0f);
}

// A push is the other's attack divided by the spinner's own defense, times 10, plus 2. Charging
// triples what the charging spinner itself receives, 3 x 12 = 36, while the one it hits stays at
// 12.
INSTANTIATE_TEST_SUITE_P(Table, SpinnerPushBack,
                         testing::Values(PushCase{"Equal", false, 1, 1, 12, 12},
                                         PushCase{"ChargingOneGetsTriple", true, 1, 1, 36, 12},
                                         // a: 1 / 2 x 10 + 2; b: 3 / 1 x 10 + 2.
                                         PushCase{"StrongerAttacker", false, 3, 2, 7, 32}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SpinnerContactTest, RelativeSpeedAddsTheOthersShareOfTheSpeeds) {
    auto [a, b] = Pair();
    Spinner::relativeSpeedFlag = [] { return true; };
    // The speeds are 0 and 6. For a the other's share is 6 / 6 = 1, which gives 12 + 1 = 13; for b
    // it is 0 / 6, so b stays at 12.
    a->spinnerPhysic.v3LastSpeed = glm::vec3(0.0f);
    b->spinnerPhysic.v3LastSpeed = glm::vec3(-6.0f, 0.0f, 0.0f);
    a->Impact(*b);
    b->Impact(*a);
    EXPECT_NEAR(glm::length(a->spinnerPhysic.v3CurrentSpeed), 13.0f, 1e-4f);
    EXPECT_NEAR(glm::length(b->spinnerPhysic.v3CurrentSpeed), 12.0f, 1e-4f);

    // Both at rest: no term, no division by zero.
    a->spinnerPhysic.v3LastSpeed = b->spinnerPhysic.v3LastSpeed = glm::vec3(0.0f);
    // The result is 12 although a already moved at 13, so an impact sets the speed and does not
    // add to it.
    a->Impact(*b);
    EXPECT_NEAR(glm::length(a->spinnerPhysic.v3CurrentSpeed), 12.0f, 1e-4f);
}

TEST_F(SpinnerContactTest, ZeroDefenseKeepsOnlyTheBaseForce) {
    auto [a, b] = Pair();
    // The part divided by defense is dropped instead of growing without limit, which leaves the
    // base force of 2.
    a->sStats->defense = 0.0f;
    a->Impact(*b);
    EXPECT_NEAR(glm::length(a->spinnerPhysic.v3CurrentSpeed), 2.0f, 1e-5f);
    EXPECT_GE(engine.log.CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(SpinnerContactTest, TouchingSpinnersThrowEachOtherApartInThePhysicsStep) {
    auto [a, b] = Pair();
    Frames(2);
    // The last speed is the one held before the step applied its forces, so it still shows the
    // full push, while the current speed may already have lost some to drag.
    EXPECT_NEAR(a->spinnerPhysic.v3LastSpeed.x, -12.0f, 1e-3f);
    EXPECT_NEAR(b->spinnerPhysic.v3LastSpeed.x, 12.0f, 1e-3f);
    EXPECT_LT(a->transform().position().x, 0.0f);
    EXPECT_GT(b->transform().position().x, 0.9f);
    // Each impact leaves its spark effect between the two.
    int sparks = 0;
    for (engine::Transform* root : engine.scene.roots())
        if (root->gameObject().name() == "SparkExplosion") ++sparks;
    // Both spinners handle the contact on their own side, so one touch leaves two effects.
    EXPECT_EQ(sparks, 2);
}

TEST_F(SpinnerContactTest, VisualOnlySpinnersIgnoreContacts) {
    auto [a, b] = Pair();
    a->SetDisplayMode(true);
    b->SetDisplayMode(true);
    Frames(3);
    EXPECT_EQ(a->spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
    EXPECT_EQ(a->transform().position(), glm::vec3(0.0f));
}

TEST_F(SpinnerContactTest, KillZoneContactDefeatsOnce) {
    // Five units apart and at rest, the two cannot touch, which leaves the kill zone as the sole
    // contact.
    auto [a, b] = Pair(5.0f);
    int deaths = 0;
    // Named apart: clang 14 cannot capture a structured binding.
    Spinner* first = a;
    a->onDeath.AddListener([&](Spinner& s) {
        EXPECT_EQ(&s, first);
        ++deaths;
    });
    // Beside the ground ray, so only the contact can defeat.
    MakeKillZone({0.45f, 0.7f, 0.0f}, {0.2f, 0.2f, 0.2f}, true);
    Frames(5);
    EXPECT_EQ(a->state, Spinner::State::Defeat);
    EXPECT_EQ(b->state, Spinner::State::Normal);
    EXPECT_EQ(deaths, 1);
    // Defeated spinners ignore later contacts and defeats.
    b->transform().SetPosition({0.5f, 0.0f, 0.0f});
    a->_OnDefeat();
    Frames(5);
    EXPECT_EQ(deaths, 1);
    // Neither message of the ground check appears, so the defeat came through the contact.
    EXPECT_FALSE(engine.log.Contains("Did not Hit"));
    EXPECT_FALSE(engine.log.Contains("Hit Killzone"));
}

TEST_F(SpinnerContactTest, RingOutDefeatsOnTheFirstFrameWithoutTerrainAndLogsOnce) {
    MakeFlatArena(5.0f);
    Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T0", {4.0f, 0, 0});
    s.spinnerPhysic.v3CurrentSpeed = {60.0f, 0.0f, 0.0f};
    int deaths = 0;
    s.onDeath.AddListener([&](Spinner&) { ++deaths; });
    // Motion begins here, after the listener is attached, so a defeat in the first frames is still
    // counted.
    s.SetDisplayMode(false);
    Frames(3);
    EXPECT_EQ(s.state, Spinner::State::Defeat);
    // There is still no terrain below during these frames, so a check that kept running would
    // repeat the defeat or its log line.
    Frames(30);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(engine.log.Count("Did not Hit"), 1);
}

TEST_F(SpinnerContactTest, DefeatCurveControlPointSide) {
    auto [a, b] = Pair();
    engine::GameObject& end = Make("Scrap");
    end.transform().SetPosition({-6.0f, 0.0f, 10.0f});
    a->bEndTr = end.transform();
    a->_OnDefeat();
    // x exactly 0 curves towards negative x.
    EXPECT_EQ(a->_bPoint, glm::vec3(-15.0f, 15.0f, 0.0f));
    // A positive x sends the curve to the positive side, and the control point's z is 0.7 of the
    // starting z, here 2.8.
    b->transform().SetPosition({2.0f, 0.0f, 4.0f});
    b->_OnDefeat();
    EXPECT_EQ(b->_bPoint, glm::vec3(15.0f, 15.0f, 0.7f * 4.0f));
    EXPECT_EQ(b->_bStart, glm::vec3(2.0f, 0.0f, 4.0f));
}

TEST_F(SpinnerContactTest, DefeatFlightMidpointAndSingleEndEvent) {
    glm::vec3 start{2.0f, 0.0f, 4.0f}, control{15.0f, 15.0f, 2.8f}, end{-6.0f, 0.0f, 10.0f};
    glm::vec3 mid = Spinner::BezierPoint(start, control, end, 0.5f);
    // At the middle of a quadratic curve the weights are 0.25, 0.5 and 0.25. With heights 0, 15
    // and 0 that gives 7.5.
    EXPECT_NEAR(glm::distance(mid, 0.25f * start + 0.5f * control + 0.25f * end), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(mid.y, 7.5f);
    // Parameters outside 0 to 1 are held at the ends, so a late frame cannot carry the spinner
    // past its target.
    EXPECT_EQ(Spinner::BezierPoint(start, control, end, 3.0f), end);
    EXPECT_EQ(Spinner::BezierPoint(start, control, end, -1.0f), start);

    MakeFlatArena();
    Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T0", start);
    engine::GameObject& scrap = Make("Scrap");
    scrap.transform().SetPosition(end);
    s.bEndTr = scrap.transform();
    s.SetDisplayMode(false);
    int arrivals = 0;
    s.onFollowBezierCurveEnd.AddListener([&](Spinner&) { ++arrivals; });
    s._OnDefeat();
    // The flight lasts 120 frames, or two seconds: 60 reach the middle, 58 more stop just short of
    // the end, and 4 more pass it.
    Frames(60);
    EXPECT_NEAR(s.transform().position().y, 7.5f, 0.2f);
    Frames(58);
    EXPECT_EQ(arrivals, 0);
    Frames(4);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(glm::distance(s.transform().position(), end), 0.0f, 1e-4f);
    // As long as a whole flight, so a curve that started again would arrive a second time.
    Frames(120);
    EXPECT_EQ(arrivals, 1);
}

}  // namespace

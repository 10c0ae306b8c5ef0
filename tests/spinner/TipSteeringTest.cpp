// The steering tip: each held frame adds the steering acceleration towards the joystick, capped
// by the tip's maxMovementSpeed, only for a normal spinner in play; the release ends the feedback.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "spinner/TipWorld.h"

namespace {

using Zolva::Spinner;
using Zolva::TipSteering;

// Feeds the steering tip hold events, directly or through a scripted touch, and follows them from
// v3AccelMovement into v3CurrentSpeed. Holds pile up in the acceleration, and the next frame turns
// the sum into speed and uses it up. The cap applies to that speed and not to the sum. Tests that
// call OnClickHeld themselves have to aim the joystick first.
class TipSteeringTest : public testing_support::TipWorld {};

TEST_F(TipSteeringTest, HeldFramesAddTheCappedAcceleration) {
    struct Case {
        const char* name;
        int holds;        // hold events before the next frame
        float accel;      // |v3AccelMovement| they leave
        float speedNext;  // speed after the next frame, from rest
    };
    // The steering tip's maxMovementSpeed is 12: each hold adds 12 x 5 x 1/60 = 1.
    const Case cases[] = {
        {"one held frame", 1, 1.0f, 1.0f},
        {"five held frames", 5, 5.0f, 5.0f},
        {"twenty: capped at 12", 20, 20.0f, 12.0f},
    };
    Spinner& player = SpawnPlayer("Parts/Tips/Steer");
    TipSteering& tip = TipOf<TipSteering>(player);
    // Fatal, because the numbers in the table are worked out from a limit of 12.
    ASSERT_FLOAT_EQ(player.spinnerPhysic.maxMovementSpeed, 12.0f);
    // The joystick offset (30, 40) is 50 long, which gives (0.6, 0.8) with screen y as world z.
    const glm::vec3 aim(0.6f, 0.0f, 0.8f);
    AimJoystick({30.0f, 40.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from rest; speed left by the case before would add to the result and
        // reach the cap early.
        player.spinnerPhysic.v3CurrentSpeed = glm::vec3(0.0f);
        for (int i = 0; i < c.holds; ++i) tip.OnClickHeld();
        EXPECT_NEAR(glm::distance(player.spinnerPhysic.v3AccelMovement, aim * c.accel), 0.0f, 1e-4f);
        // The frame adds the whole sum to the speed: 5 becomes 5, while 20 is cut to 12. It also
        // empties the sum, so the next case counts from zero.
        Frames(1);
        EXPECT_NEAR(glm::distance(player.spinnerPhysic.v3CurrentSpeed, aim * c.speedNext), 0.0f, 1e-4f);
    }
}

TEST_F(TipSteeringTest, SteersOnlyANormalSpinnerInPlay) {
    struct Case {
        const char* name;
        Zolva::Game::States game;
        Spinner::State state;
        bool steers;
    };
    const Case cases[] = {
        {"playing, normal", Zolva::Game::States::Playing, Spinner::State::Normal, true},
        {"charging", Zolva::Game::States::Playing, Spinner::State::Charging, false},
        {"defeated", Zolva::Game::States::Playing, Spinner::State::Defeat, false},
        {"home", Zolva::Game::States::Home, Spinner::State::Normal, false},
    };
    Spinner& player = SpawnPlayer("Parts/Tips/Steer");
    TipSteering& tip = TipOf<TipSteering>(player);
    AimJoystick({0.0f, 100.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->SetState(c.game);
        player.state = c.state;
        // No frame runs between the cases, so the acceleration left by the first would otherwise
        // make the later ones look as if they steered.
        player.spinnerPhysic.v3AccelMovement = glm::vec3(0.0f);
        tip.OnClickHeld();
        EXPECT_EQ(glm::length(player.spinnerPhysic.v3AccelMovement) > 0.0f, c.steers);
    }
}

TEST_F(TipSteeringTest, ScriptedHoldSteersThePlayerAndTheReleaseEndsTheFeedback) {
    Spinner& player = SpawnPlayer("Parts/Tips/Steer");
    Spinner& enemy = SpawnEnemy("Parts/Tips/Steer", {5.0f, 0.0f, 5.0f});
    script().Press({500, 800});
    // 100 pixels to the left of the press, so the steering direction is world -x.
    script().Move({400, 800});
    script().Hold(0.1f);
    // Four frames fall within the 0.1 s hold, which is six frames long, so the finger is still
    // down at the check.
    Frames(4);
    EXPECT_TRUE(player._moveFeedbackOn);
    // Script steps queue up, so the release waits for the hold to end; the loop below runs until
    // both are done.
    script().Release();
    while (!script().IsIdle()) Frames(1);
    Frames(1);
    glm::vec3 v = player.spinnerPhysic.v3CurrentSpeed;
    // Each held frame adds 1, so a speed above 3 takes more than three of them.
    EXPECT_GT(glm::length(v), 3.0f);
    EXPECT_NEAR(glm::dot(glm::normalize(v), glm::vec3(-1.0f, 0.0f, 0.0f)), 1.0f, 1e-5f);
    EXPECT_FALSE(player._moveFeedbackOn);
    EXPECT_EQ(enemy.spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
}

}  // namespace

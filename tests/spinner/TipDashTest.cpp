// The dash tip: charge growth over the hold, the release's power and direction, a longer charge
// always dashing faster whatever the drag, the states and game states that accept a press, and a
// scripted touch on the player's spinner end to end.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "spinner/TipWorld.h"

namespace {

using Zolva::Spinner;
using Zolva::TipDash;

class TipDashTest : public testing_support::TipWorld {
protected:
    // The value of the last "power: " line.
    float LoggedPower() const {
        float value = -1.0f;
        for (const engine::LogLine& line : engine.log.Captured())
            if (line.text.rfind("power: ", 0) == 0) value = std::stof(line.text.substr(7));
        return value;
    }
};

struct HoldCase {
    const char* name;
    bool press;         // false: a release without a charge started
    int heldFrames;     // at 60 frames a second
    float powerCharge;  // before the release
    float power;
};

class TipDashHold : public TipDashTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(TipDashHold, PowerGrowsFromStartToMaxOverTheChargeTime) {
    const HoldCase& c = GetParam();
    Spinner& player = SpawnPlayer();
    TipDash& tip = TipOf<TipDash>(player);
    if (c.press) tip.OnClick();
    Frames(c.heldFrames);
    EXPECT_NEAR(tip.powerCharge, c.powerCharge, 1e-5f);
    // A full deflection: 10 units / s per unit of power.
    AimJoystick({0.0f, 200.0f});
    tip.OnClickReleased();
    EXPECT_EQ(player.state, Spinner::State::Normal);
    EXPECT_NEAR(LoggedPower(), c.power, 1e-4f);
    EXPECT_NEAR(player.spinnerPhysic.v3CurrentSpeed.z, 10.0f * c.power, 1e-4f);
    EXPECT_FLOAT_EQ(player.spinnerPhysic.v3CurrentSpeed.x, 0.0f);
    EXPECT_EQ(tip.powerCharge, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, TipDashHold,
                         testing::Values(HoldCase{"HalfTheChargeTime", true, 90, 0.5f, 3.0f},
                                         HoldCase{"LongPastFull", true, 600, 1.0f, 5.0f},
                                         HoldCase{"ReleaseWithoutCharge", false, 30, 0.0f, 1.0f}),
                         [](const auto& info) { return info.param.name; });

// The drag counts up to the joystick's radius (200 pixels of the reference screen): past it only
// the charge makes the dash faster, and the speed cap still bounds a full one.
TEST_F(TipDashTest, ALongerChargeAlwaysDashesFaster) {
    struct Case {
        float dragPixels;
        float fullChargeSpeed;  // right after the release
    };
    const int holds[] = {6, 60, 120, 180};  // frames, up to the full 3 s charge
    for (Case c : {Case{20.0f, 5.0f}, Case{300.0f, 50.0f}}) {
        SCOPED_TRACE(testing::Message() << c.dragPixels << " px");
        Spinner& player = SpawnPlayer();
        TipDash& tip = TipOf<TipDash>(player);
        float released = 0.0f;
        float moving = 0.0f;
        for (int frames : holds) {
            SCOPED_TRACE(testing::Message() << frames << " frames");
            player.transform().SetPosition(glm::vec3(0.0f));
            player.spinnerPhysic.v3CurrentSpeed = glm::vec3(0.0f);
            tip.OnClick();
            Frames(frames);
            AimJoystick({c.dragPixels, 0.0f});
            tip.OnClickReleased();
            float speed = glm::length(player.spinnerPhysic.v3CurrentSpeed);
            EXPECT_GT(speed, released);
            released = speed;
            Frames(1);
            float after = glm::length(player.spinnerPhysic.v3CurrentSpeed);
            EXPECT_GT(after, moving);
            EXPECT_LE(after, player.spinnerPhysic.maxSpeed);
            moving = after;
        }
        EXPECT_NEAR(released, c.fullChargeSpeed, 1e-3f);
        engine.scene.Destroy(player.gameObject());
        Frames(1);
    }
}

// The joystick's radius follows the screen: on a screen half the reference size a drag of half
// the pixels is a full deflection.
TEST_F(TipDashTest, AFullDeflectionIsTheSameThumbMovementOnAnyScreen) {
    engine.platform.SetScreenSize(624, 1344);
    Spinner& player = SpawnPlayer();
    TipDash& tip = TipOf<TipDash>(player);
    tip.OnClick();
    AimJoystick({0.0f, 100.0f});
    tip.OnClickReleased();
    EXPECT_NEAR(player.spinnerPhysic.v3CurrentSpeed.z, 10.0f, 1e-4f);
}

TEST_F(TipDashTest, APressChargesOnlyANormalSpinnerInPlay) {
    struct Case {
        const char* name;
        Zolva::Game::States game;
        Spinner::State state;
        bool starts;  // a charge starts from zero
    };
    const Case cases[] = {
        {"playing, normal", Zolva::Game::States::Playing, Spinner::State::Normal, true},
        {"home", Zolva::Game::States::Home, Spinner::State::Normal, false},
        {"charging already", Zolva::Game::States::Playing, Spinner::State::Charging, false},
        {"defeated", Zolva::Game::States::Playing, Spinner::State::Defeat, false},
    };
    Spinner& player = SpawnPlayer();
    TipDash& tip = TipOf<TipDash>(player);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->SetState(c.game);
        player.state = c.state;
        tip.powerCharge = 0.25f;
        tip.OnClick();
        EXPECT_EQ(player.state, c.starts ? Spinner::State::Charging : c.state);
        EXPECT_EQ(tip.powerCharge, c.starts ? 0.0f : 0.25f);
    }
}

TEST_F(TipDashTest, ReleaseOutsidePlayDoesNotDash) {
    Spinner& player = SpawnPlayer();
    TipDash& tip = TipOf<TipDash>(player);
    tip.OnClick();
    Frames(30);
    AimJoystick({0.0f, 200.0f});
    for (auto [gameState, state] : {std::pair{Zolva::Game::States::Home, Spinner::State::Charging},
                                    std::pair{Zolva::Game::States::Playing, Spinner::State::Defeat}}) {
        game->SetState(gameState);
        player.state = state;
        tip.OnClickReleased();
        EXPECT_EQ(player.state, state);
        EXPECT_EQ(player.spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
        EXPECT_FALSE(engine.log.Contains("power: "));
    }
}

TEST_F(TipDashTest, ScriptedTouchChargesAndDashesThePlayerAlongTheJoystick) {
    Spinner& player = SpawnPlayer();
    Spinner& enemy = SpawnEnemy("", {5.0f, 0.0f, 5.0f});
    enemy.spinnerPhysic.v3CurrentSpeed = glm::vec3(0.0f);
    script().Press({500, 800});
    // A 0.3 deflection right and up (screen up is world +z): slow enough for the drag to leave
    // the dash as it was released.
    script().Move({536.0f, 848.0f});
    script().Hold(1.5f);
    script().Release();
    Frames(30);
    EXPECT_EQ(player.state, Spinner::State::Charging);
    EXPECT_TRUE(player._targetGuide->gameObject().activeSelf());
    while (!script().IsIdle()) Frames(1);
    Frames(1);

    EXPECT_EQ(player.state, Spinner::State::Normal);
    EXPECT_FALSE(player._targetGuide->gameObject().activeSelf());
    float power = LoggedPower();
    // 1.5 s of holding, give or take the frames of the press and the release.
    EXPECT_NEAR(power, 3.0f, 0.05f);
    glm::vec3 v = player.spinnerPhysic.v3CurrentSpeed;
    EXPECT_NEAR(glm::length(v), 3.0f * power, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(v), glm::vec3(0.6f, 0.0f, 0.8f)), 1.0f, 1e-5f);
    EXPECT_EQ(engine.log.Count("power: "), 1);
    // Only the player's tip listens to touches.
    EXPECT_EQ(enemy.state, Spinner::State::Normal);
    EXPECT_EQ(enemy.spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
}

}  // namespace

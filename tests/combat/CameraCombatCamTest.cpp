// CombatCam: the takedown shot of the last enemy or of the defeated player, its placement, the
// return to the regular view, and the slow motion of the end period, which ends when the
// result is reported.
#include <gmock/gmock.h>

#include <cmath>

#include "combat/CameraFixture.h"
#include "combat/Combat.h"
#include "framework/Game.h"
#include "framework/GameManager.h"

namespace camera_test {
namespace {

using State = Zolva::CombatCam::CombatCamState;
using Zolva::StateCombat;

class CameraCombatCamTest : public CameraFixture {
protected:
    CameraCombatCamTest() {
        combat = &Dormant<Zolva::Combat>("Combat");
        combatCam->_combatManager = combat;
        cam->SetCam(Zolva::GameMode::Combat);
        playerTarget->SetPosition({0.0f, 0.0f, 0.0f});
        enemy = &Make("LastEnemy").transform();
        enemy->SetPosition({0.0f, 0.0f, 4.0f});
    }

    // Frames of 1/60 s of real time.
    void RealSeconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    Zolva::Combat* combat = nullptr;
    engine::Transform* enemy = nullptr;
};

#define EXPECT_VEC_NEAR(actual, expected, tolerance) \
    EXPECT_LE(glm::length((actual) - (expected)), (tolerance))

TEST_F(CameraCombatCamTest, TakedownPlacementBehindThePlayer) {
    struct Case {
        glm::vec3 p, e, v, expected;
    };
    const Case cases[] = {
        // Straight ahead, standing still: 3.8 behind, raised by 2 / 4.
        {{0, 0, 0}, {0, 0, 4}, {0, 0, 0}, {0.0f, 0.5f, -3.8f}},
        // Moving sideways: the view point leads the player by V * 2 / 4.
        {{0, 0, 0}, {0, 0, 4}, {2, 0, 0}, {0.927607f, 0.485071f, -3.710428f}},
        {{1, 0.5f, 2}, {4, 0.5f, 6}, {0, 0, 5}, {-2.096151f, 1.054700f, -0.064101f}},
    };
    for (const Case& c : cases)
        EXPECT_VEC_NEAR(Zolva::CombatCam::TakedownPosition(c.p, c.e, c.v), c.expected, 1e-4f);
    // An enemy on the player itself still gives a usable place.
    glm::vec3 same = Zolva::CombatCam::TakedownPosition({1, 0, 1}, {1, 0, 1}, {3, 0, 0});
    EXPECT_TRUE(std::isfinite(same.x) && std::isfinite(same.y) && std::isfinite(same.z));
}

TEST_F(CameraCombatCamTest, AWinShowsTheLastEnemyTakenDownUntilTheReset) {
    combatCam->OnPlayerWin(enemy);
    EXPECT_TRUE(engine.log.Contains("combatCam: last enemy defeated"));
    EXPECT_EQ(combatCam->state, State::Takedown);
    EXPECT_EQ(takedown->priority, 10);
    EXPECT_EQ(cam->virtualCam_Combat->priority, 0);
    EXPECT_EQ(takedown->lookAt.Get(), enemy);
    EXPECT_VEC_NEAR(takedown->transform().position(), glm::vec3(0.0f, 0.5f, -3.8f), 1e-4f);
    EXPECT_EQ(Live(), takedown);

    combatCam->ResetCam();
    EXPECT_EQ(takedown->priority, 0);
    EXPECT_EQ(cam->virtualCam_Combat->lookAt.Get(), playerTarget);
    EXPECT_EQ(cam->virtualCam_Combat->priority, 0) << "until the next SetCam";
    EXPECT_EQ(combatCam->state, State::Takedown) << "the reset keeps the shot's state";
}

TEST_F(CameraCombatCamTest, ADefeatLooksAtThePlayer) {
    combatCam->OnPlayerDefeat();
    EXPECT_TRUE(engine.log.Contains("combatCam: player defeated"));
    EXPECT_EQ(combatCam->state, State::PlayerDefeat);
    EXPECT_EQ(takedown->lookAt.Get(), playerTarget);
    EXPECT_EQ(Live(), takedown);
}

TEST_F(CameraCombatCamTest, AWinWithoutAnEnemyKeepsTheCombatView) {
    combatCam->OnPlayerWin(nullptr);
    EXPECT_EQ(combatCam->state, State::Takedown);
    EXPECT_EQ(cam->virtualCam_Combat->priority, 10);
    EXPECT_EQ(takedown->priority, 0);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Warning), 1);
}

TEST_F(CameraCombatCamTest, TheEndPeriodSlowsTheGameOverHalfASecondOfRealTime) {
    combatCam->OnPlayerWin(enemy);
    combat->state = StateCombat::EndPeriod;
    RealSeconds(0.25f);
    EXPECT_NEAR(engine.time.timeScale, 0.55f, 0.02f);
    RealSeconds(0.25f);
    EXPECT_NEAR(engine.time.timeScale, 0.1f, 1e-4f);
    RealSeconds(1.0f);
    EXPECT_NEAR(engine.time.timeScale, 0.1f, 1e-4f);
}

TEST_F(CameraCombatCamTest, ReportingTheResultEndsTheSlowMotion) {
    combatCam->OnPlayerDefeat();
    combat->state = StateCombat::EndPeriod;
    RealSeconds(2.0f);
    // The combat controller reports the result: normal time, the regular view.
    engine.time.timeScale = 1.0f;
    combatCam->ResetCam();
    RealSeconds(1.0f);
    EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f) << "the controller stays in its end period";
    EXPECT_FLOAT_EQ(combatCam->timeScaleTransitionTimer, 0.0f);

    combat->state = StateCombat::Fight;  // the next fight slows down again at its end
    combatCam->OnPlayerWin(enemy);
    combat->state = StateCombat::EndPeriod;
    RealSeconds(0.5f);
    EXPECT_NEAR(engine.time.timeScale, 0.1f, 1e-4f);
}

TEST_F(CameraCombatCamTest, LeavingTheFightDuringTheEndPeriodEndsTheSlowMotion) {
    auto& game = Dormant<Zolva::Game>("Game");
    auto& manager = Dormant<Zolva::GameManager>("GameManager");
    game.gManager = &manager;
    manager.cManager = combat;
    Zolva::ZolvaBehaviour::GAME = &game;
    manager.state = Zolva::SubState::Combat;
    combatCam->OnPlayerWin(enemy);
    combat->state = StateCombat::EndPeriod;
    RealSeconds(0.25f);
    ASSERT_LT(engine.time.timeScale, 0.9f);
    // The back button: the garage comes back and the controller restores normal time, but stays
    // in its end period without reporting a result.
    manager.state = Zolva::SubState::Garage;
    engine.time.timeScale = 1.0f;
    RealSeconds(1.0f);
    EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f);
}

TEST_F(CameraCombatCamTest, NothingSlowsOutsideTheEndPeriod) {
    combat->state = StateCombat::Fight;
    RealSeconds(0.5f);
    combatCam->OnPlayerWin(enemy);
    combat->state = StateCombat::PlayerWin;
    RealSeconds(0.5f);
    EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f);
}

}  // namespace
}  // namespace camera_test

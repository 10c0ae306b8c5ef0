// One level of the real game played headless from the scene file with scripted input: the level
// opens, the first tap does not start the fight and the second does, the player dashes at the
// enemy until the fight is decided, and the result comes back Home with the map rebuilt.
#include <gmock/gmock.h>

#include "framework/MainSceneFixture.h"

using Zolva::StateCombat;
using States = Zolva::Game::States;

namespace {

class CombatLevelTest : public testing_support::MainSceneFixture {
protected:
    static constexpr glm::vec2 kCentre{624.0f, 1000.0f};

    engine::ScriptedInput& script() { return engine.input.scripted; }

    // Frames until the queued input has played.
    void PlayScript(int limit = 600) {
        for (int i = 0; i < limit && !script().IsIdle(); ++i) Frames(1);
    }

    // A short dash towards `target`: screen right is world +x, screen up world +z, and an
    // uncharged dash goes at 10 units / s for a full drag of 200 pixels, so the drag scales with
    // the distance.
    void DashAt(const glm::vec3& target) {
        glm::vec3 from = playerSpinner().transform().position();
        glm::vec2 d(target.x - from.x, target.z - from.z);
        float distance = glm::length(d);
        if (distance > 0.0f) d /= distance;
        script().Press(kCentre);
        script().Move(kCentre + d * glm::clamp(distance * 1.5f, 4.0f, 10.0f) * 20.0f);
        script().Release();
        script().Wait(1.0f);
        PlayScript();
    }

    // The first enemy still standing, or nullptr.
    Zolva::Spinner* StandingEnemy() const {
        for (Zolva::Spinner* e : Enemies())
            if (e->state != Zolva::Spinner::State::Defeat) return e;
        return nullptr;
    }
};

TEST_F(CombatLevelTest, PlaysTheFirstLevelToItsResultAndReturnsHome) {
    Load();
    ASSERT_EQ(game().state(), States::Home);
    const engine::Ref<Zolva::Map> firstMap = game().map();
    Zolva::JoyStick& stick = *combat()._jstick;

    // The play button's work, done directly: the tap in the same frame opens the level only.
    game().SetState(States::Playing);
    EXPECT_EQ(combat().state, StateCombat::WaitForInput);
    ASSERT_EQ(Enemies().size(), 1u);
    script().Tap(kCentre);
    Frames(1);
    EXPECT_EQ(combat().state, StateCombat::WaitForInput) << "the touch that opened the level";
    EXPECT_FALSE(stick.isShown);
    Frames(1);

    script().Press(kCentre);
    Frames(1);
    EXPECT_EQ(combat().state, StateCombat::Fight) << "the next touch starts the fight";
    EXPECT_TRUE(stick.isShown);
    EXPECT_TRUE(Zolva::ZolvaBehaviour::PLAYER->aimForward)
        << "the camera aims ahead while the finger is held";
    script().Release();
    Frames(1);
    EXPECT_FALSE(stick.isShown);
    EXPECT_FALSE(Zolva::ZolvaBehaviour::PLAYER->aimForward);

    // Dash at the enemy until someone is down (a minute of game time at most).
    for (int attempt = 0; attempt < 40 && combat().state == StateCombat::Fight; ++attempt) {
        Zolva::Spinner* enemy = StandingEnemy();
        if (!enemy) break;
        DashAt(enemy->transform().position());
        EXPECT_TRUE(combat().state == StateCombat::Fight || combat().state == StateCombat::EndPeriod)
            << static_cast<int>(combat().state);
    }
    ASSERT_EQ(combat().state, StateCombat::EndPeriod) << "the fight is decided";
    bool won = !combat()._haslost;
    EXPECT_EQ(combat().lastBoardPlace, won ? 1 : 2);
    EXPECT_EQ(combat().lastBoardStamps, won ? 1 : 0);

    Frames(130);
    EXPECT_EQ(game().state(), States::Home);
    EXPECT_EQ(level(), won ? 2 : 1);
    EXPECT_EQ(firstMap, nullptr) << "the arena was rebuilt";
    EXPECT_EQ(map().name(), won ? "Map1" : "Map0");
    EXPECT_TRUE(Enemies().empty());
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

TEST_F(CombatLevelTest, ThePlayButtonsTouchDoesNotStartTheFight) {
    Load();
    script().Click("MainCanvas/MenuHome/ButtonPlay");
    PlayScript();
    ASSERT_EQ(game().state(), States::Playing);
    EXPECT_EQ(combat().state, StateCombat::WaitForInput);
    script().Tap(kCentre);
    PlayScript();
    EXPECT_EQ(combat().state, StateCombat::Fight);
}

}  // namespace

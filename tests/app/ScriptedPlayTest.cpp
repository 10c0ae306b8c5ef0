// Scripted input on the game's real scene, as --script plays it: the play button's touch opens the
// fight without starting it, the next touch starts it and shows the joystick until the finger
// lifts. Also the bot's levels through the same runner: the stored level and the map follow the
// results.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/WinRate.h"
#include "combat/Combat.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "input/JoyStick.h"
#include "support/Consent.h"

namespace {

using States = Zolva::Game::States;
using Zolva::StateCombat;

std::string ContentDir() {
    return (std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content").string();
}

class ScriptedPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.engine.log.SetStderrEnabled(false);
        testing_support::AnswerConsent(game.engine.prefs());
        ASSERT_TRUE(game.Load(1));
        game.engine.RunFrames(1);
        game.engine.log.StartCapture();
    }

    // Plays one script line to its end (a click takes two frames, a press or release one).
    void Step(const std::string& line) {
        ASSERT_TRUE(game.engine.input.scripted.LoadScript(line, "test")) << line;
        for (int frame = 0; frame < 120 && !game.engine.input.scripted.IsIdle(); ++frame)
            game.engine.RunFrames(1);
        ASSERT_TRUE(game.engine.input.scripted.IsIdle()) << line;
    }

    Zolva::Game& Game() const { return *Zolva::ZolvaBehaviour::GAME; }
    Zolva::Combat& Combat() const { return *Game().gManager->cManager; }
    Zolva::JoyStick& Stick() const { return *Combat()._jstick; }
    float StickAlpha() const { return Stick().mainCG->alpha(); }

    app::HeadlessGame game{ContentDir(), 1};
};

TEST_F(ScriptedPlayTest, PlayThenTheNextTouchStartsTheFightAndShowsTheJoystick) {
    ASSERT_EQ(Game().state(), States::Home);
    ASSERT_EQ(StickAlpha(), 0.0f);

    // The tap on the play button opens the level; it does not start the fight.
    Step("click MainCanvas/MenuHome/ButtonPlay");
    EXPECT_EQ(Game().state(), States::Playing);
    EXPECT_EQ(Combat().state, StateCombat::WaitForInput);
    EXPECT_FALSE(Stick().isShown);
    EXPECT_EQ(StickAlpha(), 0.0f);

    // The next touch starts it and shows the joystick while the finger is down.
    Step("press 624 1000");
    EXPECT_EQ(Combat().state, StateCombat::Fight);
    EXPECT_TRUE(Stick().isShown);
    EXPECT_EQ(StickAlpha(), Zolva::JoyStick::kShownAlpha);

    Step("move 700 1100");
    EXPECT_TRUE(Stick().isShown);

    Step("release");
    EXPECT_EQ(Combat().state, StateCombat::Fight);
    EXPECT_FALSE(Stick().isShown);
    EXPECT_EQ(StickAlpha(), 0.0f);

    // Another touch during the fight shows it again.
    Step("tap 624 1000");
    EXPECT_FALSE(Stick().isShown);
    EXPECT_EQ(Combat().state, StateCombat::Fight);
}

TEST_F(ScriptedPlayTest, AClickOnAButtonThatIsNotShownDoesNothing) {
    // The in-game menu's back button is hidden at home: the click is skipped with an error.
    Step("click MainCanvas/MenuGame/ButtonBack");
    EXPECT_EQ(Game().state(), States::Home);
    EXPECT_EQ(game.engine.log.Count(
                  "click \"MainCanvas/MenuGame/ButtonBack\" (script line 1) failed: no UI element"),
              1);
}

TEST_F(ScriptedPlayTest, TheBackButtonLeavesTheFightWithoutAResult) {
    Step("click MainCanvas/MenuHome/ButtonPlay");
    Step("tap 624 1000");
    ASSERT_EQ(Combat().state, StateCombat::Fight);
    Step("click MainCanvas/MenuGame/ButtonBack");
    EXPECT_EQ(Game().state(), States::Home);
    ASSERT_EQ(game.runner.results().size(), 1u);
    EXPECT_EQ(game.runner.results()[0].outcome, app::LevelResult::Outcome::Left);
    EXPECT_EQ(app::StoredLevel(), 1);
}

// Level by level: a win stores the next level and a new map; a loss keeps both.
TEST(BotLevels, TheStoredLevelAndTheMapFollowTheResults) {
    app::HeadlessGame game(ContentDir(), 3);
    game.engine.log.SetStderrEnabled(false);
    ASSERT_TRUE(game.Load(1));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(game.PlayLevel()) << "level " << i;
    const auto& results = game.runner.results();
    EXPECT_EQ(results[0].level, 1);
    EXPECT_EQ(results[0].map, "Map0");
    EXPECT_EQ(game.bot.directStarts(), 0) << "the bot starts levels with the play button";
    for (size_t i = 1; i < results.size(); ++i) {
        const app::LevelResult& before = results[i - 1];
        bool won = before.outcome == app::LevelResult::Outcome::Win;
        EXPECT_EQ(results[i].level, before.level + (won ? 1 : 0)) << i;
        if (won)
            EXPECT_NE(results[i].map, before.map) << i;
        else
            EXPECT_EQ(results[i].map, before.map) << i;
        EXPECT_GT(results[i].gameSeconds, 0.0);
        EXPECT_LE(results[i].enemiesDown, results[i].enemies);
    }
    EXPECT_EQ(app::StoredLevel(),
              results.back().level + (results.back().outcome == app::LevelResult::Outcome::Win));
}

// The first level is the easy one: the bot wins it in at least nine seeds out of ten.
TEST(BotLevels, WinsTheFirstLevelInNineSeedsOutOfTen) {
    std::vector<app::LevelWinRate> table = app::MeasureWinRates(ContentDir(), 1, 10, 1);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].plays, 10);
    EXPECT_GE(table[0].wins, 9);
}

}  // namespace

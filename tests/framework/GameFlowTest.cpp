// The game state machine on the real scene: start-up into Home and the garage, the transitions
// of a level (Win and Lose falling through to Home in the same call), the level-up reward and its
// draw, the map kept after a loss and changed after a win, and the back button during a fight.
#include <gmock/gmock.h>

#include "framework/MainSceneFixture.h"
#include "engine/ui/Button.h"
#include "framework/MenuGame.h"
#include "framework/MenuHome.h"
#include "framework/MenuLose.h"
#include "framework/MenuWin.h"
#include "merge/MergeChestSpinner.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using Zolva::Game;
using Zolva::StateCombat;
using Zolva::SubState;
using States = Zolva::Game::States;

namespace {

class GameFlowTest : public testing_support::MainSceneFixture {
protected:
    // Call it once, after Load: a second call would add a second listener and record each change
    // twice.
    void RecordStates() {
        game().onStateChange.AddListener([this](States s) { states.push_back(s); });
    }
    // activeInHierarchy also takes in the parents, so a menu under a hidden parent is reported as
    // hidden, and so is a null reference.
    bool Visible(const engine::Ref<Zolva::AMenu>& menu) const {
        return menu != nullptr && menu->gameObject().activeInHierarchy();
    }
    // The order is home, game, lose, win; the expected lists in the tests rely on it.
    std::vector<bool> MenusVisible() const {
        return {Visible(game().menuHome), Visible(game().menuGame), Visible(game().menuLose),
                Visible(game().menuWin)};
    }
    bool HubSawGameStart() const { return Zolva::ZolvaBehaviour::ZOLVAMANAGER->HasGameStarted; }

    std::vector<States> states;
};

TEST_F(GameFlowTest, StartUpEntersHomeWithTheGarageAndOnlyTheHomeMenu) {
    Load();
    // Counted rather than just looked for, so entering the garage twice during start-up would
    // fail.
    EXPECT_EQ(engine.log.Count("GameManager : SetSubState(Garage) previous state was : None"), 1);
    EXPECT_EQ(game().state(), States::Home);
    EXPECT_EQ(gameManager().state, SubState::Garage);
    ASSERT_NE(game().map(), nullptr);
    EXPECT_EQ(map().gameObject().transform().parent(), &game().transform())
        << "the arena is built under Game";
    EXPECT_THAT(MenusVisible(), ElementsAre(true, false, false, false));
}

TEST_F(GameFlowTest, TransitionsOfALevel) {
    struct Case {
        const char* name;
        void (*act)(Game&);
        std::vector<States> events;  // after Playing was entered
        int levelGain;
        bool hubStillInGame;  // OnGameFinished not called
    };
    const Case cases[] = {
        {"win", [](Game& g) { g.Win(); }, {States::Win, States::Home}, 1, false},
        {"lose", [](Game& g) { g.Lose(); }, {States::Lose, States::Home}, 0, false},
        {"win twice",
         [](Game& g) {
             // The first Win ends in Home within the call, so the second comes outside Playing and
             // must add neither an event nor a level.
             g.Win();
             g.Win();
         },
         {States::Win, States::Home},
         1,
         false},
        {"back button", [](Game& g) { g.SetState(States::Home); }, {States::Home}, 0, false},
        {"same state", [](Game& g) { g.SetState(States::Playing); }, {}, 0, true},
    };
    Load();
    RecordStates();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game().SetState(States::Playing);
        EXPECT_EQ(gameManager().state, SubState::Combat);
        EXPECT_EQ(combat().state, StateCombat::WaitForInput);
        EXPECT_THAT(MenusVisible(), ElementsAre(false, true, false, false));
        EXPECT_TRUE(HubSawGameStart());
        // Drops the Playing event that entering the level has just recorded, so what follows holds
        // the effect of the action alone.
        states.clear();
        int before = level();
        c.act(game());
        EXPECT_THAT(states, ElementsAreArray(c.events));
        EXPECT_EQ(level(), before + c.levelGain);
        EXPECT_EQ(HubSawGameStart(), c.hubStillInGame);
        // The same-state case is still in Playing here, so the Home checks do not apply to it; the
        // SetState below then takes it back for the next round.
        if (game().state() == States::Home) {
            EXPECT_EQ(gameManager().state, SubState::Garage);
            EXPECT_THAT(MenusVisible(), ElementsAre(true, false, false, false));
        }
        game().SetState(States::Home);
        Frames(1);
    }
}

TEST_F(GameFlowTest, WinOutsidePlayingChangesNothing) {
    Load();
    RecordStates();
    game().Win();
    // Lose is covered too: from Home, neither call may fire a state change or touch the level.
    game().Lose();
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(level(), Zolva::DataManager::DEFAULT_LEVEL);
}

TEST_F(GameFlowTest, LevelUpRewardFollowsTheNewLevelAndTheDraw) {
    struct Case {
        int levelBefore;
        float draw;
        int rewards;  // -1 none, 0 an object, 1 a bubble
    };
    // The win adds one before the reward is chosen, so {9, 0.0f, 1} tests level 10: a bubble on a
    // low draw, unlike level 4, which hands out an object even on a draw of 1.0.
    const Case cases[] = {
        {1, 0.0f, -1},     // level 2: below the first reward level
        {2, 0.0f, -1},     // level 3
        {3, 1.0f, 0},      // level 4: always, as an object, whatever the draw
        {4, 0.075f, 1},    // level 5: a draw of exactly the chance still gives it
        {4, 0.0751f, -1},  // just above the chance
        {9, 0.0f, 1},
    };
    Load();
    std::vector<bool> rewards;
    game().onLevelUpReward.AddListener([&rewards](bool asBubble) { rewards.push_back(asBubble); });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.levelBefore << " draw " << c.draw);
        data().SetInt(Zolva::DataManager::LEVEL, c.levelBefore);
        float draw = c.draw;
        // The draw is replaced by a fixed number, so the outcome does not hang on chance; the
        // lambda keeps its own copy.
        game().levelUpRewardDraw = [draw] { return draw; };
        rewards.clear();
        game().SetState(States::Playing);
        game().Win();
        EXPECT_EQ(level(), c.levelBefore + 1);
        if (c.rewards < 0) {
            EXPECT_TRUE(rewards.empty());
        } else {
            EXPECT_THAT(rewards, ElementsAre(c.rewards == 1));
            // The last entry is compared, so objects left in the chest by earlier cases do not
            // matter.
            EXPECT_EQ(game().mergeChest->listObjects().back(),
                      (Zolva::ObjectStoredInChest{0, Zolva::MergeFamily::MergeLevelUp, c.rewards == 1}))
                << "the garage chest holds it";
        }
        Frames(1);
    }
}

TEST_F(GameFlowTest, ALossReplaysTheMapAndAWinMovesToTheNextOne) {
    Load();
    auto& loader = *Zolva::ZolvaBehaviour::RESOURCESMANAGER;
    ASSERT_NE(loader.mapLast(), nullptr);
    EXPECT_EQ(loader.mapLast()->name(), "Map0");
    // The reference does not keep the arena alive: it reads as null once the object is destroyed,
    // which the check after the loss uses to tell a rebuilt Map0 from the old one.
    const engine::Ref<Zolva::Map> first = game().map();

    game().SetState(States::Playing);
    game().Lose();
    Frames(1);
    EXPECT_EQ(loader.mapLast()->name(), "Map0");
    EXPECT_EQ(first, nullptr) << "the arena is rebuilt on every return Home";
    EXPECT_EQ(map().name(), "Map0");

    game().SetState(States::Playing);
    game().Win();
    Frames(1);
    EXPECT_EQ(loader.mapLast()->name(), "Map1");
    EXPECT_EQ(map().name(), "Map1");
}

TEST_F(GameFlowTest, BackButtonDuringAFightEndsItWithoutAResult) {
    Load();
    StartFight();
    ASSERT_EQ(combat().state, StateCombat::Fight);
    game().SetState(States::Home);
    EXPECT_EQ(gameManager().state, SubState::Garage);
    // A spinner falling in the garage afterwards reports nothing.
    playerSpinner()._OnDefeat();
    // A long run, so a result reported late by the fallen spinner would have time to change the
    // state or the level.
    Frames(200);
    EXPECT_EQ(game().state(), States::Home);
    EXPECT_EQ(combat().state, StateCombat::None) << "the next entry starts afresh";
    EXPECT_EQ(level(), Zolva::DataManager::DEFAULT_LEVEL);
    EXPECT_FALSE(HubSawGameStart()) << "the analytics game is closed";
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_TRUE(Enemies().empty()) << "the enemies are cleared with the combat mode";
}

// Back while the end-of-fight board shows: the decided result is applied before going home.
TEST_F(GameFlowTest, BackAfterTheFightIsDecidedKeepsTheResult) {
    struct Case {
        const char* name;
        bool playerDown;
        int framesAfter;  // 1: the decided frame itself, 2: the end period
        States result;
        int levelGain;
    };
    const Case cases[] = {
        {"win, end period", false, 2, States::Win, 1},
        {"win, decided frame", false, 1, States::Win, 1},
        {"loss, end period", true, 2, States::Lose, 0},
    };
    Load();
    RecordStates();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFight();
        if (c.playerDown)
            playerSpinner()._OnDefeat();
        else
            DefeatAll(Enemies());
        Frames(c.framesAfter);
        // The result must be settled but not yet applied at this point, or Back would have nothing
        // left to apply and the case would prove nothing.
        ASSERT_TRUE(combat().IsDecided());
        int before = level();
        states.clear();
        // Goes through the button's event, as a player's press would, so the wiring of the in-game
        // menu is tested too. A decided win gives Win then Home and one level; a decided loss
        // gives Lose then Home and none.
        game().menuGame->bBack->onClick.Invoke();
        EXPECT_THAT(states, ElementsAre(c.result, States::Home));
        EXPECT_EQ(level(), before + c.levelGain);
        EXPECT_FALSE(HubSawGameStart());
        EXPECT_EQ(engine.time.timeScale, 1.0f);
        // Runs on well after the return Home, so a second report of the same result would show up
        // as a further change of level.
        Frames(200);
        EXPECT_EQ(level(), before + c.levelGain) << "reported once";
    }
}

// Play, back, Play: the first game is closed as a loss, so the second one is counted too.
TEST_F(GameFlowTest, LeavingAFightByBackClosesItsAnalyticsGame) {
    Load();
    engine::PreferenceStore& prefs = engine.prefs();
    const char* key = Zolva::GameUtils::ZolvaManager::PLAYER_GAME_COUNT;
    // Read first and subtracted at the end, so the test does not depend on the count already
    // stored.
    int before = prefs.GetInt(key, 0);
    game().SetState(States::Playing);
    Frames(1);  // the in-game menu wires its button on its first frame
    game().menuGame->bBack->onClick.Invoke();
    ASSERT_EQ(game().state(), States::Home);
    EXPECT_FALSE(HubSawGameStart());
    Frames(1);
    game().SetState(States::Playing);
    EXPECT_TRUE(HubSawGameStart());
    // One for each entry into Playing; if Back left the first game open, the difference would stay
    // at 1.
    EXPECT_EQ(prefs.GetInt(key, 0) - before, 2);
    EXPECT_EQ(level(), Zolva::DataManager::DEFAULT_LEVEL);
}

TEST_F(GameFlowTest, SubStateSwitchToTheSameStateIsRefused) {
    Load();
    // Start-up itself logs a switch to Garage, so the capture has to be emptied or the last check
    // would find that line.
    engine.log.ClearCapture();
    gameManager().SetSubState(SubState::Garage);
    EXPECT_TRUE(engine.log.Contains("Cant switch to same state"));
    EXPECT_FALSE(engine.log.Contains("GameManager : SetSubState("));
}

TEST_F(GameFlowTest, PausingSetsTheTimeScale) {
    Load();
    gameManager().TogglePause(true);
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    gameManager().TogglePause(false);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

}  // namespace

// The fight controller on the real scene: the difficulty budget and its split over four enemies,
// the touch that opens a level, every entry frozen until the first touch, who wins when both
// sides fall at once, the end period in real time under slow motion, the board's figures, and
// what missing content does (a fight without enemies is called off).
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/MainSceneFixture.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using Zolva::Combat;
using Zolva::EffectOnBudget;
using Zolva::StateCombat;
using States = Zolva::Game::States;

namespace {

// Runs the fight controller inside the loaded main scene. A test usually loads, opens a level
// through the game state, lets a touch start the fight, knocks spinners out directly and steps
// frames until the result brings the game Home. On the way the controller passes from WaitForInput
// through Fight and a short result state to EndPeriod, and the tests follow it by its state, its
// change events, the board figures and the captured log. Frames between the steps matter, because
// touches and defeats are acted on as frames run.
class CombatTest : public testing_support::MainSceneFixture {
protected:
    std::vector<int> EnemyTiers() const {
        std::vector<int> tiers;
        for (Zolva::Spinner* s : Enemies()) tiers.push_back(s->tier);
        return tiers;
    }
    // The current map with `count` tier-0 enemies of its own list.
    void SetEnemyList(int count) {
        map().useEnemyList = true;
        map().enemyList.assign(static_cast<size_t>(count), Zolva::Map::SpinnerBuild{});
    }
    // Each pair holds the new state first and the old one second. Only changes after this call are
    // kept, so its place relative to opening the level decides whether the opening itself is
    // recorded.
    void RecordCombatStates() {
        combat().onStateCombatChange.AddListener([this](StateCombat n, StateCombat o) {
            combatEvents.push_back({n, o});
        });
    }
    std::vector<std::pair<StateCombat, StateCombat>> combatEvents;
};

TEST_F(CombatTest, BudgetIsSplitOverFourEnemiesLargestSharesFirst) {
    struct Case {
        float budget;
        std::vector<int> tiers;
    };
    // The rows fit a share of what is left divided by the enemies still to come, rounded up. For
    // 5.5: 5.5 / 4 gives 2 and leaves 3.5, 3.5 / 3 gives 2 and leaves 1.5, 1.5 / 2 gives 1 and
    // leaves 0.5, and the last gets 1. For 40 the first share of 10 is cut to 8.
    const Case cases[] = {
        {10.0f, {3, 3, 2, 2}}, {7.0f, {2, 2, 2, 1}},  {5.5f, {2, 2, 1, 1}},
        {0.0f, {0, 0, 0, 0}},  {40.0f, {8, 8, 8, 8}},  // each share capped at the highest tier
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        combat().SpawnEnnemiesWithBudget(c.budget);
        EXPECT_THAT(EnemyTiers(), ElementsAreArray(c.tiers));
        // The previous four must be gone before the next budget, or EnemyTiers would list them
        // together with the new ones.
        combat().ClearSpinners();
        Frames(1);
    }
    EXPECT_TRUE(engine.log.Contains("spawning ennemy level 2, remaining budget is 1.5"));
    EXPECT_TRUE(engine.log.Contains("Spawning budget: 5.5 count: 4"));
}

TEST_F(CombatTest, BudgetEffects) {
    struct Case {
        EffectOnBudget effect;
        float value, multiplier, expected;
    };
    // Fixed ignores the multiplier, Linear multiplies by it (4 * 1.5 = 6), and Exponential uses it
    // as the exponent (3 to the power 2 is 9). Log gives 3 for 8 because 2 to the power 3 is 8.
    const Case cases[] = {
        {EffectOnBudget::None, 5.0f, 2.0f, 0.0f},        {EffectOnBudget::Log, 8.0f, 2.0f, 3.0f},
        {EffectOnBudget::Fixed, 7.0f, 3.0f, 7.0f},       {EffectOnBudget::Linear, 4.0f, 1.5f, 6.0f},
        {EffectOnBudget::Exponential, 3.0f, 2.0f, 9.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Combat::GetBudgetEffect(c.value, c.effect, c.multiplier), c.expected, 1e-5f)
            << static_cast<int>(c.effect);
    EXPECT_TRUE(std::isinf(Combat::GetBudgetEffect(0.0f, EffectOnBudget::Log, 2.0f)))
        << "a tier of 0 under Log";
}

TEST_F(CombatTest, BudgetFromLevelAndPlayerTier) {
    Load();
    Combat& c = combat();
    c._OverrideRandomBudget(false, 0.8f, 1.0f);
    c._OverrideBudgetEffect(EffectOnBudget::Linear, 1.0f, EffectOnBudget::None, 1.0f);
    EXPECT_FLOAT_EQ(c._GetBudget(7, 3), 7.0f) << "the budget equals the level";
    EXPECT_TRUE(engine.log.Contains("level 7, player tier 3, budget effects 7 and 0"));

    c._OverrideBudgetEffect(EffectOnBudget::None, 1.0f, EffectOnBudget::None, 1.0f);
    EXPECT_FLOAT_EQ(c._GetBudget(7, 3), 0.0f);

    engine.log.ClearCapture();
    c._OverrideBudgetEffect(EffectOnBudget::Linear, 1.0f, EffectOnBudget::Fixed, 1.0f);
    // Equal bounds leave the random multiplier no choice but 1, so the sum is exact: 5 from the
    // level plus a fixed 2 from the player tier.
    c._OverrideRandomBudget(true, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(c._GetBudget(5, 2), 7.0f);
    EXPECT_TRUE(engine.log.Contains("random multiplier is 1"));

    // The lower bound is passed first; 1.5 is above the upper bound of 1.2 and is brought down to
    // it.
    c._OverrideRandomBudget(true, 1.5f, 1.2f);
    EXPECT_FLOAT_EQ(c.minBudgetMultiplier, 1.2f) << "the lower bound never exceeds the upper one";
}

TEST_F(CombatTest, TheTouchThatOpensTheLevelDoesNotStartTheFightTheNextOneDoes) {
    Load(false);
    // Heard before the controller's own listener: a play button acting on the press.
    Zolva::InputManager::Instance->OnInputManagerClick.AddListener([this] {
        // Acts at Home only, so the second press, made while Playing, reaches the controller
        // without opening anything again.
        if (game().state() == States::Home) game().SetState(States::Playing);
    });
    Frames(1);
    Zolva::JoyStick& stick = *combat()._jstick;

    engine.input.scripted.Press({600, 1200});
    Frames(1);
    EXPECT_EQ(game().state(), States::Playing);
    EXPECT_EQ(combat().state, StateCombat::WaitForInput);
    EXPECT_FALSE(stick.isShown);
    // The finger has to come up first, or the next press would not be a new touch.
    engine.input.scripted.Release();
    Frames(1);

    engine.input.scripted.Press({600, 1200});
    Frames(1);
    EXPECT_EQ(combat().state, StateCombat::Fight);
    EXPECT_TRUE(stick.isShown);
    engine.input.scripted.Release();
    Frames(1);
    EXPECT_FALSE(stick.isShown);
}

TEST_F(CombatTest, OpeningAFightFreezesEveryoneUntilTheFirstTouch) {
    Load();
    RecordCombatStates();
    game().SetState(States::Playing);
    ASSERT_EQ(Enemies().size(), map().enemyList.size());
    EXPECT_TRUE(playerSpinner().displayMode());
    for (Zolva::Spinner* e : Enemies()) {
        EXPECT_TRUE(e->displayMode());
        EXPECT_EQ(e->bEndTr, combat()._bEndTr);
    }
    // Child 0 of the spawns is the player's place; the enemies take the children after it.
    glm::vec3 spawn = map().spawns->GetChild(0)->position();
    EXPECT_EQ(playerSpinner().transform().position(), spawn);

    // The controller ignores a touch in the frame that opened the level, so one frame passes
    // before the tap.
    Frames(1);
    Tap();
    EXPECT_THAT(combatEvents, ElementsAre(std::pair{StateCombat::WaitForInput, StateCombat::None},
                                          std::pair{StateCombat::Fight, StateCombat::WaitForInput}));
    EXPECT_FALSE(playerSpinner().displayMode());
    for (Zolva::Spinner* e : Enemies()) EXPECT_FALSE(e->displayMode());
}

TEST_F(CombatTest, PlayerAndLastEnemyDownInTheSameFrameIsAWin) {
    Load();
    StartFight();
    // The player falls first and no frame runs before the enemies follow, so the win cannot come
    // from the order of the defeats.
    playerSpinner()._OnDefeat();
    DefeatAll(Enemies());
    Frames(1);
    EXPECT_EQ(combat().state, StateCombat::PlayerWin);
    Frames(1);
    EXPECT_EQ(combat().state, StateCombat::EndPeriod);
    EXPECT_FALSE(combat()._haslost);
}

TEST_F(CombatTest, ResultReachesGameAfterTwoSecondsOfRealTimeUnderSlowMotion) {
    Load();
    StartFight();
    DefeatAll(Enemies());
    Frames(2);
    ASSERT_EQ(combat().state, StateCombat::EndPeriod);
    // Measured in unscaled time, because slow motion stretches the game's own clock during the
    // wait.
    double decided = engine.time.unscaledTime;
    float lowestScale = 1.0f;
    // The 5 second limit ends the loop if no result arrives; the checks below then fail instead of
    // the test hanging.
    while (game().state() == States::Playing && engine.time.unscaledTime - decided < 5.0) {
        Frames(1);
        lowestScale = std::min(lowestScale, engine.time.timeScale);
    }
    EXPECT_NEAR(engine.time.unscaledTime - decided, 2.0, 2.0 / 60.0);
    EXPECT_LT(lowestScale, 0.5f) << "the takedown slowed the game down meanwhile";
    EXPECT_EQ(game().state(), States::Home);
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    // Another two seconds, long enough for a second end period to report again and push the level
    // to 3.
    Frames(120);
    EXPECT_EQ(level(), 2) << "the level advances once";
}

TEST_F(CombatTest, BoardGetsThePlaceAndOneStampPerEliminatedEnemy) {
    struct Case {
        const char* name;
        int enemiesDown;
        bool playerDown;
        int place, stamps;
    };
    // The place is one more than the enemies still standing: with two of four down, two stand and
    // the player comes third. Stamps equal the enemies down.
    const Case cases[] = {
        {"win against four", 4, false, 1, 4},
        {"loss with two standing", 2, true, 3, 2},
        {"loss with all standing", 0, true, 5, 0},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because coming Home with a result rebuilds the map and drops
        // the edited list.
        SetEnemyList(4);
        StartFight();
        std::vector<Zolva::Spinner*> enemies = Enemies();
        ASSERT_EQ(enemies.size(), 4u);
        DefeatAll({enemies.begin(), enemies.begin() + c.enemiesDown});
        if (c.playerDown) playerSpinner()._OnDefeat();
        Frames(2);
        ASSERT_EQ(combat().state, StateCombat::EndPeriod);
        EXPECT_EQ(combat().lastBoardPlace, c.place);
        EXPECT_EQ(combat().lastBoardStamps, c.stamps);
        EXPECT_EQ(combat()._haslost, c.playerDown);
        // 130 frames are about 2.17 s, just over the two seconds of the end period.
        Frames(130);
        EXPECT_EQ(game().state(), States::Home);
    }
}

TEST_F(CombatTest, OpeningAgainWhileWaitingWarnsAndFiresNothing) {
    Load();
    game().SetState(States::Playing);
    // Attached after the opening, so that change is not recorded and an empty list means the
    // repeated call fired nothing.
    RecordCombatStates();
    engine.log.ClearCapture();
    combat().OnCombatStart();
    EXPECT_TRUE(engine.log.Contains("Combat : Cant switch to same state internal"));
    EXPECT_TRUE(combatEvents.empty());
}

// Back before the first touch and PLAY again: the player starts frozen on its spawn point each time.
TEST_F(CombatTest, EveryEntryIntoAFightFreezesAndResetsThePlayer) {
    Load();
    RecordCombatStates();
    for (int entry = 1; entry <= 3; ++entry) {
        SCOPED_TRACE(testing::Message() << "entry " << entry);
        game().SetState(States::Playing);
        glm::vec3 spawn = map().spawns->GetChild(0)->position();
        EXPECT_TRUE(playerSpinner().displayMode());
        Frames(60);
        EXPECT_EQ(playerSpinner().transform().position(), spawn) << "nothing slides before the first touch";
        EXPECT_EQ(playerSpinner().spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
        game().SetState(States::Home);  // the back button, before any touch
        Frames(1);
    }
    // Three changes out of None mean that leaving for Home puts the controller back to None each
    // time. Were it still in WaitForInput, the next entry would be refused as a switch to the same
    // state and nobody would be reset.
    EXPECT_EQ(std::count(combatEvents.begin(), combatEvents.end(),
                         std::pair{StateCombat::WaitForInput, StateCombat::None}),
              3);
}

// Enemies that cannot be created leave nothing to fight: that is an error, not a win.
TEST_F(CombatTest, AFightWithoutEnemiesIsCalledOffNotWon) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"retired Budget spawn type", [this] { combat().spawnType = Zolva::SpawnType::Budget; }},
        {"empty enemy list", [this] { SetEnemyList(0); }},
        {"only a tier without a template", [this] { map().enemyList = {{20, {}}}; }},
    };
    // The lambdas above reach into the scene's controller and map, so they are called only after
    // the load.
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.log.ClearCapture();
        c.spoil();
        game().SetState(States::Playing);
        EXPECT_TRUE(Enemies().empty());
        EXPECT_TRUE(engine.log.Contains("Combat : OnCombatStart spawned no enemy on the map Map0"));
        Frames(1);
        Tap();
        // Longer than a whole end period, so a win reported by mistake would have advanced the
        // level by now.
        Frames(130);
        EXPECT_EQ(game().state(), States::Home);
        EXPECT_EQ(level(), 1) << "the level does not advance";
        EXPECT_NE(combat().state, StateCombat::EndPeriod);
        EXPECT_EQ(combat().lastBoardPlace, 0) << "no board";
        // The controller stays the same across the cases, so the spawn type changed by the first
        // must be put back for the later ones to test the enemy list.
        combat().spawnType = Zolva::SpawnType::SetInMap;
    }
}

TEST_F(CombatTest, MissingContentIsNamedAndThatStepSkipped) {
    Load();
    map().useEnemyList = true;
    // The second entry has no template and the fifth no spawn point, so tiers 0, 0 and 1 remain.
    // The third asks for a power without a part and is still spawned. As child 0 is the player's,
    // the fifth enemy looks for spawn point 5.
    map().enemyList = {{0, {Zolva::SStats::Power::Counter}},
                       {20, {}},
                       {0, {Zolva::SStats::Power::None}},
                       {1, {}},
                       {0, {}}};  // the fifth enemy has no spawn point
    game().SetState(States::Playing);
    EXPECT_THAT(EnemyTiers(), ElementsAre(0, 0, 1));
    EXPECT_TRUE(engine.log.Contains(
        "Combat : no SpinnerEnemy template for tier 20 in the merge data; that enemy is skipped"));
    EXPECT_TRUE(engine.log.Contains("has no spawn point 5"));
    EXPECT_TRUE(engine.log.Contains("no part template for power None"));
    EXPECT_TRUE(engine.log.Contains("equipping power: Counter on SpinnerEnemy_T0"));
    EXPECT_EQ(Enemies()[0]->partCore->GetPower(), Zolva::SStats::Power::Counter);
    EXPECT_TRUE(engine.log.Contains("IM A BIG BOY"));
}

}  // namespace

// The end-of-fight board, built from the shipped main canvas: the place image, stamps laid out
// left to right and revealed over real time (also in slow motion), and the board the combat
// controller shows for a won and a lost fight.
#include <gmock/gmock.h>

#include "combat/Combat.h"
#include "combat/OutCounter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "input/InputManager.h"
#include "merge/SO_MergeDatas.h"
#include "merge/SO_MergeFamily.h"
#include "support/SpinnerWorld.h"

using Zolva::OutCounter;

namespace {

// Drives the board found in the instantiated main canvas and reads the result back from the scene:
// the x positions of the stamps, the active place image and the canvas group's alpha. The helpers
// turn real seconds into frames, so reveal times can be checked while the time scale changes. A
// derived fixture adds an input manager and a combat controller wired to the same board, then lets
// the switch to the end period fill it.
class OutCounterTest : public testing_support::SpinnerWorld {
protected:
    void SetUp() override {
        engine::GameObject* canvas = Instantiate("UI/MainCanvas");
        ASSERT_NE(canvas, nullptr);
        board = canvas->GetComponentInChildren<OutCounter>();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->stampFolder, nullptr);
        ASSERT_NE(board->positionVisualsFolder, nullptr);
        Frames(1);
    }

    // Frames covering `seconds` of real time, whatever the time scale.
    void RealSeconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

    // The stamps' x positions, live ones only (a replaced stamp is gone at the end of its frame).
    std::vector<float> StampXs() const {
        std::vector<float> xs;
        // A stamp without a RectTransform is recorded as a failure and left out, so the list can
        // be shorter than the row.
        for (engine::Transform* child : board->stampFolder->children())
            if (!child->gameObject().GetComponent<engine::RectTransform>())
                ADD_FAILURE() << "stamp without a rectangle";
            else
                xs.push_back(child->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().x);
        return xs;
    }
    int ShownPlace() const {
        int shown = 0;
        // Gives the place counted from 1, 0 when no image is active and -1 when several are; -1
        // counts as true, so a third active image keeps it at -1.
        for (int i = 0; i < board->positionVisualsFolder->childCount(); ++i)
            if (board->positionVisualsFolder->GetChild(i)->gameObject().activeSelf())
                shown = shown ? -1 : i + 1;
        return shown;
    }
    float Alpha() const { return board->cg->alpha(); }

    OutCounter* board = nullptr;
};

TEST_F(OutCounterTest, HiddenUntilShownAndNeverInTheWayOfTouches) {
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(board->cg->blocksRaycasts());
    // The expected stamp positions rest on this width: a row of 500 centred on 0 runs from -250 to
    // 250.
    EXPECT_EQ(board->sizeX, 500.0f);
    board->Toggle(true);
    EXPECT_EQ(Alpha(), 1.0f);
    board->Toggle(false);
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(OutCounterTest, StampsRunLeftToRightAcrossTheRowOverTheGivenRealTime) {
    struct Case {
        int count;
        float timeScale;
        std::vector<std::pair<float, std::vector<float>>> seen;  // real seconds after the call, xs
    };
    // The gap between stamps is 500 / (count - 1), so 250 for three and 125 for five, and a single
    // stamp sits at the left end. The first stamp shows at once and the last when the given second
    // is over: three appear at 0, 0.5 and 1 s, which is why the checks fall just before and after
    // those times.
    const Case cases[] = {
        {0, 1.0f, {{0.02f, {}}, {1.5f, {}}}},
        {1, 1.0f, {{0.02f, {-250}}, {1.5f, {-250}}}},
        {3,
         1.0f,
         {{0.02f, {-250}}, {0.45f, {-250}}, {0.55f, {-250, 0}}, {0.95f, {-250, 0}}, {1.1f, {-250, 0, 250}}}},
        // The takedown's slow motion does not slow the count.
        {3, 0.25f, {{0.02f, {-250}}, {0.55f, {-250, 0}}, {1.1f, {-250, 0, 250}}}},
        {5, 1.0f, {{1.1f, {-250, -125, 0, 125, 250}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " stamps at time scale " << c.timeScale);
        engine.time.timeScale = c.timeScale;
        board->DisplayStamps(c.count, 1.0f);
        // No frame has run since the call, so the board must be visible and active at once, even
        // with no stamps to show.
        EXPECT_EQ(Alpha(), 1.0f);
        EXPECT_EQ(board->_state, OutCounter::State::Active);
        float elapsed = 0.0f;
        for (const auto& [at, xs] : c.seen) {
            // The times in `seen` count from the call, so only the part not yet run is added.
            RealSeconds(at - elapsed);
            elapsed = at;
            EXPECT_THAT(StampXs(), testing::ElementsAreArray(xs)) << "at " << at << " s";
        }
        EXPECT_EQ(board->_state, OutCounter::State::Idle);
    }
}

TEST_F(OutCounterTest, ANewBoardClearsTheStampsOfTheLastFight) {
    board->DisplayStamps(2, 0.1f);
    RealSeconds(0.5f);
    ASSERT_EQ(StampXs().size(), 2u);
    board->Toggle(false);
    RealSeconds(0.1f);
    EXPECT_EQ(StampXs().size(), 2u) << "hidden stamps stay until the next board";
    // The two old stamps must be gone and only the first new one present.
    board->DisplayStamps(1, 1.0f);
    RealSeconds(0.1f);
    EXPECT_THAT(StampXs(), testing::ElementsAre(-250.0f));
}

TEST_F(OutCounterTest, SetPositionShowsOnlyThatPlace) {
    const int places = board->positionVisualsFolder->childCount();
    ASSERT_GE(places, 5) << "one place image per spinner of a fight";
    for (int place : {1, 3, 5}) {
        board->SetPosition(place);
        EXPECT_EQ(ShownPlace(), place);
    }
    // One past the last image must also switch off the place shown before.
    board->SetPosition(places + 1);
    EXPECT_EQ(ShownPlace(), 0) << "a place beyond the images shows none";
}

// The combat controller's end period puts the fight's result on the board.
class OutCounterFightTest : public OutCounterTest {
protected:
    void SetUp() override {
        OutCounterTest::SetUp();
        Make("InputManager").AddComponent<Zolva::InputManager>();
        engine::GameObject& object = Make("Combat");
        // The object stays inactive while its folder and board are assigned, so that hooks run on
        // activation find them set.
        object.SetActive(false);
        folder = &Make("Spinners", &object);
        combat = &object.AddComponent<Zolva::Combat>();
        combat->_SpinnerFolder = &folder->transform();
        combat->_outCounter = board;
        object.SetActive(true);
    }
    void TearDown() override {
        OutCounterTest::TearDown();
        // Instance is static and outlives the fixture, so it is cleared to keep the next test from
        // seeing this test's manager.
        Zolva::InputManager::Instance = nullptr;
    }

    void Enemies(int standing, int defeated) {
        for (int i = 0; i < standing + defeated; ++i) {
            // The enemy family's first tier, as the combat controller spawns it.
            Zolva::SO_MergeFamily* enemies =
                Zolva::SO_MergeDatas::GetFamily_Static(engine, Zolva::MergeFamily::SpinnerEnemy, true);
            ASSERT_NE(enemies, nullptr);
            engine::Template* t = enemies->GetTier(0);
            ASSERT_NE(t, nullptr);
            engine::GameObject* enemy = engine.scene.Instantiate(*t, &folder->transform());
            // The first `defeated` enemies are marked as down and the rest keep the state they
            // were created with.
            if (i < defeated) enemy->GetComponent<Zolva::Spinner>()->state = Zolva::Spinner::State::Defeat;
        }
    }

    engine::GameObject* folder = nullptr;
    Zolva::Combat* combat = nullptr;
};

TEST_F(OutCounterFightTest, WonAndLostFightsShowThePlaceAndOneStampPerEnemyDown) {
    struct Case {
        const char* name;
        int standing, defeated;
        // One more than the enemies still standing: none standing gives place 1, two standing give
        // place 3.
        int place;
    };
    const Case cases[] = {
        {"win against four", 0, 4, 1},
        {"loss with two of four standing", 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (engine::Transform* child : folder->transform().children())
            engine.scene.Destroy(child->gameObject());
        // The frame lets the destruction finish, so enemies of the case before are not counted in
        // this one.
        Frames(1);
        Enemies(c.standing, c.defeated);
        engine.time.timeScale = 0.3f;  // the takedown camera's slow motion
        // The state is set directly, without a switch, so that the call below is the change from
        // fight to end period under test.
        combat->state = Zolva::StateCombat::Fight;
        combat->SwitchState(Zolva::StateCombat::EndPeriod);
        EXPECT_EQ(ShownPlace(), c.place);
        EXPECT_EQ(Alpha(), 1.0f);
        // At a time scale of 0.3 this is only 0.33 s of game time, so a reveal that followed game
        // time would still be short of stamps.
        RealSeconds(1.1f);
        EXPECT_EQ(StampXs().size(), static_cast<size_t>(c.defeated))
            << "all revealed within 1 s of real time";
        // With two or more enemies down, the first and last stamps take the two ends of the row.
        EXPECT_FLOAT_EQ(StampXs().front(), -250.0f);
        EXPECT_FLOAT_EQ(StampXs().back(), 250.0f);
    }
}

}  // namespace

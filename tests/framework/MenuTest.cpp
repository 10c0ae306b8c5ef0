// The four menus of the shipped main canvas under a Game: only the home menu at start-up, one menu
// per state, and the buttons pressed through the UI as a player (or a script) presses them: play
// starts the fight once the interstitial step is over, the others return Home.
#include <gmock/gmock.h>

#include "framework/Game.h"
#include "framework/MenuGame.h"
#include "framework/MenuHome.h"
#include "framework/MenuLose.h"
#include "framework/MenuWin.h"
#include "services/AdsManager.h"
#include "services/ZolvaManager.h"
#include "support/SpinnerWorld.h"

using Zolva::Game;

namespace {

using States = Game::States;

class MenuTest : public testing_support::SpinnerWorld {
protected:
    void SetUp() override {
        canvas = Instantiate("UI/MainCanvas");
        ASSERT_NE(canvas, nullptr);
        menuErrors = engine.log.errorCount();
        engine::GameObject& object = Make("Game");
        object.SetActive(false);
        game = &object.AddComponent<Game>();
        game->menuHome = canvas->GetComponentInChildren<Zolva::MenuHome>(true);
        game->menuGame = canvas->GetComponentInChildren<Zolva::MenuGame>(true);
        game->menuLose = canvas->GetComponentInChildren<Zolva::MenuLose>(true);
        game->menuWin = canvas->GetComponentInChildren<Zolva::MenuWin>(true);
        ASSERT_TRUE(game->menuHome != nullptr && game->menuGame != nullptr && game->menuLose != nullptr &&
                    game->menuWin != nullptr);
        object.SetActive(true);
        Frames(1);
    }

    void TearDown() override {
        SpinnerWorld::TearDown();
        ClearHub();
    }
    static void ClearHub() {
        Zolva::GameUtils::ZolvaManager::instance = nullptr;
        Zolva::GameUtils::BaseManager::ZOLVAMANAGER = nullptr;
        Zolva::ZolvaBehaviour::ZOLVAMANAGER = nullptr;
    }

    // Names of the menus whose objects are active.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        Zolva::AMenu* menus[] = {game->menuHome.Get(), game->menuGame.Get(), game->menuLose.Get(),
                                 game->menuWin.Get()};
        for (Zolva::AMenu* m : menus)
            if (m->gameObject().activeSelf()) shown.push_back(m->name());
        return shown;
    }

    // A click on a named UI element, as a script gives it; a few frames for press and release.
    void Click(const std::string& path) {
        ASSERT_TRUE(engine.ui.ScreenPointOf(path).has_value()) << path << " is not on screen";
        engine.input.scripted.Click(path);
        Frames(3);
    }

    engine::GameObject* canvas = nullptr;
    Game* game = nullptr;
    long menuErrors = 0;
};

TEST_F(MenuTest, TheCanvasLoadsCleanlyAndStartUpShowsOnlyTheHomeMenu) {
    EXPECT_EQ(menuErrors, 0) << "UI/MainCanvas builds without content errors";
    EXPECT_EQ(game->state(), States::Home);
    EXPECT_THAT(Shown(), testing::ElementsAre("MenuHome"));
}

TEST_F(MenuTest, EveryStateChangeLeavesExactlyOneMenuShown) {
    struct Step {
        States set;
        States after;  // a finished level falls through to Home
        const char* shown;
    };
    const Step steps[] = {
        {States::Playing, States::Playing, "MenuGame"}, {States::Lose, States::Home, "MenuHome"},
        {States::Playing, States::Playing, "MenuGame"}, {States::Win, States::Home, "MenuHome"},
        {States::Playing, States::Playing, "MenuGame"}, {States::Home, States::Home, "MenuHome"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(Zolva::ToString(s.set));
        game->SetState(s.set);
        Frames(1);
        EXPECT_EQ(game->state(), s.after);
        EXPECT_THAT(Shown(), testing::ElementsAre(s.shown));
    }
}

TEST_F(MenuTest, ThePlayButtonStartsTheFightOnceTheInterstitialStepCallsBack) {
    struct Case {
        const char* name;
        bool withAdsService;
    };
    for (const Case& c : {Case{"no ads service", false}, Case{"ads service without ad units", true}}) {
        SCOPED_TRACE(c.name);
        if (c.withAdsService) {
            // The hub and its ads manager; with no ad unit configured the callback runs at once.
            engine::GameObject& hubObject = Make("ZolvaManager");
            hubObject.SetActive(false);
            auto& hub = hubObject.AddComponent<Zolva::GameUtils::ZolvaManager>();
            Make("AdsManager", &hubObject).AddComponent<Zolva::GameUtils::AdsManager>();
            hubObject.SetActive(true);
            Zolva::ZolvaBehaviour::ZOLVAMANAGER = &hub;
            ASSERT_NE(hub.adsManager, nullptr);
        }
        game->SetState(States::Home);
        Click("MainCanvas/MenuHome/ButtonPlay");
        EXPECT_EQ(game->state(), States::Playing);
        EXPECT_THAT(Shown(), testing::ElementsAre("MenuGame"));
        game->SetState(States::Home);
    }
}

TEST_F(MenuTest, TheBackRetryAndNextButtonsReturnHome) {
    struct Case {
        const char* button;
        std::function<Zolva::AMenu*(Game&)> menu;
    };
    const Case cases[] = {
        {"MainCanvas/MenuGame/ButtonBack", [](Game& g) { return g.menuGame.Get(); }},
        // Reachable only while their menu stays up, as when the game is extended to stay in Win or Lose.
        {"MainCanvas/MenuLose/ButtonRetry", [](Game& g) { return g.menuLose.Get(); }},
        {"MainCanvas/MenuWin/ButtonNext", [](Game& g) { return g.menuWin.Get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        game->SetState(States::Playing);
        c.menu(*game)->Display();
        Frames(1);  // the menu wires its button at its first frame
        Click(c.button);
        EXPECT_EQ(game->state(), States::Home);
        EXPECT_THAT(Shown(), testing::ElementsAre("MenuHome"));
    }
}

TEST_F(MenuTest, TheGarageBadgeShowsOnUnlockAndHidesWhenTheGarageButtonIsPressed) {
    Zolva::MenuHome& home = *game->menuHome;
    ASSERT_NE(home._bGaragePastille, nullptr);
    EXPECT_FALSE(home._bGaragePastille->activeSelf());
    home.EnablePastilleGarage(true);
    EXPECT_TRUE(home._bGaragePastille->activeSelf());
    Click("MainCanvas/MenuHome/Window_Merge/ButtonGarage");
    EXPECT_FALSE(home._bGaragePastille->activeSelf());
    EXPECT_EQ(game->state(), States::Home);

    home._bGaragePastille = nullptr;
    home.EnablePastilleGarage(true);
    EXPECT_TRUE(engine.log.Contains("bGaragePastille == null"));
}

}  // namespace

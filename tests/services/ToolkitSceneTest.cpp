// The toolkit in the game's real scene: the home cog opens the settings panel, whose switches
// store the player's choices with their tints and survive a restart; the language button
// rewrites the screen; the consent screen's three steps; the music paused under a rewarded video;
// the offline overlay.
#include <gmock/gmock.h>

#include <filesystem>

#include "data/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/MainSceneFixture.h"
#include "framework/MenuHome.h"
#include "services/AdsManager.h"
#include "services/GdprManager.h"
#include "services/I18nManager.h"
#include "services/NoInternetManager.h"
#include "services/SettingManager.h"
#include "services/ZolvaDataManager.h"
#include "services/sdk/LocalAdNetwork.h"

namespace {

using namespace Zolva::GameUtils;
namespace fs = std::filesystem;

// Drives the toolkit's screens in the game's own scene and checks the stored choices next to what
// the player sees. A test loads the scene, opens a screen by a click or a direct call, steps a few
// frames, then reads the data manager, the widgets or the local ad network. Some state is set
// before loading, such as the system language, because the launch reads it. The last test builds
// its own engines over one preference file to cover a restart.
class ToolkitSceneTest : public testing_support::MainSceneFixture {
protected:
    // Looked up again on each call, because the consent test destroys the scene and loads a new
    // hub several times.
    ZolvaManager& hub() const { return *ZolvaManager::instance; }
    SettingManager& settings() const { return *hub().settingManager; }
    GdprManager& consent() const { return *hub().gdprManager; }
    ZolvaDataManager& data() const { return *hub().dataManager; }

    // A click on a UI element as a player does it: press and release over its centre.
    void Click(const engine::Button* button) {
        // A failed assertion leaves Click alone; the calling test goes on.
        ASSERT_NE(button, nullptr);
        std::string path = button->gameObject().name();
        // Walks up to the root and puts each parent's name in front, so a button C under B under A
        // is clicked as A/B/C. The full path tells apart buttons that share a name on different
        // screens.
        for (engine::Transform* t = button->transform().parent(); t; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        engine.input.scripted.Click(path);
        // Gives the scripted press and release frames in which to be handled before the caller
        // checks the result.
        Frames(3);
    }
    static glm::vec4 Tint(const engine::Button* button) {
        return button->gameObject().GetComponent<engine::Image>()->color;
    }
    std::string PlayLabel() {
        Zolva::MenuHome& home = *game().menuHome;
        return home.bPlay->gameObject().GetComponentInChildren<engine::Text>()->text;
    }
};

TEST_F(ToolkitSceneTest, TheCogOpensTheSettingsWhoseSwitchesStoreTheChoiceWithTheirTint) {
    Load();
    EXPECT_FALSE(settings().IsShown());
    Click(game().menuHome->bSetting.Get());
    ASSERT_TRUE(settings().IsShown());
    EXPECT_THAT(settings().tVersion->text, testing::StartsWith("v0.1.0  sdk1.32.0"));

    struct Case {
        engine::Button* button;
        // A pointer to the getter lets one loop body check three switches that differ only in the
        // value they store.
        bool (ZolvaDataManager::*read)();
    };
    for (Case c : {Case{settings().bSoundEffect.Get(), &ZolvaDataManager::GetSoundEffect},
                   Case{settings().bSoundMusic.Get(), &ZolvaDataManager::GetSoundMusic},
                   Case{settings().bVibration.Get(), &ZolvaDataManager::GetVibration}}) {
        SCOPED_TRACE(c.button->gameObject().name());
        EXPECT_TRUE((data().*c.read)());
        EXPECT_EQ(Tint(c.button), SettingManager::COLOR_ON);
        // The first click turns the switch off and the second turns it on again, so a case leaves
        // the store as it found it.
        Click(c.button);
        EXPECT_FALSE((data().*c.read)());
        EXPECT_EQ(Tint(c.button), SettingManager::COLOR_OFF);
        Click(c.button);
        EXPECT_TRUE((data().*c.read)()) << "two toggles leave it as it was";
    }
    Click(settings().bClose.Get());
    EXPECT_FALSE(settings().IsShown());
}

TEST_F(ToolkitSceneTest, TheLanguageButtonRewritesTheScreenAndShowsTheFlag) {
    // Set before loading, so that the starting language does not depend on the machine running the
    // test.
    engine.platform.SetSystemLanguage("en");
    Load();
    EXPECT_EQ(PlayLabel(), "PLAY");
    settings().Show();
    Frames(1);
    ASSERT_TRUE(settings().bLang->gameObject().activeSelf()) << "two languages: the button shows";
    Click(settings().bLang.Get());
    EXPECT_EQ(data().GetLanguage(), "FR");
    EXPECT_EQ(PlayLabel(), "JOUER");
    engine::Image* flag = settings().bLang->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(flag->sprite.Get(), nullptr);
    EXPECT_EQ(flag->sprite->name(), "FR");
}

TEST_F(ToolkitSceneTest, TwoTapsOnTheVersionLineOpenTheDebuggerOnlyWhenQuick) {
    Load();
    settings().Show();
    Frames(1);
    auto* network = dynamic_cast<LocalAdNetwork*>(hub().adsManager->sdk.Get());
    ASSERT_NE(network, nullptr);
    for (auto [gapFrames, opens] : {std::pair{21, false}, std::pair{15, true}}) {  // 0.35 s, 0.25 s
        SCOPED_TRACE(gapFrames);
        // Closed again for each case, as the view left open by one would hide a failure in the
        // next.
        network->debuggerView->SetActive(false);
        settings().TapVersion();
        Frames(gapFrames);
        settings().TapVersion();
        EXPECT_EQ(network->debuggerView->activeSelf(), opens);
        // Half a second, longer than the 0.35 s gap that is refused above, so the last tap of one
        // case cannot pair with the first tap of the next.
        Frames(30);
    }
}

TEST_F(ToolkitSceneTest, TheConsentScreenIsAskedAtTheFirstLaunchWithItsThreeSteps) {
    struct Case {
        const char* what;
        std::vector<std::string> presses;  // buttons of the screen, by field
        bool analytics, ads;
    };
    // The two toggles start on, so pressing one turns it off. The last case switches analytics
    // off, goes back a step and returns: the choice must survive that, giving analytics false and
    // ads true.
    const std::vector<Case> cases = {
        {"accept at once", {"bS1Accept"}, true, true},
        {"no, then accept", {"bS1No", "bS2Accept"}, true, true},
        {"choose: both off", {"bS1No", "bS2Next", "togAnalytics", "togAds", "bS3Accept"}, false, false},
        {"choose: ads only", {"bS1No", "bS2Next", "togAnalytics", "bS3Back", "bS2Next", "bS3Accept"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSlots();
        engine.scene.DestroyAll();
        // With the old scene gone and the preferences emptied, the next load counts as a first
        // launch.
        engine.prefs().DeleteAll();
        Load();
        ASSERT_TRUE(consent().IsShown()) << "never answered: asked before the first fight";
        EXPECT_FALSE(data().IsGdprAnswered());
        EXPECT_TRUE(consent().step1->activeSelf());
        for (const std::string& field : c.presses) {
            GdprManager& g = consent();
            // Built again for each press from the current screen. A misspelt field name makes at()
            // throw, so it cannot pass as a press that did nothing.
            const std::map<std::string, engine::Selectable*> controls = {
                {"bS1Accept", g.bS1Accept.Get()}, {"bS1No", g.bS1No.Get()},
                {"bS2Accept", g.bS2Accept.Get()}, {"bS2Next", g.bS2Next.Get()},
                {"bS3Accept", g.bS3Accept.Get()}, {"bS3Back", g.bS3Back.Get()},
                {"togAnalytics", g.togAnalytics.Get()}, {"togAds", g.togAds.Get()}};
            engine::Selectable* target = controls.at(field);
            // Calls the control directly, without going through the pointer. Selectable is the
            // common base, so buttons and toggles are pressed the same way.
            target->OnUiClick();
            Frames(1);
        }
        EXPECT_FALSE(consent().IsShown());
        EXPECT_TRUE(data().IsGdprAnswered());
        EXPECT_EQ(data().GetGdprAnalytics(), c.analytics);
        EXPECT_EQ(data().GetGdprAds(), c.ads);
        // The answer is stored by now, so the hub's consent equals the analytics choice.
        EXPECT_EQ(hub().HasAnalyticsConsent(), c.analytics);
    }
}

TEST_F(ToolkitSceneTest, TheDataPrivacyButtonAsksAgainAndTheBannerComesBack) {
    Load();
    Frames(120);  // the banner has loaded and shows
    auto* network = dynamic_cast<LocalAdNetwork*>(hub().adsManager->sdk.Get());
    ASSERT_TRUE(network->bannerShown());
    settings().Show();
    Frames(1);
    Click(settings().bDataPrivacy.Get());
    ASSERT_TRUE(consent().IsShown());
    EXPECT_FALSE(network->bannerShown()) << "hidden under the consent screen";
    consent().Accept();
    // Read with no frame after Accept, so the banner must come back within that call.
    EXPECT_TRUE(network->bannerShown());
    EXPECT_TRUE(network->hasUserConsent());
}

// The whole hand-off to the sound service in the real scene: the home music pauses while a
// rewarded video is up and comes back when the player closes it, with the reward paid.
TEST_F(ToolkitSceneTest, ARewardedVideoPausesTheMusicAndPaysWhenWatchedToTheEnd) {
    Load();
    Frames(120);  // the network has started and loaded its first video
    auto* network = dynamic_cast<LocalAdNetwork*>(hub().adsManager->sdk.Get());
    ASSERT_NE(network, nullptr);
    engine::AudioSource* music = hub().soundManager->musicSource();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->isPlaying()) << "the home music";
    // Collects each call of the callback, so the check at the end shows that it ran exactly once
    // as well as with true.
    std::vector<bool> paid;
    ASSERT_TRUE(hub().adsManager->ShowRewarded([&](bool watched) { paid.push_back(watched); }));
    Frames(1);
    EXPECT_TRUE(music->isPaused());
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    // The time scale is 0 here, so the video has to advance without game time. Its length in
    // frames of 1/60 s plus two puts the check just past its end.
    Frames(static_cast<int>(network->rewardedSeconds * 60.0f) + 2);
    EXPECT_TRUE(music->isPaused()) << "still paused at the end of the video";
    // The reward and the music both wait for this click; reaching the end of the video is not
    // enough.
    Click(network->bClose.Get());
    EXPECT_THAT(paid, testing::ElementsAre(true));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(music->isPaused());
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

TEST_F(ToolkitSceneTest, TheOfflineOverlayShowsWithoutNetworkWhileAdsAreOn) {
    Load();
    NoInternetManager& offline = *hub().noInternetManager;
    Frames(2);
    EXPECT_FALSE(offline.IsShown());
    engine.platform.SetNetworkReachable(false);
    Frames(1);
    EXPECT_TRUE(offline.IsShown()) << "checked by the home menu every frame";
    // Written straight into the store while the network is still away, so the overlay can go only
    // because ads are off. The value is read afresh, without a restart.
    engine.prefs().SetInt(std::string(ZolvaDataManager::ADSSHOW) + "1", 0);
    Frames(1);
    EXPECT_FALSE(offline.IsShown()) << "ads switched off";
    // Ads are on again here, so this time the overlay stays away because the network is back.
    engine.prefs().SetInt(std::string(ZolvaDataManager::ADSSHOW) + "1", 1);
    engine.platform.SetNetworkReachable(true);
    Frames(1);
    EXPECT_FALSE(offline.IsShown());
}

// The panel's choices live in the saved progress: a second run over the same file shows them.
TEST(ToolkitRestart, SettingsChosenInOneRunAreThereInTheNext) {
    fs::path dir = fs::temp_directory_path() / ("spinforge-settings-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so that the first run
    // starts from the defaults.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // One run of the app: a new engine over the same database file, shut down before the next
    // begins. What the second run sees can therefore come only from the file.
    auto run = [&](const std::function<void(ZolvaManager&)>& body) {
        testing_support::ClearGameSlots();
        engine::Engine engine;
        engine.log.SetStderrEnabled(false);
        engine.platform.SetSystemLanguage("en");
        engine.resources.SetContentRoot(fs::path(SPINFORGE_SOURCE_DIR) / "content");
        Zolva::RegisterGameTypes(engine);
        // Installed before the consent answers and the scene, since both must use the file and not
        // the engine's initial store.
        engine.SetPreferenceStore(std::make_unique<engine::SqlitePreferenceStore>((dir / "prefs.db").string(), engine.log));
        // Answered in both runs, so the consent screen does not come up over the settings.
        testing_support::AnswerConsent(engine.prefs());
        ASSERT_NE(app::LoadScene(engine), nullptr);
        engine.RunFrames(2);
        body(*ZolvaManager::instance);
        engine.Shutdown();
        testing_support::ClearGameSlots();
    };
    // Sound effects are left alone, which lets the second run check that an untouched setting
    // stays on.
    run([](ZolvaManager& hub) {
        hub.settingManager->Show();
        hub.settingManager->ToggleSoundMusic();
        hub.settingManager->ToggleVibration();
        hub.settingManager->NextLanguage();
    });
    run([](ZolvaManager& hub) {
        EXPECT_FALSE(hub.dataManager->GetSoundMusic());
        EXPECT_FALSE(hub.dataManager->GetVibration());
        EXPECT_TRUE(hub.dataManager->GetSoundEffect());
        // The system language is still English in the second run, so French can only have come
        // from the stored choice.
        EXPECT_EQ(hub.i18nManager->GetLanguage(), "FR");
        hub.settingManager->Show();
        EXPECT_EQ(hub.settingManager->bSoundMusic->gameObject().GetComponent<engine::Image>()->color,
                  SettingManager::COLOR_OFF);
    });
    fs::remove_all(dir);
}

}  // namespace

// Ads on the local ad network: interstitial pacing and the first-request rule, the game frozen
// while an ad is up and restored after, rewarded videos paying only when watched to the end,
// callers answered exactly once even when an ad fails, retries, the ads switch, and the revenue
// accumulator.
#include <gmock/gmock.h>

#include "engine/ui/Button.h"
#include "services/RateManager.h"
#include "services/ServicesFixture.h"

namespace services_test {
namespace {

using testing::ElementsAre;

// Plays whole ad sessions on the local network object: a test launches the hub, lets frames pass
// while ads load or count down, requests an ad and closes it through the network. Requests answer
// through callbacks, which the tests count to see that a caller is neither forgotten nor answered
// twice. The time scale is checked along the way, since an ad on screen sets it to 0.
class AdsFlowTest : public ServicesFixture {
protected:
    // The ad units are configured before any test launches the hub.
    AdsFlowTest() { ConfigureAds(); }

    // Goes through the current hub, so it works only between a launch and the matching Close.
    AdsManager& Ads() { return *ZolvaManager::instance->adsManager; }
    AnalyticsManager& Analytics() { return *ZolvaManager::instance->analyticsManager; }

    // Started and loaded: the SDK's start-up, then the first loads.
    void LaunchLoaded() {
        Launch();
        Seconds(0.3f);
        // A failure here ends this helper, not the calling test, which carries on and may report
        // more failures.
        ASSERT_TRUE(Ads().IsRewardBasedVideo());
    }
    // Turns seconds into frames at 60 a second, plus one so that the wanted moment is passed and
    // not just reached: 0.3 s gives 18 + 1 = 19 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f) + 1); }
    // Past the interval since start-up, with the first request made.
    void ArmInterstitials() {
        // This request is refused because it is the first of the run. Without it, the request the
        // test really means to make would be the refused one.
        Ads().ShowInterstitial(nullptr);
        Seconds(config.InterstitialInterval);
    }
};

TEST_F(AdsFlowTest, TheFirstRequestOfARunNeverShowsAndALaterOneAfterTheIntervalDoes) {
    LaunchLoaded();
    int played = 0;
    // A refused request still calls back before it returns, so the game starts without an ad.
    EXPECT_FALSE(Ads().ShowInterstitial([&] { ++played; })) << "the first press of play";
    EXPECT_EQ(played, 1);
    // Together with the launch's 0.3 s this leaves about two thirds of a second of the interval,
    // and the further second below goes past it.
    Seconds(config.InterstitialInterval - 1.0f);
    EXPECT_FALSE(Ads().ShowInterstitial([&] { ++played; })) << "still within the interval of start-up";
    EXPECT_EQ(played, 2);
    Seconds(1.0f);
    EXPECT_TRUE(Ads().ShowInterstitial([&] { ++played; }));
    EXPECT_EQ(played, 2) << "the game starts only when the ad closes";
    Frames(1);
    EXPECT_TRUE(Ads().interstitialVisible());
    EXPECT_TRUE(network->isShowing());
    // Closing too early is ignored, so the callback count must not change yet.
    network->CloseAd();
    EXPECT_TRUE(network->isShowing()) << "no close before the countdown ran out";
    Seconds(network->interstitialSeconds);
    network->CloseAd();
    EXPECT_EQ(played, 3);
    EXPECT_FALSE(Ads().interstitialVisible());
    EXPECT_FALSE(Ads().ShowInterstitial([&] { ++played; })) << "the interval starts again";
    EXPECT_EQ(played, 4);
}

TEST_F(AdsFlowTest, AFullScreenAdFreezesTheGameAndGivesBackTheTimeScaleItHad) {
    // The 0.4 case proves that the scale from before the ad is given back, and not simply 1.
    for (float scale : {1.0f, 0.4f}) {
        SCOPED_TRACE(scale);
        prefs().DeleteAll();
        LaunchLoaded();
        ArmInterstitials();
        int shown = 0, closed = 0;
        Ads().onFullScreenAdShown.AddListener([&] { ++shown; });
        Ads().onFullScreenAdClosed.AddListener([&] { ++closed; });
        // Set after the waiting and just before the request, so it is the value in force when the
        // ad appears.
        engine.time.timeScale = scale;
        int calls = 0;
        ASSERT_TRUE(Ads().ShowInterstitial([&] { ++calls; }));
        Frames(1);
        EXPECT_EQ(engine.time.timeScale, 0.0f);
        EXPECT_EQ(shown, 1) << "the music pauses";
        // The ad's countdown runs on although the time scale is 0; otherwise the close below would
        // be ignored.
        Seconds(network->interstitialSeconds);
        network->CloseAd();
        Frames(2);
        EXPECT_FLOAT_EQ(engine.time.timeScale, scale);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(closed, 1) << "the music resumes";
        // The hub has to be closed before the next round launches another.
        Close(*ZolvaManager::instance);
    }
}

// The danger is the second ad saving the 0 that the first one set, then giving that back as the
// game's own scale when everything is closed.
TEST_F(AdsFlowTest, ASecondAdShownOverTheFirstNeverLeavesTheGameFrozen) {
    LaunchLoaded();
    ArmInterstitials();
    ASSERT_TRUE(Ads().ShowInterstitial(nullptr));
    Frames(1);
    AdInfo info;
    // The SDK reports a rewarded video on top of the interstitial, then both close.
    network->Rewarded.OnAdDisplayedEvent.Invoke("rewarded-unit", info);
    // The events are raised by hand on the network's rewarded side, while its interstitial is
    // still showing.
    network->Rewarded.OnAdHiddenEvent.Invoke("rewarded-unit", info);
    EXPECT_EQ(engine.time.timeScale, 0.0f) << "the interstitial is still up";
    Seconds(network->interstitialSeconds);
    network->CloseAd();
    EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f);
}

TEST_F(AdsFlowTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* what;
        float watched;  // seconds before the close
        bool reward;
    };
    LaunchLoaded();
    for (Case c : {Case{"closed early", 0.4f, false}, Case{"watched in full", 1.1f, true}}) {
        SCOPED_TRACE(c.what);
        // The video shown in the previous round is used up, so a new one needs time to load before
        // the request.
        Seconds(0.3f);  // the next one loads
        std::vector<bool> results;
        ASSERT_TRUE(Ads().ShowRewarded([&](bool r) { results.push_back(r); }));
        Frames(1);
        EXPECT_TRUE(Ads().rewardedVisible());
        EXPECT_EQ(engine.time.timeScale, 0.0f);
        Seconds(c.watched);
        network->CloseAd();
        // Exactly one answer is expected, whether the video was closed early or not.
        EXPECT_THAT(results, ElementsAre(c.reward));
        EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f);
    }
    // Both videos count as shown, including the one that paid nothing.
    EXPECT_EQ(Analytics().GetSession().events["rewarded_show"], 2);
    EXPECT_EQ(ZolvaManager::instance->dataManager->GetRewardedsNb(), 2);
}

TEST_F(AdsFlowTest, AnAdThatFailsToShowStillAnswersItsCallerAndRestoresTheGame) {
    LaunchLoaded();
    ArmInterstitials();
    // One failure for the interstitial and one for the rewarded video.
    network->failDisplays = 2;
    int shown = 0, closed = 0;
    Ads().onFullScreenAdShown.AddListener([&] { ++shown; });
    Ads().onFullScreenAdClosed.AddListener([&] { ++closed; });
    int played = 0;
    // The request is accepted, as an ad is loaded. The failure only comes with the frames below,
    // so the return value alone does not promise that an ad appears.
    ASSERT_TRUE(Ads().ShowInterstitial([&] { ++played; }));
    std::vector<bool> rewards;
    ASSERT_TRUE(Ads().ShowRewarded([&](bool r) { rewards.push_back(r); }));
    Frames(2);
    EXPECT_EQ(played, 1) << "PLAY is not stuck behind the overlay";
    EXPECT_THAT(rewards, ElementsAre(false));
    EXPECT_FALSE(Ads().IsInterstitialOrRewardedVisible());
    // Compares the two counts with each other instead of with a number: what matters is that each
    // pause is matched by a resume.
    EXPECT_EQ(shown, closed) << "the music comes back";
    EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f);
    Seconds(0.3f);
    EXPECT_TRUE(Ads().IsRewardBasedVideo()) << "reloaded after the failure";
}

TEST_F(AdsFlowTest, ASecondRewardedRequestIsAnsweredAndTheFirstKeepsItsCallback) {
    LaunchLoaded();
    std::vector<std::string> answers;
    ASSERT_TRUE(Ads().ShowRewarded([&](bool r) { answers.push_back(std::string("first ") + (r ? "yes" : "no")); }));
    // Refused and answered with false before the call returns, which is why "second no" comes
    // ahead of "first yes".
    EXPECT_FALSE(Ads().ShowRewarded([&](bool r) { answers.push_back(std::string("second ") + (r ? "yes" : "no")); }));
    Seconds(network->rewardedSeconds);
    network->CloseAd();
    EXPECT_THAT(answers, ElementsAre("second no", "first yes"));
}

TEST_F(AdsFlowTest, LoadFailuresAreRetriedAfterTwoSeconds) {
    // LaunchLoaded would not do here, since it asserts that the rewarded video has loaded.
    Launch();
    // Set before any frame runs, so the failures hit the first loads.
    network->failLoads = 3;  // the first loads of the banner, the interstitial and the rewarded video
    Seconds(0.3f);
    EXPECT_FALSE(Ads().IsRewardBasedVideo());
    Seconds(AdsManager::kLoadRetrySeconds);
    EXPECT_TRUE(Ads().IsRewardBasedVideo());
    // Going offline does not take away the video already loaded, so it can still be shown once.
    // What fails is loading its successor.
    engine.platform.SetNetworkReachable(false);
    Seconds(network->rewardedSeconds);
    ASSERT_TRUE(Ads().ShowRewarded(nullptr));
    Seconds(network->rewardedSeconds);
    network->CloseAd();
    Seconds(1.0f);
    EXPECT_FALSE(Ads().IsRewardBasedVideo()) << "nothing loads offline";
    std::vector<bool> results;
    // With nothing loaded the caller is still answered, with false.
    EXPECT_FALSE(Ads().ShowRewarded([&](bool r) { results.push_back(r); }));
    EXPECT_THAT(results, ElementsAre(false));
}

TEST_F(AdsFlowTest, WithAdsSwitchedOffNoInterstitialOrBannerButRewardedVideosStillWork) {
    // Written before the launch so that the hub starts with ads off.
    prefs().SetInt(std::string(ZolvaDataManager::ADSSHOW) + "1", 0);
    LaunchLoaded();
    ArmInterstitials();
    EXPECT_FALSE(Ads().IsInterstitial(true));
    // Passing false asks for the banner to be shown, and it must stay hidden all the same.
    Ads().HideBanner(false);
    EXPECT_FALSE(network->bannerShown());
    EXPECT_TRUE(Ads().ShowRewarded(nullptr));
}

TEST_F(AdsFlowTest, SmallRevenuesAddUpUntilTheyAreWorthReporting) {
    AnswerConsent(true);
    Launch();
    Seconds(0.3f);
    AdInfo info;
    info.adFormat = "INTER";
    info.networkName = "Net";
    info.revenue = 0.00004;
    // Called directly instead of by showing an ad, so the test controls the exact amounts.
    Ads().OnAdRevenuePaidEventRazivid("inter-unit", info);
    ZolvaDataManager& data = *ZolvaManager::instance->dataManager;
    std::map<std::string, double> waiting = data.GetRazIvidRevenue();
    ASSERT_EQ(waiting.size(), 1u) << "kept across restarts";
    EXPECT_NEAR(waiting.begin()->second, 0.00004, 1e-12);
    // The key joins the format, the network name and "ZZ", so revenue is added up separately for
    // each such pair.
    EXPECT_EQ(waiting.begin()->first, "INTERNetZZ");
    // The analytics SDK object does not exist until there is something to report, so null means
    // that nothing was sent.
    ASSERT_EQ(Analytics().sdk(), nullptr) << "nothing reported yet";

    // 0.00004 stayed below the reporting threshold; with this amount the total is 0.00011, which
    // is above it.
    info.revenue = 0.00007;
    Ads().OnAdRevenuePaidEventRazivid("inter-unit", info);
    // Emptied by the report, so the same revenue is not sent twice.
    EXPECT_TRUE(data.GetRazIvidRevenue().empty());
    ASSERT_NE(Analytics().sdk(), nullptr);
    const auto& line = Analytics().sdk()->lines().back();
    EXPECT_EQ(line["name"], "custom_ad_impression_RR");
    EXPECT_NEAR(line["parameters"]["value"].get<double>(), 0.00011, 1e-12);
    EXPECT_EQ(line["parameters"]["currency"], "USD");
    EXPECT_EQ(line["parameters"]["ad_format"], "INTER");
}

TEST_F(AdsFlowTest, TheSdkHearsThePersonalisedAdsConsentOnlyOnceAnswered) {
    struct Case {
        const char* what;
        int ads;  // -1: never answered
        bool consent;
    };
    for (Case c : {Case{"never answered", -1, false}, Case{"refused", 0, false}, Case{"given", 1, true}}) {
        SCOPED_TRACE(c.what);
        prefs().DeleteAll();
        // For -1 no answer is stored at all, and the SDK must then be told the same as after a
        // refusal.
        if (c.ads >= 0) AnswerConsent(true, c.ads == 1);
        Launch();
        Frames(2);
        EXPECT_TRUE(network->IsInitialized());
        EXPECT_EQ(network->hasUserConsent(), c.consent);
        Close(*ZolvaManager::instance);
    }
}

TEST_F(AdsFlowTest, TheRatingPromptHoldsInterstitialsBackAndIsOfferedOnce) {
    config.RateBoxShow = true;
    LaunchLoaded();
    ArmInterstitials();
    ZolvaManager& hub = *ZolvaManager::instance;
    engine::GameObject& panel = Make("Prompt", &hub.gameObject());
    engine::Button& later = Make("Later", &panel).AddComponent<engine::Button>();
    panel.SetActive(false);
    RateManager& rate = Make("RateManager", &hub.gameObject()).AddComponent<RateManager>();
    // The references that a scene would provide are set by hand, before the frame that runs below.
    rate.panel = &panel;
    rate.bLater = &later;
    hub.rateManager = &rate;
    Frames(1);
    // Four levels are too few for the prompt to appear.
    rate.CheckShow(4);
    EXPECT_FALSE(rate.IsShow());
    rate.CheckShow(rate.showAtLevelPlayed);
    ASSERT_TRUE(rate.IsShow());
    // ArmInterstitials made an interstitial available, so the open prompt is what holds it back.
    // It is available again once the prompt is answered.
    EXPECT_FALSE(Ads().IsInterstitial(false));
    later.onClick.Invoke();
    EXPECT_FALSE(rate.IsShow());
    EXPECT_TRUE(Ads().IsInterstitial(false));
    EXPECT_FALSE(rate.Show()) << "answered once, never again";
}

}  // namespace
}  // namespace services_test

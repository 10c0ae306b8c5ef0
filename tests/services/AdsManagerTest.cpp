// Ads without configured ad units: the formats stay off, and every request calls its caller
// back at once, so the game flow never waits for an ad.
#include <gmock/gmock.h>

#include "engine/ui/Image.h"
#include "services/ServicesFixture.h"

namespace services_test {
namespace {

// Checks the ads manager when no ad units are configured, the plain fixture's state. Requests are
// then refused, but their callbacks run before the call returns, so a flow waiting on an ad
// carries on. Most tests use Launch; the overlay test builds its own hub because the images must
// be assigned before the managers start.
class AdsManagerTest : public ServicesFixture {
protected:
    AdsManager& Ads() { return *ZolvaManager::instance->adsManager; }
};

TEST_F(AdsManagerTest, WithoutAdUnitsAdsStayOffAndSayWhy) {
    Launch();
    // Counted, not just looked for: the reason is logged once per launch and not once per format.
    EXPECT_EQ(engine.log.Count("[GameUtils][CONFIG][Ads] not init"), 1);
        EXPECT_FALSE(Ads().IsInterstitial(true));
    EXPECT_FALSE(Ads().IsRewardBasedVideo());
    EXPECT_FALSE(Ads().IsInterstitialOrRewardedVisible());
}

TEST_F(AdsManagerTest, InterstitialRequestsContinueTheFlowAtOnce) {
    Launch();
    // Repeated because a run's first interstitial request is refused even with ads configured; the
    // later rounds show that the missing units are the cause.
    for (int request = 0; request < 3; ++request) {
        SCOPED_TRACE(request);
        int calls = 0;
        EXPECT_FALSE(Ads().ShowInterstitial([&] { ++calls; }, -1.0f, false));
        EXPECT_EQ(calls, 1);
        EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f) << "the game is not frozen";
        // Gives a late second callback the chance to arrive before the count is checked again.
        Frames(1);
        EXPECT_EQ(calls, 1) << "exactly once";
    }
    EXPECT_FALSE(Ads().ShowInterstitial(nullptr)) << "a request without a callback is harmless";
}

TEST_F(AdsManagerTest, RewardedRequestsAreRefusedAtOnce) {
    Launch();
    std::vector<bool> results;
    EXPECT_FALSE(Ads().ShowRewarded([&](bool watched) { results.push_back(watched); }));
    // No frame has run since the request, so the answer came from inside the call.
    EXPECT_THAT(results, testing::ElementsAre(false));
    EXPECT_FALSE(Ads().rewardedVisible());
}

TEST_F(AdsManagerTest, TheAdOverlaysStartHidden) {
    engine::GameObject& overlay = Make("Interstitial");
    engine::GameObject& banner = Make("Banner");
    auto& iInterstitial = overlay.AddComponent<engine::Image>();
    auto& iBanner = banner.AddComponent<engine::Image>();
    engine::GameObject& root = Make("ZolvaManager");
    // Kept inactive while it is put together, so the config and both images are assigned before
    // activation starts the components. Activating earlier would start the ads manager without its
    // overlays.
    root.SetActive(false);
    root.AddComponent<ZolvaManager>().zolvaConfig = engine::AssetRef<ZolvaConfig>(&config);
    AdsManager& ads = Make("AdsManager", &root).AddComponent<AdsManager>();
    ads.iInterstitial = &iInterstitial;
    ads.iBanner = &iBanner;
    root.SetActive(true);
    // Both objects were active when made, so it is the manager's start that hid them.
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_FALSE(banner.activeSelf());
}

}  // namespace
}  // namespace services_test

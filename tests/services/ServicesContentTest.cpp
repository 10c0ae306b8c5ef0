// The authored services hub: its managers and configuration load from content, and the game's
// calls go through.
#include <gmock/gmock.h>

#include <filesystem>

#include "framework/GameTypes.h"
#include "services/ServicesFixture.h"

namespace services_test {
namespace {

// Loads the hub from the repository's content folder instead of assembling it in code as the base
// fixture's Launch does. SetUp registers the game's types and sets the content root, which the
// template load in the test relies on. The test then makes a few calls a game would make on the
// loaded hub.
class ServicesContentTest : public ServicesFixture {
protected:
    void SetUp() override {
        Zolva::RegisterGameTypes(engine);
        engine.resources.SetContentRoot(std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content");
    }
};

TEST_F(ServicesContentTest, TheHubTemplateHasEveryManagerAndTheConfiguration) {
    auto* hubTemplate = engine.resources.Load<engine::Template>("Services/ZolvaManager");
    ASSERT_NE(hubTemplate, nullptr);
    ASSERT_NE(engine.scene.LoadRoot(*hubTemplate), nullptr);
    ZolvaManager* hub = ZolvaManager::instance.Get();
    ASSERT_NE(hub, nullptr);
    EXPECT_NE(hub->zolvaConfig.Get(), nullptr);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
    EXPECT_FALSE(engine.log.Contains("under the hub"));
    EXPECT_FALSE(engine.log.Contains("[Ads] not init")) << "the shipped configuration has ad units";
    bool started = false;
    // The callback runs although no ad is shown, so a game that waits for it to go on is not left
    // hanging.
    EXPECT_FALSE(hub->adsManager->ShowInterstitial([&] { started = true; })) << "never the run's first request";
    EXPECT_TRUE(started);
    EXPECT_FALSE(hub->abTestingManager->IsPlayerSample("RelativeSpeed"));
    hub->OnGameStarted(1);
    EXPECT_TRUE(hub->HasGameStarted);
}

}  // namespace
}  // namespace services_test

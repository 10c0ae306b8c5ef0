// The configuration asset and the toolkit's safety rules: a missing or malformed field is a
// content error naming the file and the field (the default stays), the services' keys never
// reach a log, the first launch's time survives 2038, and the watched-ads and played-levels
// milestones become attribution events.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "app/SceneLoader.h"
#include "framework/GameTypes.h"
#include "services/ServicesFixture.h"
#include "support/Consent.h"
#include "support/GameSlots.h"

namespace services_test {
namespace {

namespace fs = std::filesystem;

// Checks how the configuration asset loads, what the logs contain and how stored values are read
// back. The first two tests build an engine of their own, one over a temporary content folder and
// one over the whole game, and capture the log from before the first load. The others use the
// services fixture, where a launch is a new hub over the same preferences. They write old or
// extreme values straight into that store and read them through the data manager.
TEST(ZolvaConfigAsset, AMissingOrMalformedFieldIsNamedAndKeepsItsDefault) {
    fs::path root = fs::temp_directory_path() / ("spinforge-config-" + std::to_string(::getpid()));
    fs::create_directories(root / "Resources");
    std::ifstream shipped(fs::path(SPINFORGE_SOURCE_DIR) / "content/Resources/ZolvaConfigData.json");
    nlohmann::json config = nlohmann::json::parse(shipped);
    // Starts from the shipped file and breaks two fields in different ways, one absent and one of
    // the wrong type, so that the remaining fields can still be checked as read.
    config.erase("InterstitialInterval");
    config["ABVersion"] = "two";
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // out and closed before the engine loads it.
    std::ofstream(root / "Resources/ZolvaConfigData.json") << config.dump();
    engine::Engine engine;
    engine.log.SetStderrEnabled(false);
    engine.log.StartCapture();
    engine.resources.SetContentRoot(root);
    Zolva::RegisterGameTypes(engine);
    auto* loaded = engine.resources.Load<ZolvaConfig>("ZolvaConfigData");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(engine.log.Contains("ZolvaConfigData.json: data asset 'ZolvaConfig' field 'InterstitialInterval': missing"));
    EXPECT_TRUE(engine.log.Contains("ZolvaConfigData.json: data asset 'ZolvaConfig' field 'ABVersion': expected a whole number"));
    EXPECT_FLOAT_EQ(loaded->InterstitialInterval, 30.0f);
    EXPECT_EQ(loaded->ABVersion, 1);
    EXPECT_EQ(loaded->Name, "Spin Forge") << "the other fields are read";
    fs::remove_all(root);
}

// The whole game with every toolkit log on: neither key appears in the log or the SDK log.
TEST(ToolkitSecrets, TheServicesKeysAreNeverLogged) {
    testing_support::ClearGameSlots();
    fs::path data = fs::temp_directory_path() / ("spinforge-secrets-" + std::to_string(::getpid()));
    fs::create_directories(data);
    engine::Engine engine;
    engine.log.SetStderrEnabled(false);
    engine.log.StartCapture();
    engine.resources.SetContentRoot(fs::path(SPINFORGE_SOURCE_DIR) / "content");
    engine.platform.SetDataFolder(data.string());
    Zolva::RegisterGameTypes(engine);
    testing_support::AnswerConsent(engine.prefs());
    auto* config = engine.resources.Load<ZolvaConfig>("ZolvaConfigData");
    ASSERT_NE(config, nullptr);
    // Set before the scene loads, so that what the services log while starting is searched too.
    config->activeLogs = ZolvaConfig::GUResourceLoad | ZolvaConfig::GURequests | ZolvaConfig::MediationSdk;
    config->VibrationDebugLog = true;
    // The search below means something only if both keys were really loaded, so their lengths are
    // checked first.
    ASSERT_GE(config->MediationSdkKey.size(), 32u);
    ASSERT_EQ(config->MmpSecondaryApiKey.size(), 32u);
    ASSERT_NE(app::LoadScene(engine), nullptr);
    engine.RunFrames(120);
    ZolvaManager::instance->adsManager->ShowMediationDebugger();
    ZolvaManager::instance->OnGameStarted(1);
    ZolvaManager::instance->OnGameFinished(true, 0.0f);
    // Shut down before the file is read, so that anything logged on the way out is searched as
    // well.
    engine.Shutdown();
    std::ifstream in(data / "sdk-events.log");
    std::string sdkLog((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards against an empty pass: if the SDK log were missing or blank, the search for the keys
    // would succeed without having looked at anything.
    EXPECT_THAT(sdkLog, testing::HasSubstr("attribution-secondary")) << "the provider did start";
    for (const std::string& secret : {config->MediationSdkKey, config->MmpSecondaryApiKey}) {
        for (const engine::LogLine& line : engine.log.Captured()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        EXPECT_EQ(sdkLog.find(secret), std::string::npos);
    }
    fs::remove_all(data);
    testing_support::ClearGameSlots();
}

class ToolkitDataTest : public ServicesFixture {};

TEST_F(ToolkitDataTest, TheFirstLaunchTimeIsKeptIn64BitsAndAnOld32BitOneStillReads) {
    // Written before the launch and as a 32-bit value. The launch must keep it, not replace it
    // with the current time.
    prefs().SetInt("TIMESTAMP1", 1700000000);  // stored by an older version
    ZolvaManager& hub = Launch();
    EXPECT_EQ(hub.dataManager->GetStoredTimestamp(), 1700000000);
    Close(hub);
    prefs().DeleteAll();
    ZolvaManager& fresh = Launch();
    int64_t now = ZolvaDataManager::GetTimestamp();
    // With the store emptied, the launch records the current time. Two seconds of slack cover the
    // clock moving on between the launch and the line above.
    EXPECT_NEAR(static_cast<double>(fresh.dataManager->GetStoredTimestamp()), static_cast<double>(now), 2.0);
    // Above 2147483647, the largest signed 32-bit value, so it reads back whole only if 64 bits
    // are kept all the way.
    prefs().SetLong("TIMESTAMP1", int64_t{4102444800});  // 2100-01-01
    EXPECT_EQ(fresh.dataManager->GetStoredTimestamp(), 4102444800);
    // The difference is the current time minus the stored one, so a stored time in the future
    // gives a negative number.
    EXPECT_LT(fresh.dataManager->GetDiffTimestamp(), 0) << "no wrap-around";
}

TEST_F(ToolkitDataTest, WatchedAdsAndPlayedLevelsSendTheirMilestones) {
    AnswerConsent(true);
    ZolvaManager& hub = Launch();
    // The attribution provider is started by the first frame, so the counting begins after it.
    Frames(1);
    ZolvaDataManager& data = *hub.dataManager;
    for (int i = 0; i < 11; ++i) data.IncrementInterstitialsNb();
    for (int i = 0; i < 7; ++i) data.IncrementRewardedsNb();
    // Eleven interstitials pass the mark at 10, and seven rewarded videos reach 2, 5 and 7.
    // ElementsAre also fixes the order and rejects any further event.
    EXPECT_THAT(provider->events, testing::ElementsAre("10_interstitials_watched", "2_rewardeds_watched",
                                                        "5_rewardeds_watched", "7_rewardeds_watched"));
    EXPECT_EQ(data.GetInterstitialsNb(), 11);
}

TEST_F(ToolkitDataTest, AFreshInstallReadsTheDefaults) {
    ZolvaManager& hub = Launch();
    ZolvaDataManager& data = *hub.dataManager;
    EXPECT_TRUE(data.GetSoundEffect());
    EXPECT_TRUE(data.GetSoundMusic());
    EXPECT_TRUE(data.GetVibration());
    EXPECT_TRUE(data.GetAdsShow());
    EXPECT_EQ(data.GetLanguage(), "EN");
    EXPECT_TRUE(data.GetGdprAds()) << "the stored default";
    EXPECT_TRUE(data.GetGdprAnalytics());
    // A yes read from the defaults is not consent: HasAnalyticsConsent stays false until an answer
    // has been stored.
    EXPECT_FALSE(data.IsGdprAnswered()) << "but nothing is allowed until answered";
    EXPECT_FALSE(hub.HasAnalyticsConsent());
    EXPECT_EQ(data.GetLevelPlayed(), 0);
    EXPECT_TRUE(prefs().HasKey("TIMESTAMP1"));
}

}  // namespace
}  // namespace services_test

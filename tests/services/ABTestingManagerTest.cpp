// A/B samples: the versioned names, the uniform draw among control and the configured
// samples, the sample kept for ever, and the game's test names compared against it.
#include <gmock/gmock.h>

#include <map>

#include "services/ServicesFixture.h"

namespace services_test {
namespace {

using testing::ElementsAre;

// Checks how a player's A/B sample is named, drawn, stored and compared. A sample's full name is
// the version, a dash and the trimmed name, such as "3-Blue", and the drawn one is stored in the
// preferences under PLAYER_SAMPLE. Tests that depend on a stored sample write it before the
// launch, because start-up decides whether to keep it or draw again.
class ABTestingManagerTest : public ServicesFixture {
protected:
    // Launches a new hub on every call, so a test calls it once and keeps the reference.
    ABTestingManager& Manager() { return *Launch().abTestingManager; }
};

TEST_F(ABTestingManagerTest, SamplesAreTrimmedAndVersioned) {
    config.ABVersion = 3;
    ABTestingManager& ab = Manager();
    EXPECT_EQ(ab.ConvertSample(" Blue ", false), "3-Blue");
    // With true the name is trimmed but gets no version prefix.
    EXPECT_EQ(ab.ConvertSample(" Blue ", true), "Blue");
    // Set after the launch and still seen below, so the list is built from the config when asked
    // for. Control comes first and counts as a sample, which makes the share 1/3 for two
    // configured names.
    config.ABSamples = {"A", "B"};
    EXPECT_THAT(ab.GetABSamples(), ElementsAre("3-control", "3-A", "3-B"));
    EXPECT_FLOAT_EQ(ab.GetABPercent(), 1.0f / 3.0f);
    EXPECT_TRUE(ABTestingManager::ABSamplesContain(ab.GetABSamples(), "3-A"));
    // The lookup compares full names, so "A" without its version is not found.
    EXPECT_FALSE(ABTestingManager::ABSamplesContain(ab.GetABSamples(), "A"));
}

TEST_F(ABTestingManagerTest, EachSampleIsDrawnWithTheSameChance) {
    config.ABVersion = 2;
    config.ABSamples = {"A", "B"};
    ABTestingManager& ab = Manager();
    std::map<std::string, int> counts;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
        // Removes the previous round's sample, so each draw starts with none.
        ab.SetSample(std::nullopt);
        ab.GenerateSample();
        ++counts[ab.GetSample()];
    }
    // Checked before the loop, because counts[sample] would quietly insert a name that was never
    // drawn.
    ASSERT_EQ(counts.size(), 3u) << "only the three samples are drawn";
    // Each count should be near 3000 / 3 = 1000. A uniform draw has a standard deviation of about
    // 26, so a margin of 120 leaves room of more than four of them.
    for (const char* sample : {"2-control", "2-A", "2-B"})
        EXPECT_NEAR(counts[sample], draws / 3, 120) << sample;
}

TEST_F(ABTestingManagerTest, TheFirstDrawIsKeptAcrossLaunches) {
    config.ABVersion = 2;
    config.ABSamples = {"A", "B"};
    ZolvaManager& hub = Launch();
    // Copied, as the hub is closed before the later launches are compared with it.
    std::string drawn = hub.abTestingManager->GetPlayerSample();
    EXPECT_EQ(prefs().GetString(ABTestingManager::PLAYER_SAMPLE, "?"), drawn);
    Close(hub);
    // Three launches make a lucky match unlikely: a fresh draw each time would agree with the
    // first in just 1 of 27 runs.
    for (int launch = 0; launch < 3; ++launch) {
        ZolvaManager& next = Launch();
        EXPECT_EQ(next.abTestingManager->GetPlayerSample(), drawn);
        Close(next);
    }
}

TEST_F(ABTestingManagerTest, OnlyTheMatchingTestOfTheCurrentVersionIsThePlayers) {
    struct Case {
        const char* stored;
        int version;
        bool a, b, control;
    };
    const Case cases[] = {
        {"2-A", 2, true, false, false},
        {"2-control", 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored '" << c.stored << "' version " << c.version);
        // Each case starts from empty preferences, and the stored sample is in place before the
        // launch reads it.
        prefs().DeleteAll();
        config.ABVersion = c.version;
        config.ABSamples = {"A", "B"};
        prefs().SetString(ABTestingManager::PLAYER_SAMPLE, c.stored);
        ZolvaManager& hub = Launch();
        ABTestingManager& ab = *hub.abTestingManager;
        // The game asks by bare name; "A" matches the stored "2-A" at version 2.
        EXPECT_EQ(ab.IsPlayerSample("A"), c.a);
        EXPECT_EQ(ab.IsPlayerSample("B"), c.b);
        EXPECT_EQ(ab.IsPlayerSample("control"), c.control);
        EXPECT_EQ(prefs().GetString(ABTestingManager::PLAYER_SAMPLE, "?"), c.stored) << "never redrawn";
        Close(hub);
    }
}

TEST_F(ABTestingManagerTest, ANewVersionDrawsAgain) {
    config.ABSamples = {"A", "B"};
    for (const char* stored : {"2-A", ""}) {  // an older version's sample; one drawn with no samples
        SCOPED_TRACE(stored);
        prefs().DeleteAll();
        prefs().SetString(ABTestingManager::PLAYER_SAMPLE, stored);
        config.ABVersion = 3;
        ZolvaManager& hub = Launch();
        std::string drawn = hub.abTestingManager->GetPlayerSample();
        EXPECT_THAT(drawn, testing::StartsWith("3-"));
        EXPECT_EQ(prefs().GetString(ABTestingManager::PLAYER_SAMPLE, "?"), drawn);
        // The draw is random, so the expected answer is derived from it: true after "3-A", false
        // after "3-B" or "3-control".
        EXPECT_EQ(hub.abTestingManager->IsPlayerSample("A"), drawn == "3-A");
        Close(hub);
    }
}

TEST_F(ABTestingManagerTest, WithoutSamplesThePlayerGetsTheEmptySample) {
    ABTestingManager& ab = Manager();
    EXPECT_TRUE(ab.GetABSamples().empty());
    EXPECT_FALSE(ab.IsPlayerSample("RelativeSpeed"));
    EXPECT_FALSE(ab.IsPlayerSample("ActiveJoystick"));
    EXPECT_TRUE(ab.IsSample());
    // The default "?" would come back if nothing had been written, so this tells a stored empty
    // sample from a missing one.
    EXPECT_EQ(prefs().GetString(ABTestingManager::PLAYER_SAMPLE, "?"), "");
}

TEST_F(ABTestingManagerTest, ResultsAreFixedForTheRun) {
    config.ABVersion = 1;
    config.ABSamples = {"RelativeSpeed"};
    prefs().SetString(ABTestingManager::PLAYER_SAMPLE, "1-RelativeSpeed");
    ABTestingManager& ab = Manager();
    EXPECT_TRUE(ab.IsPlayerSample("RelativeSpeed"));
    ab.SetSample("1-control");
    EXPECT_TRUE(ab.IsPlayerSample("RelativeSpeed")) << "cached for the run";
    // Matches part of a name: "Speed" is found in "RelativeSpeed". This is first asked after the
    // sample was changed to control, yet it still answers for the one the run began with.
    EXPECT_TRUE(ab.IsPlayerSampleContaine("Speed"));
    EXPECT_FALSE(ab.IsPlayerSampleContaine("Joystick"));
}

TEST_F(ABTestingManagerTest, SettingNoSampleRemovesTheStoredOne) {
    ABTestingManager& ab = Manager();
    ab.SetSample("");
    EXPECT_TRUE(ab.IsSample()) << "the empty text is a sample";
    // Passing nullopt clears the sample, which is different from setting an empty one.
    ab.SetSample(std::nullopt);
    EXPECT_FALSE(ab.IsSample());
}

}  // namespace
}  // namespace services_test

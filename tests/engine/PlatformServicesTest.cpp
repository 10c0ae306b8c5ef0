// The platform services the toolkit stands on: haptics played on a device's rumble (recorded
// without one), the reachability switch, web pages by http(s) only, kept ids, 64-bit ints in
// both preference stores, and the UI's switch control.
#include <gmock/gmock.h>

#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Toggle.h"
#include "support/SceneFixture.h"

namespace {

// Drives the platform services through the scene fixture's engine and checks what they return, log
// and count. RecordingRumble stands in for a rumble device: it is handed to the platform, and each
// rumble it is asked to play lands in a list the test holds. The preference stores and the random
// fraction need no scene, so their tests build the objects themselves. The switch test uses real
// scene objects, since the switch shows its state by activating another object.
class RecordingRumble : public engine::HapticsDevice {
public:
    explicit RecordingRumble(std::vector<engine::HapticRumble>& played) : _played(played) {}
    bool Play(const engine::HapticRumble& rumble) override {
        _played.push_back(rumble);
        return true;
    }

private:
    // A reference, because the platform takes ownership of the device while the test still has to
    // read the list. The list must exist whenever Play is called.
    std::vector<engine::HapticRumble>& _played;
};

class PlatformServicesTest : public testing_support::SceneFixture {};

TEST_F(PlatformServicesTest, HapticsRumbleOnADeviceAndAreOnlyRecordedWithoutOne) {
    engine.platform.Vibrate(engine::HapticPattern::MediumImpact, engine.log);
    EXPECT_TRUE(engine.log.Contains("[Platform] Vibrate MediumImpact"));
    std::vector<engine::HapticRumble> played;
    engine.platform.SetHapticsDevice(std::make_unique<RecordingRumble>(played));
    // The first call's line has the same prefix that is searched for below, so leaving it in the
    // capture would make that check fail.
    engine.log.ClearCapture();
    engine.platform.Vibrate(engine::HapticPattern::HeavyImpact, engine.log);
    engine.platform.Vibrate(engine::HapticPattern::LightImpact, engine.log);
    // Stops the test before the indexing below if fewer than two rumbles arrived.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_GT(played[0].strength, played[1].strength) << "a heavy impact is stronger than a light one";
    EXPECT_GT(played[1].milliseconds, 0);
    EXPECT_FALSE(engine.log.Contains("[Platform] Vibrate")) << "felt, not written";
    // The count covers both ways: one vibration without a device and two with it.
    EXPECT_EQ(engine.platform.vibrationCount(), 3);
}

TEST_F(PlatformServicesTest, ReachabilityFollowsTheSwitchAndHeadlessRunsAreOnline) {
    EXPECT_TRUE(engine.platform.IsNetworkReachable());
    engine.platform.SetNetworkReachable(false);
    EXPECT_FALSE(engine.platform.IsNetworkReachable());
    // An empty value removes the forced answer, so the platform goes back to the one it gave at
    // the start.
    engine.platform.SetNetworkReachable(std::nullopt);
    EXPECT_TRUE(engine.platform.IsNetworkReachable());
}

TEST_F(PlatformServicesTest, OnlyWebPagesOpenAndEveryRequestIsRecorded) {
    EXPECT_TRUE(engine.platform.OpenURL("https://spinforge.example/privacy", engine.log));
    EXPECT_EQ(engine.platform.lastOpenedUrl(), "https://spinforge.example/privacy");
    EXPECT_FALSE(engine.platform.OpenURL("file:///etc/passwd", engine.log));
    // The refused address did not replace the last one opened.
    EXPECT_EQ(engine.platform.lastOpenedUrl(), "https://spinforge.example/privacy");
    EXPECT_TRUE(engine.log.Contains("Platform : OpenURL : refused \"file:///etc/passwd\""));
}

TEST_F(PlatformServicesTest, TheDeviceIdIsMadeOnceAndKept) {
    std::string id = engine.platform.DeviceUniqueIdentifier(engine.prefs());
    // The shape of a random (version 4) UUID: the third group starts with 4 and the fourth with 8,
    // 9, a or b.
    EXPECT_THAT(id, testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_EQ(engine.platform.DeviceUniqueIdentifier(engine.prefs()), id);
    EXPECT_NE(engine.platform.AdvertisingIdentifier(engine.prefs()), id);
}

TEST(PreferenceStoreLongs, BothStoresKeep64BitsAndReadSmallOnesAsInts) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // database.
    fs::path file = fs::temp_directory_path() / ("spinforge-longs-" + std::to_string(::getpid()) + ".db");
    engine::Log log;
    log.SetStderrEnabled(false);
    engine::MemoryPreferenceStore memory;
    engine::SqlitePreferenceStore sqlite(file.string(), log);
    // The casts give both pointers one type, without which the braced list would have no common
    // element type to loop over.
    for (engine::PreferenceStore* store : {static_cast<engine::PreferenceStore*>(&memory),
                                           static_cast<engine::PreferenceStore*>(&sqlite)}) {
        // Above the 32-bit signed limit of 2147483647, so a store that cut it to an int would lose
        // the value.
        store->SetLong("big", int64_t{4102444800});
        EXPECT_EQ(store->GetLong("big", 0), 4102444800);
        EXPECT_EQ(store->GetInt("big", -1), std::numeric_limits<int>::max()) << "too big for 32 bits: clamped";
        store->SetInt("small", 1700000000);
        EXPECT_EQ(store->GetLong("small", 0), 1700000000) << "an int reads as a long";
        EXPECT_EQ(store->GetInt("small", 0), 1700000000);
    }
    fs::remove(file);
    // SQLite can keep a write-ahead log and a shared-memory file beside the database. Removing a
    // file that does not exist is no error.
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
}

TEST(RandomFraction, NeverReachesOne) {
    engine::Random random(7);
    float highest = 0.0f;
    for (int i = 0; i < 200000; ++i) highest = std::max(highest, random.Fraction());
    EXPECT_LT(highest, 1.0f);
    // Without this lower bound, a generator stuck at small values would pass too. An even spread
    // puts about 200 of the 200000 draws above 0.999.
    EXPECT_GT(highest, 0.999f);
}

TEST_F(PlatformServicesTest, ASwitchFlipsOnClickAndShowsItsMark) {
    engine::GameObject& object = Make("Switch");
    engine::GameObject& mark = Make("Mark", &object);
    // The object is inactive while the switch is added, so graphic is already set when the
    // activation below wakes the component.
    object.SetActive(false);
    engine::Toggle& toggle = object.AddComponent<engine::Toggle>();
    toggle.graphic = &mark;
    object.SetActive(true);
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    toggle.OnUiClick();
    // The click turned it off, so a new switch starts switched on.
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(mark.activeSelf());
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark.activeSelf());
    EXPECT_THAT(heard, testing::ElementsAre(false)) << "set from code: no event";
}

}  // namespace

// Haptics: each preset and caller key vibrates at most once per `delta` seconds of game time,
// and never when the configuration or the player's setting switches vibration off.
#include <gmock/gmock.h>

#include <functional>

#include "services/ServicesFixture.h"

namespace services_test {
namespace {

class VibrationManagerTest : public ServicesFixture {
protected:
    // Calls `call` once per frame of 1/60 s for one second; the vibrations played.
    int VibrationsOverOneSecond(const std::function<void(VibrationManager&)>& call) {
        VibrationManager& v = *ZolvaManager::instance->vibrationManager;
        int before = engine.platform.vibrationCount();
        for (int frame = 0; frame < 60; ++frame) {
            call(v);
            Frames(1);
        }
        return engine.platform.vibrationCount() - before;
    }
};

TEST_F(VibrationManagerTest, RateLimitPerPresetAndKey) {
    struct Case {
        const char* what;
        bool configVibration;
        bool playerSetting;
        std::function<void(VibrationManager&)> call;
        int expected;
    };
    auto medium = [](VibrationManager& v) { v.MediumImpact(0.03f, ""); };
    const Case cases[] = {
        // 0.03 s at 1/60 s per call: every second call.
        {"medium impact with an empty key", true, true, medium, 30},
        {"player switched vibration off", true, false, medium, 0},
        {"configuration without vibration", false, true, medium, 0},
        {"no delay", true, true, [](VibrationManager& v) { v.MediumImpact(0.0f, ""); }, 60},
        {"a longer delay", true, true, [](VibrationManager& v) { v.LightImpact(0.25f, "ui"); }, 4},
        {"two presets do not share a key", true, true,
         [](VibrationManager& v) {
             v.MediumImpact(0.03f, "");
             v.LightImpact(0.03f, "");
         },
         60},
        {"two callers' keys of one preset do not share", true, true,
         [](VibrationManager& v) {
             v.MediumImpact(0.03f, "a");
             v.MediumImpact(0.03f, "b");
         },
         60},
        {"one key shared by two calls", true, true,
         [](VibrationManager& v) {
             v.MediumImpact(0.03f, "");
             v.MediumImpact(0.03f, "");
         },
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().DeleteAll();
        config.Vibration = c.configVibration;
        ZolvaManager& hub = Launch();
        hub.dataManager->SetVibration(c.playerSetting);
        EXPECT_EQ(VibrationsOverOneSecond(c.call), c.expected);
        Close(hub);
    }
}

TEST_F(VibrationManagerTest, TheLimitRunsOnGameTime) {
    Launch();
    engine.time.timeScale = 0.5f;
    // Half speed: 1/120 s of game time per frame, so 0.03 s is every fourth frame.
    EXPECT_EQ(VibrationsOverOneSecond([](VibrationManager& v) { v.SoftImpact(0.03f, ""); }), 15);
}

TEST_F(VibrationManagerTest, SmartImpactPicksThePresetByStrength) {
    Launch();
    VibrationManager& v = *ZolvaManager::instance->vibrationManager;
    for (float impact : {0.9f, 0.5f, 0.1f}) v.SmartImpact(impact, 1.0f, "hit");
    EXPECT_TRUE(engine.log.Contains("[Platform] Vibrate HeavyImpact"));
    EXPECT_TRUE(engine.log.Contains("[Platform] Vibrate MediumImpact"));
    EXPECT_TRUE(engine.log.Contains("[Platform] Vibrate LightImpact"));
    EXPECT_EQ(engine.platform.vibrationCount(), 3);
}

}  // namespace
}  // namespace services_test

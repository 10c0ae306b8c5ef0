// The publisher services hub: one live instance that the game reaches through its registry,
// its child managers, the launch and retention counts kept in the preference store, and the
// level start/finish events the game reports.
#pragma once

#include <chrono>
#include <string>

#include "engine/resources/AssetRef.h"
#include "services/BaseManager.h"
#include "services/ZolvaConfig.h"

namespace Zolva::GameUtils {

class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class FBManager;
class GdprManager;
class I18nManager;
class MmpManager;
class NoInternetManager;
class PushNotificationManager;
class RateManager;
class RequestManager;
class SettingManager;
class SoundManager;
class VibrationManager;
class ZolvaDataManager;

class ZolvaManager : public BaseManager {
public:
    ENGINE_COMPONENT(ZolvaManager)

    static engine::Ref<ZolvaManager> instance;
    static constexpr const char* VERSION = "0.1.0";
    // Preference keys, written straight to the store (no prefix, no version).
    static constexpr const char* PLAYER_LAUNCH_COUNT = "ZOLVA_PLAYER_LAUNCH_COUNT";
    static constexpr const char* PLAYER_GAME_COUNT = "ZOLVA_PLAYER_GAME_COUNT";
    static constexpr const char* PLAYER_FIRST_DAY = "ZOLVA_PLAYER_FIRST_DAY";
    static constexpr const char* PLAYER_RETENTION_D = "ZOLVA_PLAYER_RETENTION_D";
    static constexpr const char* NO_DATE = "NoDate";
    // The configuration asset's name, loaded when the scene gives none.
    static constexpr const char* CONFIG_PATH = "ZolvaConfigData";
    // Debug builds count as development builds: they keep the toolkit's logs and forced samples.
#ifdef NDEBUG
    static constexpr bool kDevelopmentBuild = false;
#else
    static constexpr bool kDevelopmentBuild = true;
#endif

    bool HasGameStarted = false;
    engine::AssetRef<ZolvaConfig> zolvaConfig;

    // Child managers, looked up at creation.
    engine::Ref<ZolvaDataManager> dataManager;
    engine::Ref<ABTestingManager> abTestingManager;
    engine::Ref<AdsManager> adsManager;
    engine::Ref<AnalyticsManager> analyticsManager;
    engine::Ref<FBManager> fbManager;
    engine::Ref<GdprManager> gdprManager;
    engine::Ref<I18nManager> i18nManager;
    engine::Ref<MmpManager> mmpManager;
    engine::Ref<NoInternetManager> noInternetManager;
    engine::Ref<PushNotificationManager> pushNotificationManager;
    engine::Ref<RateManager> rateManager;
    engine::Ref<RequestManager> requestManager;
    engine::Ref<SettingManager> settingManager;
    engine::Ref<VibrationManager> vibrationManager;
    engine::Ref<SoundManager> soundManager;

    void Reflect(engine::Reflector& r) override {
        r("zolvaConfig", zolvaConfig);
    }

    // The configuration asset, or the built-in defaults when the hub has none (logged at creation).
    ZolvaConfig& config() {
        return zolvaConfig ? *zolvaConfig.Get() : _defaultConfig;
    }

    // Analytics and attribution go out only once the player answered the consent screen and
    // allowed analytics (never without a store).
    bool HasAnalyticsConsent();
    // The consent screen was answered (or answered again): the services learn the answers,
    // attribution starts when allowed, and what waits to be sent goes or is dropped.
    void OnConsentAnswered();

    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete, float score);

    bool IsFirstTimeAppLaunched();
    int GetPlayerLaunchCount();
    // The first launch's date in the short date format ("MM/dd/yyyy", UTC); stored today when unset.
    std::string GetPlayerFirstDay();
    bool IsTodayEventSent(int day);
    // True when today (UTC) is `day` days after the first launch.
    bool IsPlayerRetentionDay(int day);
    void CheckMmpLaunchCountEvent();
    void CheckMmpRetentionEvent();

    // Dates in the short date format; parsing fails (false) on any other text.
    static std::string ShortDate(std::chrono::sys_days date);
    static bool ParseShortDate(const std::string& text, std::chrono::sys_days& date);
    static std::chrono::sys_days TodayUtc();

protected:
    void Awake() override;
    void Start() override;

private:
    void _LookUpManagers();
    void _LoadConfig();
    engine::PreferenceStore& _Prefs() const;

    ZolvaConfig _defaultConfig;
};

}  // namespace Zolva::GameUtils

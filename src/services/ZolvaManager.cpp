/*
 * Sets up the hub that the toolkit's managers share and passes the game's events on to them. Awake
 * claims the single instance, loads the configuration, finds the child managers, counts the launch
 * and registers the launch and retention events; Start then initialises attribution, and
 * OnConsentAnswered does so again once the player has chosen. A missing child manager leaves an
 * empty reference, so calls through one are guarded. Launch, game and first-day records go
 * straight to the preference store and so don't depend on dataManager.
 */
#include "services/ZolvaManager.h"

#include <cstdio>

#include "data/SoundManager.h"

#include "services/ABTestingManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/FBManager.h"
#include "services/GdprManager.h"
#include "services/I18nManager.h"
#include "services/MmpManager.h"
#include "services/NoInternetManager.h"
#include "services/PushNotificationManager.h"
#include "services/RateManager.h"
#include "services/RequestManager.h"
#include "services/SettingManager.h"
#include "services/VibrationManager.h"
#include "services/ZolvaDataManager.h"

namespace Zolva::GameUtils {

engine::Ref<ZolvaManager> BaseManager::ZOLVAMANAGER;
engine::Ref<ZolvaManager> ZolvaManager::instance;

void BaseManager::Awake() {
    // The hub reference is static and shared by the managers, so the scene is searched only until
    // one of them has found it.
    if (IsInit()) return;
    for (engine::Transform* root : GetEngine().scene.roots()) {
        if (auto* hub = root->gameObject().GetComponentInChildren<ZolvaManager>(true)) {
            ZOLVAMANAGER = hub;
            return;
        }
    }
}

void BaseManager::OnDestroy() {
    // Clean-up in OnDestroyNotQuitting is skipped while the application shuts down, when other
    // objects may already be gone.
    if (!isQuitting) OnDestroyNotQuitting();
}

namespace {

constexpr int kLaunchCountEvent = 20;  // launches before "20_game_launch"
constexpr int kRetentionDay = 1;

// The first child component of type T under `hub`, warning when there is none: the game's
// calls through the hub skip a missing manager.
template <class T>
engine::Ref<T> FindManager(const ZolvaManager& hub, const char* field) {
    T* found = hub.GetComponentInChildren<T>(true);
    if (!found)
        hub.GetLog().Warning(std::string("[GameUtils] ZolvaManager : no ") + field + " under the hub");
    // An empty reference is a valid result here; the hub's methods test for it before they use the
    // manager.
    return engine::Ref<T>(found);
}

}  // namespace

void ZolvaManager::Awake() {
    // The first hub wins. A second one switches its object off at once, so its managers never
    // start, and goes at the end of the frame.
    if (instance != nullptr && instance.Get() != this) {
        gameObject().SetActive(false);
        Destroy(gameObject());
        return;
    }
    // Must be set before the rest of Awake, since a later hub compares itself with it to know that
    // it has to go.
    instance = this;
    BaseManager::Awake();
    // The engine keeps one scene for the whole run: nothing needs marking to survive a load.
    _LoadConfig();
    // Has to run before the two Check calls below, which do nothing with attribution while
    // mmpManager is empty.
    _LookUpManagers();
    engine::PreferenceStore& prefs = _Prefs();
    // Counted before CheckMmpLaunchCountEvent reads it, so the current run is included: the first
    // launch reads 1, which is what IsFirstTimeAppLaunched compares with.
    prefs.SetInt(PLAYER_LAUNCH_COUNT, prefs.GetInt(PLAYER_LAUNCH_COUNT, 0) + 1);
    CheckMmpLaunchCountEvent();
    CheckMmpRetentionEvent();
    // Changes the loaded configuration in memory, overriding what the asset says. It must follow
    // _LoadConfig: before that, config() could still return _defaultConfig and the loaded asset
    // would keep its logs on.
    if (!kDevelopmentBuild) {
        config().activeLogs = ZolvaConfig::None;
        config().ABDebugLog = false;
    }
    GetLog().Info("[GameUtils] ZolvaManager : Initialize !");
}

void ZolvaManager::_LoadConfig() {
    // An asset assigned in the scene wins over the one loaded by name. If neither exists,
    // zolvaConfig stays empty and config() falls back to _defaultConfig.
    if (zolvaConfig) return;
    zolvaConfig = engine::AssetRef<ZolvaConfig>(GetEngine().resources.Load<ZolvaConfig>(CONFIG_PATH));
    if (!zolvaConfig)
        GetLog().Error(std::string("[GameUtils] ZolvaManager : Awake : no zolvaConfig and no asset ") +
                       CONFIG_PATH + ", using the built-in defaults");
}

void ZolvaManager::_LookUpManagers() {
    dataManager = FindManager<ZolvaDataManager>(*this, "dataManager");
    abTestingManager = FindManager<ABTestingManager>(*this, "abTestingManager");
    adsManager = FindManager<AdsManager>(*this, "adsManager");
    analyticsManager = FindManager<AnalyticsManager>(*this, "analyticsManager");
    fbManager = FindManager<FBManager>(*this, "fbManager");
    gdprManager = FindManager<GdprManager>(*this, "gdprManager");
    i18nManager = FindManager<I18nManager>(*this, "i18nManager");
    mmpManager = FindManager<MmpManager>(*this, "mmpManager");
    noInternetManager = FindManager<NoInternetManager>(*this, "noInternetManager");
    pushNotificationManager = FindManager<PushNotificationManager>(*this, "pushNotificationManager");
    rateManager = FindManager<RateManager>(*this, "rateManager");
    requestManager = FindManager<RequestManager>(*this, "requestManager");
    settingManager = FindManager<SettingManager>(*this, "settingManager");
    vibrationManager = FindManager<VibrationManager>(*this, "vibrationManager");
    soundManager = FindManager<SoundManager>(*this, "soundManager");
}

engine::PreferenceStore& ZolvaManager::_Prefs() const {
    return GetEngine().prefs();
}

bool ZolvaManager::HasAnalyticsConsent() {
    // Without a store there is no recorded answer, which counts as a refusal.
    return dataManager && dataManager->CanSendAnalytics();
}

// Attribution starts on its own, not with the ads: once the managers are all created, and
// only when the player allowed analytics (else when the consent screen says so).
void ZolvaManager::Start() {
    if (mmpManager) mmpManager->Init();
    if (fbManager) fbManager->Init();
}

void ZolvaManager::OnConsentAnswered() {
    bool analytics = HasAnalyticsConsent();
    GetLog().Info(std::string("[GameUtils] ZolvaManager : consent answered, analytics ") +
                  (analytics ? "allowed" : "refused"));
    if (mmpManager) {
        // The answer is handed over before Init so that attribution starts with the new choice.
        // Init may already have been called by Start in this run.
        mmpManager->SetConsent(analytics);
        mmpManager->Init();
    }
    if (fbManager) fbManager->Init();
    if (analyticsManager) analyticsManager->OnConsentChanged();
    if (adsManager) adsManager->InitConsent();
}

// ---- game events ---------------------------------------------------------------------------

void ZolvaManager::OnGameStarted(int level) {
    // HasGameStarted pairs the two events: a second start before a finish is ignored along with
    // its level, and a finish without a start is not counted.
    if (HasGameStarted) return;
    HasGameStarted = true;
    if (analyticsManager) analyticsManager->OnGameStarted(level);
    engine::PreferenceStore& prefs = _Prefs();
    // Counts games started, while LEVEL_PLAYED counts games finished, so the two differ when a
    // game is left midway.
    prefs.SetInt(PLAYER_GAME_COUNT, prefs.GetInt(PLAYER_GAME_COUNT, 0) + 1);
}

void ZolvaManager::OnGameFinished(bool levelComplete, float score) {
    if (!HasGameStarted) return;
    HasGameStarted = false;
    if (analyticsManager) analyticsManager->OnGameFinished(levelComplete, score);
    // Raised before CheckShow, so the rate manager sees a count that includes this game: after the
    // fifth finished game it gets 5.
    if (dataManager) dataManager->IncrementLevelPlayed();
    if (rateManager && dataManager) rateManager->CheckShow(dataManager->GetLevelPlayed());
}

// ---- launches and retention ----------------------------------------------------------------

bool ZolvaManager::IsFirstTimeAppLaunched() {
    return GetPlayerLaunchCount() == 1;
}

int ZolvaManager::GetPlayerLaunchCount() {
    return _Prefs().GetInt(PLAYER_LAUNCH_COUNT, 0);
}

std::string ZolvaManager::GetPlayerFirstDay() {
    std::string day = _Prefs().GetString(PLAYER_FIRST_DAY, NO_DATE);
    // NO_DATE stands for an unset value. Reading therefore writes today's date the first time, and
    // later calls return the stored text.
    if (day == NO_DATE) {
        day = ShortDate(TodayUtc());
        _Prefs().SetString(PLAYER_FIRST_DAY, day);
    }
    return day;
}

bool ZolvaManager::IsTodayEventSent(int day) {
    // The day number is appended to the key, so day 1 is kept under "ZOLVA_PLAYER_RETENTION_D1".
    return _Prefs().GetInt(PLAYER_RETENTION_D + std::to_string(day), 0) == 1;
}

bool ZolvaManager::IsPlayerRetentionDay(int day) {
    std::string firstText = GetPlayerFirstDay();
    std::chrono::sys_days first;
    // Unreadable text is reported and left in the store, because GetPlayerFirstDay replaces only
    // NO_DATE.
    if (!ParseShortDate(firstText, first)) {
        GetLog().Error("[GameUtils] ZolvaManager : IsPlayerRetentionDay : unreadable first day \"" +
                       firstText + "\" under " + PLAYER_FIRST_DAY);
        return false;
    }
    // Compares calendar dates in UTC, not elapsed hours: a first launch at 23:59 makes 00:01
    // already day 1. A first day of 01/31/2024 plus 1 gives 02/01/2024, and a launch on 02/02/2024
    // no longer matches.
    return ShortDate(first + std::chrono::days(day)) == ShortDate(TodayUtc());
}

void ZolvaManager::CheckMmpLaunchCountEvent() {
    // Equality limits this to the twentieth launch itself; launches 19 and 21 register nothing.
    if (GetPlayerLaunchCount() != kLaunchCountEvent || !mmpManager) return;
    engine::Ref<MmpManager> mmp = mmpManager;
    // Registered from Awake, before Start calls Init on the manager. The reference is tested again
    // inside the listener because the manager may be gone when the event fires.
    mmpManager->OnMmpsInit.AddListener(*this, [mmp] {
        if (mmp) mmp->SendEvent(std::to_string(kLaunchCountEvent) + "_game_launch");
    });
}

// The day's event is marked sent only once it went out, so a run whose providers never start
// (no consent yet) leaves it to a later launch of the same day.
void ZolvaManager::CheckMmpRetentionEvent() {
    // The order of these tests matters. IsPlayerRetentionDay stores the first day as a side
    // effect, so testing mmpManager ahead of it would leave the date unrecorded in a game without
    // attribution.
    if (IsTodayEventSent(kRetentionDay) || !IsPlayerRetentionDay(kRetentionDay) || !mmpManager) return;
    engine::Ref<MmpManager> mmp = mmpManager;
    mmpManager->OnMmpsInit.AddListener(*this, [this, mmp] {
        if (mmp && mmp->SendEvent("retention_d" + std::to_string(kRetentionDay)))
            _Prefs().SetInt(PLAYER_RETENTION_D + std::to_string(kRetentionDay), 1);
    });
}

// ---- dates ---------------------------------------------------------------------------------

std::string ZolvaManager::ShortDate(std::chrono::sys_days date) {
    std::chrono::year_month_day ymd(date);
    char text[16];
    // Zero padding gives each date a single spelling, such as "01/05/2024", which lets
    // IsPlayerRetentionDay compare dates as text.
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
    return text;
}

bool ZolvaManager::ParseShortDate(const std::string& text, std::chrono::sys_days& date) {
    unsigned month = 0, day = 0;
    int year = 0;
    char end = 0;
    // The final %c catches trailing text: "01/31/2024" fills three values, "01/31/2024x" fills
    // four and "01/31" two, so the last two are refused.
    if (std::sscanf(text.c_str(), "%2u/%2u/%4d%c", &month, &day, &year, &end) != 3) return false;
    std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(month),
                                    std::chrono::day(day)};
    // Refuses dates that fit the pattern but don't exist, such as 02/30/2024, which the conversion
    // below would turn into 03/01/2024. On failure the caller's date is left unchanged.
    if (!ymd.ok()) return false;
    date = std::chrono::sys_days(ymd);
    return true;
}

std::chrono::sys_days ZolvaManager::TodayUtc() {
    // Rounds down to midnight UTC, so the player's time zone plays no part.
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

}  // namespace Zolva::GameUtils

/*
 * Gathers play data into one session record and posts it as JSON when the session closes.
 * GetSession opens the record on first use, and Update calls it, so a session opens even when no
 * game is played. Game starts, results and named counters write into it while Update sorts frame
 * times into loading, ad and ad-free buckets. Pausing or quitting runs CloseSession, which fills
 * the totals, sends the JSON if consent allows and then discards the record.
 */
#include "services/AnalyticsManager.h"

#include <cmath>

#include "engine/storage/JsonRecord.h"
#include "services/ABTestingManager.h"
#include "services/AdsManager.h"
#include "services/MmpManager.h"
#include "services/PushNotificationManager.h"
#include "services/RequestManager.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

using nlohmann::ordered_json;

void AnalyticsManager::GameData::Reflect(engine::Reflector& r) {
    r("level", level);
    r("score", score);
    r("status", status);
    r("playtime", playtime);
}

void AnalyticsManager::AdData::Reflect(engine::Reflector& r) {
    r("revenue", revenue);
    r("country_code", country_code);
    r("network_name", network_name);
    r("network_placement", network_placement);
    r("placement", placement);
    r("ad_unit_id", ad_unit_id);
    r("creative_id", creative_id);
}

void AnalyticsManager::InAppData::Reflect(engine::Reflector& r) {
    r("id", id);
    r("price", price);
    r("iso_country_code", iso_country_code);
}

void AnalyticsManager::AttributionData::Reflect(engine::Reflector& r) {
    r("is_init", is_init);
    r("advertising_id", advertising_id);
    r("ad_network", ad_network);
    r("campaign_id", campaign_id);
    r("campaign_name", campaign_name);
    r("site_id", site_id);
    r("referrer", referrer);
    r("deferred_deeplink_url", deferred_deeplink_url);
    r("clicked_attribution_link", clicked_attribution_link);
    r("is_first_session", is_first_session);
}

// The events map is not listed here: SessionJson inserts it right after the "attribution" entry,
// so that key must keep its name.
void AnalyticsManager::SessionData::Reflect(engine::Reflector& r) {
    r("key", key);
    r("bundleID", bundleID);
    r("mmp", mmp);
    r("mediation", mediation);
    r("installerName", installerName);
    r("attribution", attribution);
    r("games", games);
    r("inApps", inApps);
    r("ads_interstitial", ads_interstitial);
    r("ads_rewarded", ads_rewarded);
    r("ads_banner", ads_banner);
    r("nb_start", nb_start);
    r("nb_win", nb_win);
    r("nb_lose", nb_lose);
    r("is_first", is_first);
    r("playtime", playtime);
    r("time_load", time_load);
    r("time_ads", time_ads);
    r("time_no_ads", time_no_ads);
    r("fps", fps);
    r("fps_ads", fps_ads);
    r("fps_no_ads", fps_no_ads);
    r("app_tracking_status", app_tracking_status);
    r("push_notif_status", push_notif_status);
}

void AnalyticsManager::AppData::Reflect(engine::Reflector& r) {
    r("device_key", device_key);
    r("device_platform", device_platform);
    r("device_advertising_id", device_advertising_id);
    r("device_model", device_model);
    r("device_os_version", device_os_version);
    r("device_memory_size", device_memory_size);
    r("device_processor_count", device_processor_count);
    r("device_processor_frequency", device_processor_frequency);
    r("device_processor_type", device_processor_type);
    r("game_key", game_key);
    r("game_version", game_version);
    r("game_ab_testing", game_ab_testing);
    r("sdk_version", sdk_version);
}

// For example 2.5 gives 2 and 3.5 gives 4, whereas the std::lround used for playtimes takes a half
// away from zero.
int AnalyticsManager::RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode is to even
}

void AnalyticsManager::Awake() {
    BaseManager::Awake();
    _FillApp();
}

// Runs after the base Awake, which looks up the hub, because the game key comes from the hub's
// configuration. The advertising id and the A/B sample are set in _FillTotals instead, when the
// session closes.
void AnalyticsManager::_FillApp() {
    engine::Engine& e = GetEngine();
    _app.device_key = e.platform.DeviceUniqueIdentifier(e.prefs());
    _app.device_model = e.platform.deviceModel();
    _app.device_os_version = e.platform.operatingSystem();
    _app.device_memory_size = e.platform.systemMemoryMegabytes();
    _app.device_processor_count = e.platform.processorCount();
    _app.game_version = e.platform.appVersion();
    _app.sdk_version = ZolvaConfig::VERSION;
    if (IsInit()) _app.game_key = ZOLVAMANAGER->config().gameZolvaId;
}

// Asked afresh on each call, so the consent in force when the session closes decides for
// everything gathered in it.
bool AnalyticsManager::_AllowsSending() const {
    return IsInit() && ZOLVAMANAGER->HasAnalyticsConsent();
}

// Opening also restarts the clock, the loading-frame count and the three frame-time buckets, so
// nothing carries over from the previous session. The returned reference dies with CloseSession;
// fetch it again rather than keep it.
AnalyticsManager::SessionData& AnalyticsManager::GetSession() {
    if (_session) return *_session;
    // Assigned rather than emplaced: clang 14 cannot tell this nested record is default-constructible.
    _session = SessionData();
    SessionData& s = *_session;
    s.key = engine::NewGuid();
    s.bundleID = "games.spinforge";
    s.mediation = "LOCAL";
    s.installerName = "local";
    if (IsInit() && ZOLVAMANAGER->mmpManager) s.mmp = ZOLVAMANAGER->mmpManager->ActiveProviderName();
    s.attribution.is_init = IsInit() && ZOLVAMANAGER->mmpManager && ZOLVAMANAGER->mmpManager->initialised();
    _sessionStart = GetTime().unscaledTime;
    _sessionFrames = 0;
    _load = _ads = _noAds = {};
    return s;
}

void AnalyticsManager::Update() {
    GetSession();
    double dt = GetTime().unscaledDeltaTime;
    // The first 10 updates of a session count as loading, ads or not; each later frame lands in
    // exactly one of the other two buckets, so the three add up to the whole measured time.
    if (_sessionFrames < kLoadFrames) {
        ++_sessionFrames;
        _load.seconds += dt;
        ++_load.frames;
        return;
    }
    bool ads = IsInit() && ZOLVAMANAGER->adsManager && ZOLVAMANAGER->adsManager->IsInterstitialOrRewardedVisible();
    FrameTimes& split = ads ? _ads : _noAds;
    split.seconds += dt;
    ++split.frames;
}

// Starting again while a game is open adds a second record; the earlier one keeps its empty status
// and stays counted in nb_start.
void AnalyticsManager::OnGameStarted(int level) {
    SessionData& s = GetSession();
    GameData game;
    game.level = level;
    s.games.push_back(game);
    ++s.nb_start;
    _gameOpen = true;
    _gameStartTime = GetTime().unscaledTime;
}

void AnalyticsManager::OnGameFinished(bool win, float score) {
    SessionData& s = GetSession();
    // A game left open when its session closed cannot be finished in the next one, since
    // CloseSession clears _gameOpen; the result is dropped.
    if (!_gameOpen || s.games.empty()) {
        GetLog().Warning("[GameUtils] AnalyticsManager : OnGameFinished : no game was started");
        return;
    }
    _gameOpen = false;
    GameData& game = s.games.back();
    game.status = win ? "WIN" : "LOSE";
    game.score = score;
    game.playtime = static_cast<int>(std::lround((GetTime().unscaledTime - _gameStartTime) * 1000.0));
    --s.nb_start;
    ++(win ? s.nb_win : s.nb_lose);
}

void AnalyticsManager::AddEvent(const std::string& key, int amount) {
    GetSession().events[key] += amount;
}

// CloseSession calls this before SessionJson, which serialises the fields as they stand and
// computes no totals of its own.
void AnalyticsManager::_FillTotals(SessionData& s) {
    engine::Engine& e = GetEngine();
    double now = GetTime().unscaledTime;
    if (IsInit() && ZOLVAMANAGER->dataManager)
        ZOLVAMANAGER->dataManager->SetAdvertisingId(e.platform.AdvertisingIdentifier(e.prefs()));
    _app.device_advertising_id = IsInit() && ZOLVAMANAGER->dataManager ? ZOLVAMANAGER->dataManager->GetAdvertisingId() : "";
    if (IsInit() && ZOLVAMANAGER->abTestingManager) _app.game_ab_testing = ZOLVAMANAGER->abTestingManager->GetPlayerSample();
    s.is_first = IsInit() && ZOLVAMANAGER->IsFirstTimeAppLaunched();
    s.playtime = static_cast<int>(std::lround((now - _sessionStart) * 1000.0));
    s.time_load = RoundHalfEven(_load.seconds);
    s.time_ads = RoundHalfEven(_ads.seconds);
    s.time_no_ads = RoundHalfEven(_noAds.seconds);
    // An empty bucket gives 0 instead of a division by zero. With 10 loading frames in 2 s and 590
    // ad-free frames in 10 s, fps is 600 / 12 = 50, fps_no_ads is 59 and fps_ads is 0.
    auto rate = [](int frames, double seconds) { return seconds > 0.0 ? RoundHalfEven(frames / seconds) : 0; };
    int frames = _load.frames + _ads.frames + _noAds.frames;
    s.fps = rate(frames, _load.seconds + _ads.seconds + _noAds.seconds);
    s.fps_ads = rate(_ads.frames, _ads.seconds);
    s.fps_no_ads = rate(_noAds.frames, _noAds.seconds);
    s.app_tracking_status = "";
    s.push_notif_status = IsInit() && ZOLVAMANAGER->pushNotificationManager
                              ? ZOLVAMANAGER->pushNotificationManager->GetStatus()
                              : "";
    // An unfinished game gets the time played so far, while its status stays empty.
    if (_gameOpen && !s.games.empty())
        s.games.back().playtime = static_cast<int>(std::lround((now - _gameStartTime) * 1000.0));
}

ordered_json AnalyticsManager::SessionJson() {
    SessionData& s = GetSession();
    ordered_json app = ordered_json::parse(engine::ToJson(_app));
    ordered_json session = ordered_json::parse(engine::ToJson(s));
    ordered_json events = ordered_json::object();
    for (const auto& [key, amount] : s.events) events[key] = amount;
    // The events sit after the attribution record, as the record lists them.
    ordered_json ordered;
    for (auto& [key, value] : session.items()) {
        ordered[key] = value;
        if (key == "attribution") ordered["events"] = events;
    }
    app["session"] = ordered;
    return app;
}

// Does nothing without an open session, so a quit straight after a pause does not post twice. The
// reset has to follow SessionJson, which goes through GetSession and would otherwise open and send
// a blank session.
void AnalyticsManager::CloseSession() {
    if (!_session) return;
    _FillTotals(*_session);
    if (_AllowsSending() && ZOLVAMANAGER->requestManager) {
        ZOLVAMANAGER->requestManager->PostKept(SESSION_PATH, SessionJson());
    } else {
        GetLog().Info("[GameUtils] AnalyticsManager : session not sent: no analytics consent");
    }
    _session.reset();
    _gameOpen = false;
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    if (paused) CloseSession();
}

void AnalyticsManager::OnApplicationQuit() {
    BaseManager::OnApplicationQuit();
    CloseSession();
}

void AnalyticsManager::SendSdkEvent(const std::string& eventName, const ordered_json& parameters) {
    if (!_AllowsSending()) return;
    if (!_sdk) _sdk = std::make_unique<LocalSdkLog>("analytics", GetEngine().platform.dataFolder());
    _sdk->Write("event", {{"name", eventName}, {"parameters", parameters}});
}

// Only a refusal gets past this test. The open session is left alone, as CloseSession checks
// consent itself.
void AnalyticsManager::OnConsentChanged() {
    if (_AllowsSending() || !IsInit() || !ZOLVAMANAGER->requestManager) return;
    ZOLVAMANAGER->requestManager->DropKept();
}

}  // namespace Zolva::GameUtils

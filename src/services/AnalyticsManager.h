// The analytics session: one per foreground period, with the app record, the games played,
// named counters, the ads shown and the frame times, posted to the publisher API when the
// app pauses or quits (kept and sent again later when the API is away). Nothing is sent, and
// no analytics-SDK event goes out, unless the player allowed analytics on the consent screen.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/BaseManager.h"
#include "services/sdk/LocalSdkLog.h"

namespace Zolva::GameUtils {

class AnalyticsManager : public BaseManager {
public:
    ENGINE_COMPONENT(AnalyticsManager)

    static constexpr const char* SESSION_PATH = "analytics/session";
    static constexpr int kLoadFrames = 10;  // the first frames count as loading

    struct GameData {
        int level = 0;
        float score = 0.0f;
        std::string status;  // "WIN" or "LOSE" once finished, empty while open
        int playtime = 0;    // milliseconds from start to finish
        void Reflect(engine::Reflector& r);
    };

    struct AdData {
        float revenue = 0.0f;
        std::string country_code, network_name, network_placement, placement, ad_unit_id, creative_id;
        void Reflect(engine::Reflector& r);
    };

    struct InAppData {
        std::string id, price, iso_country_code;
        void Reflect(engine::Reflector& r);
    };

    struct AttributionData {
        bool is_init = false;
        std::string advertising_id, ad_network, campaign_id, campaign_name, site_id, referrer,
            deferred_deeplink_url;
        bool clicked_attribution_link = false;
        bool is_first_session = false;
        void Reflect(engine::Reflector& r);
    };

    struct SessionData {
        std::string key, bundleID, mmp, mediation, installerName;
        AttributionData attribution;
        std::map<std::string, int> events;  // written as a JSON object
        std::vector<GameData> games;
        std::vector<InAppData> inApps;
        std::vector<AdData> ads_interstitial, ads_rewarded, ads_banner;
        int nb_start = 0;  // games started and not finished
        int nb_win = 0;
        int nb_lose = 0;
        bool is_first = false;
        int playtime = 0;  // milliseconds since the session began
        int time_load = 0, time_ads = 0, time_no_ads = 0;  // whole seconds
        int fps = 0, fps_ads = 0, fps_no_ads = 0;
        std::string app_tracking_status, push_notif_status;
        void Reflect(engine::Reflector& r);
    };

    struct AppData {
        std::string device_key;
        int device_platform = 2;
        std::string device_advertising_id, device_model, device_os_version;
        int device_memory_size = 0, device_processor_count = 0, device_processor_frequency = 0;
        std::string device_processor_type, game_key, game_version, game_ab_testing, sdk_version;
        void Reflect(engine::Reflector& r);
    };

    // A new open game record; the start count grows by 1.
    void OnGameStarted(int level);
    // Completes the open record; the start count shrinks and the win or lose count grows.
    void OnGameFinished(bool win, float score);
    // The open session, created on first use.
    SessionData& GetSession();
    bool HasSession() const { return _session.has_value(); }
    void AddEvent(const std::string& key, int amount);
    void InterstitialShow() { AddEvent("interstitial_show", 1); }
    void InterstitialClick() { AddEvent("interstitial_click", 1); }
    void RewardedShow() { AddEvent("rewarded_show", 1); }
    void RewardedClick() { AddEvent("rewarded_click", 1); }
    void BannerShow() { AddEvent("banner_show", 1); }
    void BannerClick() { AddEvent("banner_click", 1); }

    // Closes the session: its totals are filled in and, with consent, it is posted (kept until
    // the API takes it). The next use opens a new one.
    void CloseSession();
    // The app record with the session as the API receives it.
    nlohmann::ordered_json SessionJson();

    // An event for the analytics SDK (the local stand-in), with consent only.
    void SendSdkEvent(const std::string& eventName,
                      const nlohmann::ordered_json& parameters = nlohmann::ordered_json::object());
    const LocalSdkLog* sdk() const { return _sdk.get(); }
    // The consent screen was answered: a refusal drops every session waiting to be sent.
    void OnConsentChanged();

    // Rounded to the nearest whole number, a half going to the even neighbour.
    static int RoundHalfEven(double value);

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct FrameTimes {
        int frames = 0;
        double seconds = 0.0;
    };
    void _FillApp();
    void _FillTotals(SessionData& session);
    bool _AllowsSending() const;

    AppData _app;
    std::optional<SessionData> _session;
    double _sessionStart = 0.0;  // real seconds
    int _sessionFrames = 0;
    FrameTimes _load, _ads, _noAds;
    bool _gameOpen = false;
    double _gameStartTime = 0.0;  // real seconds of the open game's start
    std::unique_ptr<LocalSdkLog> _sdk;
};

}  // namespace Zolva::GameUtils

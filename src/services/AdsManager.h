// Banner, interstitial and rewarded advertising through the mediation SDK (on this platform
// the local ad network). Interstitials are paced (never the run's first request, never within
// the interval of start-up or of the last one); while a full-screen ad is up the game is
// frozen and told (onFullScreenAdShown / onFullScreenAdClosed, where the music pauses and
// resumes). Every caller is answered exactly once, also when an ad fails to show.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "services/BaseManager.h"
#include "services/AnalyticsManager.h"
#include "services/sdk/MediationSdk.h"

namespace engine {
class Image;
}

namespace Zolva::GameUtils {

class AdsManager : public BaseManager {
public:
    ENGINE_COMPONENT(AdsManager)

    static constexpr const char* DATA_PRIVACY_URL = "https://spinforge.example/privacy";
    static constexpr const char* BANNER_PLACEMENT = "MY_BANNER_PLACEMENT";
    static constexpr const char* AD_PLATFORM = "LOCAL_MEDIATION";
    static constexpr double kReportThreshold = 0.0001;  // USD: smaller amounts wait
    static constexpr float kLoadRetrySeconds = 2.0f;

    engine::Ref<engine::Image> iInterstitial;  // overlay while an interstitial is pending
    engine::Ref<engine::Image> iLoader;        // spinning loader on that overlay
    engine::Ref<engine::Image> iBanner;        // placeholder where the banner is
    engine::Ref<MediationSdk> sdk;             // the mediation SDK; may be empty (ads off)
    std::function<void(bool)> aRewarded;       // the current rewarded video's callback
    std::function<void()> aInterstitial;       // the current interstitial's callback

    // A full-screen ad was asked for / is over: the sound service's music is paused and resumed
    // with them, and other listeners may follow.
    engine::Event<> onFullScreenAdShown;
    engine::Event<> onFullScreenAdClosed;

    void Reflect(engine::Reflector& r) override;

    bool rewardedVisible() const { return _rewardedVisible; }
    bool interstitialVisible() const { return _interstitialVisible; }
    float delayInterstitial() const { return _delayInterstitial; }
    bool hasDataPrivacy() const { return _hasDataPrivacy; }

    // True when an interstitial is being shown; otherwise `action` has already run.
    bool ShowInterstitial(std::function<void()> action, float delai = -1.0f, bool force = false);
    // True when a rewarded video is being shown; otherwise `action(false)` has already run.
    bool ShowRewarded(std::function<void(bool)> action);
    bool IsInterstitialOrRewardedVisible() const { return _rewardedVisible || _interstitialVisible; }
    bool IsInterstitial(bool force);
    bool IsRewardBasedVideo();
    bool IsAdsShow();
    float GetInterstitialDelay();
    void HideBanner(bool hide);
    bool bannerHidden() const { return _bannerHide; }
    // The consent screen where it applies, else the privacy page.
    void DisplayGDPR();
    // Tells the SDK the player's ad consent (personalised ads only once answered yes).
    void InitConsent();
    void ShowMediationDebugger();
    std::string GetAppTrackingStatus() const { return ""; }
    void TimeScaleOff();
    void TimeScaleOn();

    void LoadInterstitial();
    void LoadRewardedAd();

    // Revenue of one paid impression: reported once the amounts of its format, network and
    // country reach the threshold; smaller ones wait in the store.
    void OnAdRevenuePaidEventRazivid(const std::string& adUnitId, const AdInfo& adInfo);
    AnalyticsManager::AdData OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

    // Ad unit ids of this platform, from the configuration.
    std::string GetInterstitialKey();
    std::string GetRewardedKey();
    std::string GetBannerKey();
    std::string GetAmazonAppID();
    std::string GetAmazonInterstitialKey();
    std::string GetAmazonRewardedKey();
    std::string GetAmazonBannerKey();
    void InitAmazon() {}
    void RequestAmazonBanner() {}

protected:
    void Awake() override;
    void Update() override;

private:
    void OnSdkInitializedEvent(const SdkConfiguration& configuration);
    void _InitAds();
    void _WireClicksAndRevenue(AdFormatEvents& e, void (AnalyticsManager::*click)(),
                               std::vector<AnalyticsManager::AdData> AnalyticsManager::SessionData::*list);
    void _InitBanner();
    void _InitInterstitial();
    void _InitRewarded();
    void _ShowInterstitial();
    // A full-screen ad up or down: the game's time scale is saved by the first and restored
    // by the last, so ads over ads never leave the game frozen.
    // The music pauses from the request and resumes once the ad is over, shown or not.
    void _PauseMusic();
    void _ResumeMusic();
    void _FullScreenUp();
    void _FullScreenDown();
    void _FinishInterstitial();
    void _FinishRewarded(bool granted);
    void _RetryLater(void (AdsManager::*load)());
    AnalyticsManager* _Analytics();

    bool _rewardedVisible = false;
    bool _interstitialVisible = false;
    bool _finishRewarded = false;
    float _delayInterstitial = 0.0f;       // seconds of real time before another interstitial
    bool _isEnableRewarded = false, _isEnableInterstitial = false, _isEnableBanner = false;
    bool _bannerHide = true;
    bool _hasDataPrivacy = false;
    bool _canDisplayInterstitial = false;  // armed by the run's first interstitial request
    bool _interstitialPending = false;     // asked for, not closed yet
    bool _rewardedPending = false;
    SdkConfiguration _sdkConfiguration;
    float _onDisplayTimeScale = 0.0f;
    int _fullScreenUp = 0;
    double _showInterstitialAt = -1.0;     // game time of a delayed show; < 0: none
    std::vector<std::pair<double, void (AdsManager::*)()>> _retries;  // unscaled time, load
    std::vector<std::function<void()>> _interstitialWaiting;  // callers queued behind the current one
    std::map<std::string, double> _tooSmallRevenuesRR;
};

}  // namespace Zolva::GameUtils

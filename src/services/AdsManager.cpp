/*
 * Runs banner, interstitial and rewarded ads on top of the mediation SDK's events. Awake
 * configures and starts the SDK; its initialized event passes on the consent, then wires and
 * starts each format that has a key. A Show call that is accepted marks the ad pending and pauses
 * the music, and the SDK's hidden or display-failed event reaches the matching _Finish method,
 * which resumes the music and runs the callback. The pending flags keep that to one answer per
 * request, while _fullScreenUp counts visible ads. Update drives the delayed show, the pacing
 * timer and the load retries.
 */
#include "services/AdsManager.h"

#include "data/SoundManager.h"
#include "engine/ui/Image.h"
#include "services/GdprManager.h"
#include "services/RateManager.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

namespace {

constexpr float kLoaderDegreesPerSecond = -270.0f;

void Show(const engine::Ref<engine::Image>& image, bool show) {
    if (image) image->gameObject().SetActive(show);
}

}  // namespace

void AdsManager::Reflect(engine::Reflector& r) {
    r("iInterstitial", iInterstitial);
    r("iLoader", iLoader);
    r("iBanner", iBanner);
    r("sdk", sdk);
}

AnalyticsManager* AdsManager::_Analytics() {
    return IsInit() ? ZOLVAMANAGER->analyticsManager.Get() : nullptr;
}

// ---- start-up ------------------------------------------------------------------------------

void AdsManager::Awake() {
    BaseManager::Awake();
    Show(iBanner, false);
    Show(iInterstitial, false);
    // The key getters return empty text without a manager, so getting past this check also means
    // ZOLVAMANAGER can be read below.
    if (GetInterstitialKey().empty() && GetRewardedKey().empty() && GetBannerKey().empty()) {
        ZolvaConfig::LogWarning(GetLog(), "[Ads] not init");
        return;
    }
    if (!sdk) {
        ZolvaConfig::LogWarning(GetLog(), "[Ads] no mediation SDK under the ads manager; ads stay off");
        return;
    }
    engine::PreferenceStore& prefs = GetEngine().prefs();
    const ZolvaConfig& config = ZOLVAMANAGER->config();
    // Subscribed before InitializeSdk, so the event is not missed even if the SDK raises it during
    // that call.
    sdk->OnSdkInitializedEvent.AddListener(*this, [this](const SdkConfiguration& c) { OnSdkInitializedEvent(c); });
    sdk->SetSdkKey(config.MediationSdkKey);
    sdk->SetUserId(GetEngine().platform.DeviceUniqueIdentifier(prefs));
    sdk->SetVerboseLogging(config.HasLog(ZolvaConfig::MediationSdk));
    sdk->InitializeSdk();
}

void AdsManager::OnSdkInitializedEvent(const SdkConfiguration& configuration) {
    _sdkConfiguration = configuration;
    if (configuration.consentDialogState == 1) _hasDataPrivacy = true;
    // Consent goes to the SDK before _InitAds requests the first ads, so those requests already
    // follow the player's choice.
    InitConsent();
    _InitAds();
}

void AdsManager::InitConsent() {
    if (!sdk || !sdk->IsInitialized()) return;
    // A missing manager or data manager counts as no consent. This runs again when the consent
    // screen calls back, see DisplayGDPR.
    bool consent = IsInit() && ZOLVAMANAGER->dataManager && ZOLVAMANAGER->dataManager->CanPersonaliseAds();
    sdk->SetHasUserConsent(consent);
    sdk->SetIsAgeRestrictedUser(false);
}

void AdsManager::_InitAds() {
    // Stored amounts must be in the map before any revenue event, because each event hands the
    // whole map back to the store and would replace them.
    if (IsInit() && ZOLVAMANAGER->dataManager) _tooSmallRevenuesRR = ZOLVAMANAGER->dataManager->GetRazIvidRevenue();
    _InitBanner();
    _InitInterstitial();
    _InitRewarded();
}

// Clicks count for analytics; every paid impression joins the session's list of its format and
// the revenue accumulator.
void AdsManager::_WireClicksAndRevenue(AdFormatEvents& e, void (AnalyticsManager::*click)(),
                                       std::vector<AnalyticsManager::AdData> AnalyticsManager::SessionData::*list) {
    // click and list are member pointers, so one wiring serves the three formats; the analytics
    // manager is looked up at each event and may be absent.
    e.OnAdClickedEvent.AddListener(*this, [this, click](const std::string&, const AdInfo&) {
        if (AnalyticsManager* a = _Analytics()) (a->*click)();
    });
    e.OnAdRevenuePaidEvent.AddListener(*this, [this, list](const std::string& unit, const AdInfo& info) {
        if (AnalyticsManager* a = _Analytics()) (a->GetSession().*list).push_back(OnAdRevenuePaidEvent(unit, info));
        OnAdRevenuePaidEventRazivid(unit, info);
    });
}

void AdsManager::_InitBanner() {
    if (GetBannerKey().empty()) return;
    _isEnableBanner = true;
    sdk->CreateBanner(GetBannerKey(), BannerPosition::BottomCenter, BANNER_PLACEMENT);
    AdFormatEvents& e = sdk->Banner;
    _WireClicksAndRevenue(e, &AnalyticsManager::BannerClick, &AnalyticsManager::SessionData::ads_banner);
    e.OnAdLoadedEvent.AddListener(*this, [this](const std::string&, const AdInfo&) {
        if (AnalyticsManager* a = _Analytics()) a->BannerShow();
    });
    if (IsInit() && ZOLVAMANAGER->config().BannerDisplayOnInit) HideBanner(false);
}

void AdsManager::_InitInterstitial() {
    if (GetInterstitialKey().empty()) return;
    _isEnableInterstitial = true;
    _delayInterstitial = GetInterstitialDelay();
    AdFormatEvents& e = sdk->Interstitial;
    _WireClicksAndRevenue(e, &AnalyticsManager::InterstitialClick, &AnalyticsManager::SessionData::ads_interstitial);
    e.OnAdLoadFailedEvent.AddListener(*this, [this](const std::string&, const AdError&) {
        _RetryLater(&AdsManager::LoadInterstitial);
    });
    // This path does not call _FullScreenDown, because only the displayed event raises the count.
    // It requests a new ad and still answers the callers.
    e.OnAdDisplayFailedEvent.AddListener(*this, [this](const std::string&, const AdError&, const AdInfo&) {
        LoadInterstitial();
        _FinishInterstitial();
    });
    e.OnAdDisplayedEvent.AddListener(*this, [this](const std::string&, const AdInfo&) {
        _interstitialVisible = true;
        _FullScreenUp();
        if (AnalyticsManager* a = _Analytics()) a->InterstitialShow();
        if (IsInit() && ZOLVAMANAGER->dataManager) ZOLVAMANAGER->dataManager->IncrementInterstitialsNb();
    });
    e.OnAdHiddenEvent.AddListener(*this, [this](const std::string&, const AdInfo&) {
        _interstitialVisible = false;
        // The time scale is restored and the next load requested before _FinishInterstitial,
        // because the callbacks it runs may change the time scale or ask for another ad.
        _FullScreenDown();
        LoadInterstitial();
        _FinishInterstitial();
    });
    LoadInterstitial();
}

void AdsManager::_InitRewarded() {
    if (GetRewardedKey().empty()) return;
    _isEnableRewarded = true;
    AdFormatEvents& e = sdk->Rewarded;
    _WireClicksAndRevenue(e, &AnalyticsManager::RewardedClick, &AnalyticsManager::SessionData::ads_rewarded);
    sdk->OnAdReceivedRewardEvent.AddListener(*this, [this](const std::string&, const AdInfo&) { _finishRewarded = true; });
    e.OnAdLoadFailedEvent.AddListener(*this, [this](const std::string&, const AdError&) {
        _RetryLater(&AdsManager::LoadRewardedAd);
    });
    e.OnAdDisplayFailedEvent.AddListener(*this, [this](const std::string&, const AdError&, const AdInfo&) {
        LoadRewardedAd();
        _FinishRewarded(false);
    });
    e.OnAdDisplayedEvent.AddListener(*this, [this](const std::string&, const AdInfo&) {
        _rewardedVisible = true;
        _FullScreenUp();
        if (AnalyticsManager* a = _Analytics()) a->RewardedShow();
        if (IsInit() && ZOLVAMANAGER->dataManager) ZOLVAMANAGER->dataManager->IncrementRewardedsNb();
    });
    e.OnAdHiddenEvent.AddListener(*this, [this](const std::string&, const AdInfo&) {
        _rewardedVisible = false;
        _FullScreenDown();
        LoadRewardedAd();
        // True only if the reward event came since the last ShowRewarded cleared the flag; closing
        // without it answers false.
        _FinishRewarded(_finishRewarded);
    });
    LoadRewardedAd();
}

void AdsManager::LoadInterstitial() {
    if (sdk && _isEnableInterstitial) sdk->LoadInterstitial(GetInterstitialKey());
}

void AdsManager::LoadRewardedAd() {
    if (sdk && _isEnableRewarded) sdk->LoadRewardedAd(GetRewardedKey());
}

void AdsManager::_RetryLater(void (AdsManager::*load)()) {
    // Unscaled time keeps the wait running while a full-screen ad holds the time scale at 0. A
    // failure at 10.0 s is retried from 12.0 s on.
    _retries.emplace_back(GetTime().unscaledTime + kLoadRetrySeconds, load);
}

// ---- frame ---------------------------------------------------------------------------------

void AdsManager::Update() {
    if (iLoader) iLoader->transform().Rotate({0.0f, 0.0f, kLoaderDegreesPerSecond * GetTime().deltaTime});
    if (_delayInterstitial > 0.0f) _delayInterstitial -= GetTime().unscaledDeltaTime;
    if (_showInterstitialAt >= 0.0 && GetTime().time >= _showInterstitialAt) {
        _showInterstitialAt = -1.0;
        _ShowInterstitial();
    }
    if (_retries.empty()) return;
    // Read once: a load that fails during this loop queues its retry about 2 s after now, so it is
    // kept for a later frame instead of repeating here.
    double now = GetTime().unscaledTime;
    for (size_t i = 0; i < _retries.size();) {
        if (_retries[i].first > now) {
            ++i;
            continue;
        }
        auto load = _retries[i].second;
        // Erased before the call because load may append to _retries through a failure event,
        // which could move the elements. The index stays, as the next entry has slid into its
        // place.
        _retries.erase(_retries.begin() + static_cast<long>(i));
        (this->*load)();
    }
}

// ---- time scale ----------------------------------------------------------------------------

void AdsManager::TimeScaleOff() {
    // Must not run twice without TimeScaleOn between: the second call would save 0 as the scale to
    // restore. _FullScreenUp guards its own calls with the counter.
    _onDisplayTimeScale = GetTime().timeScale;
    GetEngine().time.timeScale = 0.0f;
}

void AdsManager::TimeScaleOn() {
    GetEngine().time.timeScale = _onDisplayTimeScale;
}

void AdsManager::_PauseMusic() {
    if (IsInit() && ZOLVAMANAGER->soundManager) ZOLVAMANAGER->soundManager->PauseMusic();
    onFullScreenAdShown.Invoke();
}

void AdsManager::_ResumeMusic() {
    if (IsInit() && ZOLVAMANAGER->soundManager) ZOLVAMANAGER->soundManager->UnPauseMusic();
    onFullScreenAdClosed.Invoke();
}

void AdsManager::_FullScreenUp() {
    // With two ads up the count goes 0, 1, 2 and only the first step saves the scale, say 1.0; on
    // the way down only the step from 1 to 0 restores it.
    if (_fullScreenUp++ == 0) TimeScaleOff();
}

void AdsManager::_FullScreenDown() {
    if (_fullScreenUp == 0) return;
    if (--_fullScreenUp == 0) TimeScaleOn();
}

// ---- interstitials -------------------------------------------------------------------------

std::string AdsManager::GetInterstitialKey() {
    return IsInit() ? ZOLVAMANAGER->config().AndroidInterstitial : "";
}
std::string AdsManager::GetRewardedKey() {
    return IsInit() ? ZOLVAMANAGER->config().AndroidRewarded : "";
}
std::string AdsManager::GetBannerKey() {
    return IsInit() ? ZOLVAMANAGER->config().AndroidBanner : "";
}
std::string AdsManager::GetAmazonAppID() {
    return IsInit() ? ZOLVAMANAGER->config().AmazonAndroidAppID : "";
}
std::string AdsManager::GetAmazonInterstitialKey() {
    return IsInit() ? ZOLVAMANAGER->config().AmazonAndroidInterstitial : "";
}
std::string AdsManager::GetAmazonRewardedKey() {
    return IsInit() ? ZOLVAMANAGER->config().AmazonAndroidRewarded : "";
}
std::string AdsManager::GetAmazonBannerKey() {
    return IsInit() ? ZOLVAMANAGER->config().AmazonAndroidBanner : "";
}

float AdsManager::GetInterstitialDelay() {
    return IsInit() ? ZOLVAMANAGER->config().InterstitialInterval : 0.0f;
}

bool AdsManager::IsAdsShow() {
    // Ads read as shown (the setting's default) when the hub has no store.
    return !IsInit() || !ZOLVAMANAGER->dataManager || ZOLVAMANAGER->dataManager->GetAdsShow();
}

bool AdsManager::IsInterstitial(bool force) {
    if (!_canDisplayInterstitial || !IsAdsShow() || !_isEnableInterstitial) return false;
    // force skips only this interval; the first-request rule, the ads setting, the rate manager's
    // check and the need for a ready ad still apply.
    if (!force && _delayInterstitial > 0.0f) return false;
    if (IsInit() && ZOLVAMANAGER->rateManager && ZOLVAMANAGER->rateManager->IsShow()) return false;
    return sdk && sdk->IsInterstitialReady(GetInterstitialKey());
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    // One already on the way: this caller continues when it closes.
    if (_interstitialPending) {
        // A queued caller gets true, but its own delai and force have no effect.
        if (action) _interstitialWaiting.push_back(std::move(action));
        return true;
    }
    if (!IsInterstitial(force)) {
        // The run's first request never shows an ad: it arms the later ones.
        _canDisplayInterstitial = true;
        if (action) action();
        return false;
    }
    // Set before the SDK is called: _FinishInterstitial ignores events while this is false, so an
    // immediate failure would leave the caller unanswered.
    _interstitialPending = true;
    // delai has three cases: negative shows the ad at once without the overlay, 0 shows it at once
    // with the overlay, and 1.5 shows the overlay and starts the ad 1.5 s of game time later.
    Show(iInterstitial, delai >= 0.0f);
    _PauseMusic();
    aInterstitial = std::move(action);
    if (delai <= 0.0f)
        _ShowInterstitial();
    else
        _showInterstitialAt = GetTime().time + delai;
    return true;
}

void AdsManager::_ShowInterstitial() {
    if (sdk) sdk->ShowInterstitial(GetInterstitialKey());
}

// Closed, or failed to show: the overlay goes, the music resumes, every waiting caller runs.
void AdsManager::_FinishInterstitial() {
    if (!_interstitialPending) return;
    // Cleared before the callbacks run, so one of them can request another ad; a second closing
    // event returns above.
    _interstitialPending = false;
    Show(iInterstitial, false);
    _ResumeMusic();
    _delayInterstitial = GetInterstitialDelay();
    std::function<void()> action = std::move(aInterstitial);
    aInterstitial = nullptr;
    std::vector<std::function<void()>> waiting;
    // Taken out of the member first: a callback that starts a new ad may cause callers to queue,
    // and they must wait for that ad rather than change the vector being walked.
    waiting.swap(_interstitialWaiting);
    if (action) action();
    for (auto& w : waiting) w();
}

// ---- rewarded videos -----------------------------------------------------------------------

bool AdsManager::IsRewardBasedVideo() {
    return _isEnableRewarded && sdk && sdk->IsRewardedAdReady(GetRewardedKey());
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    // One video at a time: a second request is answered at once, the first keeps its callback.
    if (_rewardedPending || !IsRewardBasedVideo()) {
        if (action) action(false);
        return false;
    }
    _rewardedPending = true;
    aRewarded = std::move(action);
    _PauseMusic();
    // Cleared before the show so that a reward from an earlier video cannot count for this one.
    _finishRewarded = false;
    sdk->ShowRewardedAd(GetRewardedKey());
    return true;
}

void AdsManager::_FinishRewarded(bool granted) {
    if (!_rewardedPending) return;
    _rewardedPending = false;
    _ResumeMusic();
    std::function<void(bool)> action = std::move(aRewarded);
    aRewarded = nullptr;
    if (action) action(granted);
}

// ---- banner and consent --------------------------------------------------------------------

void AdsManager::HideBanner(bool hide) {
    if (!_isEnableBanner) {
        ZolvaConfig::LogWarning(GetLog(), "[Ads] not init");
        return;
    }
    if (IsAdsShow()) {
        // Remembered only while ads are on; with them off the banner is hidden whatever was asked
        // and _bannerHide keeps its value.
        _bannerHide = hide;
        if (hide)
            sdk->HideBanner(GetBannerKey());
        else
            sdk->ShowBanner(GetBannerKey());
        Show(iBanner, !hide);
    } else {
        sdk->HideBanner(GetBannerKey());
        Show(iBanner, false);
    }
}

void AdsManager::DisplayGDPR() {
    if (!_hasDataPrivacy || !IsInit() || !ZOLVAMANAGER->gdprManager) {
        GetEngine().platform.OpenURL(DATA_PRIVACY_URL, GetLog());
        return;
    }
    // Captured now because HideBanner(true) below can change _bannerHide, and the callback needs
    // the state from before.
    bool bannerWasShown = _isEnableBanner && !_bannerHide;
    if (bannerWasShown) HideBanner(true);
    ZOLVAMANAGER->gdprManager->Show([this, bannerWasShown] {
        InitConsent();
        if (bannerWasShown) {
            HideBanner(true);
            HideBanner(false);
        }
    });
}

void AdsManager::ShowMediationDebugger() {
    if (sdk) sdk->ShowMediationDebugger();
}

// ---- revenue -------------------------------------------------------------------------------

AnalyticsManager::AdData AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    AnalyticsManager::AdData data;
    data.revenue = static_cast<float>(adInfo.revenue);
    data.country_code = _sdkConfiguration.countryCode;
    data.network_name = adInfo.networkName;
    data.network_placement = adInfo.networkPlacement;
    data.placement = adInfo.placement;
    data.ad_unit_id = adUnitId;
    data.creative_id = adInfo.creativeIdentifier;
    return data;
}

void AdsManager::OnAdRevenuePaidEventRazivid(const std::string& adUnitId, const AdInfo& adInfo) {
    std::string key = adInfo.adFormat + adInfo.networkName + _sdkConfiguration.countryCode;
    double value = adInfo.revenue;
    auto it = _tooSmallRevenuesRR.find(key);
    if (it != _tooSmallRevenuesRR.end()) value += it->second;
    // For a key with 0.00007 USD waiting, a new 0.00004 makes 0.00011, which reaches 0.0001: the
    // entry is erased and the whole 0.00011 is sent. With nothing waiting, 0.00004 would only be
    // stored.
    if (value >= kReportThreshold) {
        _tooSmallRevenuesRR.erase(key);
        if (AnalyticsManager* a = _Analytics()) {
            nlohmann::ordered_json parameters;
            parameters["ad_platform"] = AD_PLATFORM;
            parameters["ad_source"] = adInfo.networkName;
            parameters["ad_unit_name"] = adUnitId;
            parameters["ad_format"] = adInfo.adFormat;
            parameters["value"] = value;
            parameters["currency"] = "USD";
            a->SendSdkEvent("custom_ad_impression_RR", parameters);
        }
    } else {
        _tooSmallRevenuesRR[key] = value;
    }
    // Done after both branches, so the store learns of erased entries as well as new amounts and a
    // reported sum is not counted again.
    if (IsInit() && ZOLVAMANAGER->dataManager) ZOLVAMANAGER->dataManager->SetRazIvidRevenue(_tooSmallRevenuesRR);
}

}  // namespace Zolva::GameUtils

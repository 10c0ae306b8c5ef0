// The interface the ad manager drives, shaped as an ad-mediation SDK's: initialise with a key,
// then per format load, ask whether one is ready, show, and hear back through events (loaded,
// load failed, displayed, display failed, clicked, hidden, revenue paid; rewarded videos also
// report the reward). Events arrive on the main thread, from a later frame than the call.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Zolva::GameUtils {

struct SdkConfiguration {
    // 1 when the consent screen applies in the player's region.
    int consentDialogState = 0;
    std::string countryCode;
};

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED" or "BANNER"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0.0;  // in USD, of one impression
};

struct AdError {
    int code = 0;
    std::string message;
};

// The events of one ad format.
struct AdFormatEvents {
    engine::Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    engine::Event<const std::string&, const AdError&> OnAdLoadFailedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    engine::Event<const std::string&, const AdError&, const AdInfo&> OnAdDisplayFailedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
};

enum class BannerPosition { BottomCenter, TopCenter };

class MediationSdk : public engine::Component {
public:
    engine::Event<const SdkConfiguration&> OnSdkInitializedEvent;
    AdFormatEvents Interstitial;
    AdFormatEvents Rewarded;
    AdFormatEvents Banner;
    engine::Event<const std::string&, const AdInfo&> OnAdReceivedRewardEvent;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetVerboseLogging(bool verbose) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position, const std::string& placement) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void ShowMediationDebugger() = 0;
};

}  // namespace Zolva::GameUtils

// Interstitial and rewarded advertising as the game asks for it. A format without a configured
// ad unit stays off for the run, and each request of it calls the caller back at once (the
// rewarded callback with false). No mediation SDK is wired on this platform yet, so no ad
// ever loads and every request falls through to its callback.
#pragma once

#include <functional>
#include <string>

#include "services/BaseManager.h"

namespace engine {
class Image;
}

namespace Zolva::GameUtils {

class AdsManager : public BaseManager {
public:
    ENGINE_COMPONENT(AdsManager)

    engine::Ref<engine::Image> iInterstitial;  // overlay while an interstitial is pending
    engine::Ref<engine::Image> iLoader;        // spinning loader on that overlay
    engine::Ref<engine::Image> iBanner;        // placeholder where the banner is
    std::function<void(bool)> aRewarded;       // the current rewarded video's callback
    std::function<void()> aInterstitial;       // the current interstitial's callback

    void Reflect(engine::Reflector& r) override;

    bool rewardedVisible() const { return _rewardedVisible; }
    bool interstitialVisible() const { return _interstitialVisible; }
    float delayInterstitial() const { return _delayInterstitial; }

    // True when an interstitial is being shown; otherwise `action` has already run.
    bool ShowInterstitial(std::function<void()> action, float delai = -1.0f, bool force = false);
    // True when a rewarded video is being shown; otherwise `action(false)` has already run.
    bool ShowRewarded(std::function<void(bool)> action);
    bool IsInterstitialOrRewardedVisible() const { return _rewardedVisible || _interstitialVisible; }
    bool IsInterstitial(bool force);
    bool IsRewardBasedVideo() const;
    bool IsAdsShow();
    float GetInterstitialDelay();

    // Ad unit ids of this platform, from the configuration.
    std::string GetInterstitialKey();
    std::string GetRewardedKey();
    std::string GetBannerKey();

protected:
    void Awake() override;
    void Update() override;

private:
    static void _Hide(const engine::Ref<engine::Image>& image);

    bool _rewardedVisible = false;
    bool _interstitialVisible = false;
    float _delayInterstitial = 0.0f;       // seconds of real time before another interstitial
    bool _isEnableInterstitial = false;    // configured and initialised by the mediation SDK
    bool _canDisplayInterstitial = false;  // armed by the run's first interstitial request
};

}  // namespace Zolva::GameUtils

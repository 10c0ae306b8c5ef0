#include "services/AdsManager.h"

#include "engine/ui/Image.h"
#include "services/MmpManager.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

namespace {

constexpr float kLoaderDegreesPerSecond = -270.0f;

}  // namespace

void AdsManager::Reflect(engine::Reflector& r) {
    r("iInterstitial", iInterstitial);
    r("iLoader", iLoader);
    r("iBanner", iBanner);
}

void AdsManager::_Hide(const engine::Ref<engine::Image>& image) {
    if (image) image->gameObject().SetActive(false);
}

void AdsManager::Awake() {
    BaseManager::Awake();
    _Hide(iBanner);
    _Hide(iInterstitial);
    if (GetInterstitialKey().empty() && GetRewardedKey().empty() && GetBannerKey().empty()) {
        ZolvaConfig::LogWarning(GetLog(), "[Ads] not init");
        return;
    }
    if (ZOLVAMANAGER->mmpManager) ZOLVAMANAGER->mmpManager->Init();
    // The mediation SDK would start here and enable each configured format once initialised.
    ZolvaConfig::LogWarning(GetLog(), "[Ads] no mediation SDK on this platform, ads stay off");
}

void AdsManager::Update() {
    if (iLoader) iLoader->transform().Rotate({0.0f, 0.0f, kLoaderDegreesPerSecond * GetTime().deltaTime});
    if (_delayInterstitial > 0.0f) _delayInterstitial -= GetTime().unscaledDeltaTime;
}

std::string AdsManager::GetInterstitialKey() {
    return IsInit() ? ZOLVAMANAGER->config().AndroidInterstitial : "";
}
std::string AdsManager::GetRewardedKey() {
    return IsInit() ? ZOLVAMANAGER->config().AndroidRewarded : "";
}
std::string AdsManager::GetBannerKey() {
    return IsInit() ? ZOLVAMANAGER->config().AndroidBanner : "";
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
    if (!force && _delayInterstitial > 0.0f) return false;
    // Then no rating prompt on screen and a loaded ad: both need services not wired here.
    return false;
}

// A loaded video needs the mediation SDK, which is not wired on this platform.
bool AdsManager::IsRewardBasedVideo() const {
    return false;
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float /*delai*/, bool force) {
    if (!IsInterstitial(force)) {
        // The run's first request never shows an ad: it arms the later ones.
        _canDisplayInterstitial = true;
        if (action) action();
        return false;
    }
    aInterstitial = std::move(action);
    return true;
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    aRewarded = action;
    if (!IsRewardBasedVideo()) {
        if (action) action(false);
        return false;
    }
    return true;
}

}  // namespace Zolva::GameUtils

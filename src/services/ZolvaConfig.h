// The toolkit's configuration asset: store identity, A/B samples, ad units, log categories.
// Keys of outside services live here (never in code) and are never logged. Its file must
// give every field: a missing or malformed one is a content error, and that field keeps the
// default below.
#pragma once

#include <string>
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/scene/Reflector.h"

namespace engine {
class Log;
}

namespace Zolva::GameUtils {

class ZolvaConfig : public engine::DataAsset {
    ENGINE_DATA_ASSET(ZolvaConfig)
public:
    static constexpr const char* VERSION = "1.32.0";

    // Categories of toolkit logging (flags).
    enum ZolvaLogCategories { None = 0, GUResourceLoad = 1, GURequests = 2, MediationSdk = 4 };

    struct Notification {
        std::string key, title, message;
        int minutes = 0;
        bool repeats = false, optionAlert = false, optionSound = false, optionBadge = false;
        int numberBadge = 0;
        void Reflect(engine::Reflector& r);
    };

    std::string gameZolvaId;
    bool Vibration = true;
    bool VibrationDebugLog = false;
    bool SoundEffect = true;
    bool SoundMusic = true;
    bool NotifAuthorizationAlert = false, NotifAuthorizationBadge = false, NotifAuthorizationSound = false;
    std::vector<Notification> NotificationsAuto;
    int ABVersion = 1;
    std::string ABForcedSample;
    std::vector<std::string> ABSamples;
    bool ABDebugLog = false;
    bool RateBoxShow = false;
    bool BannerDisplayOnInit = false, BannerDisplayOnInitEditor = false;
    float InterstitialInterval = 30.0f;  // seconds
    int activeLogs = 0;                  // ZolvaLogCategories flags
    std::string Name, appleId;
    std::string FbAppId, FbClientToken;
    bool MmpPrimary = false;
    std::string MmpPrimaryAppToken;
    bool MmpSecondary = false;
    std::string AdMobAndroidAppId, AdMobIosAppId;
    std::string AndroidInterstitial, AndroidRewarded, AndroidBanner, IosInterstitial, IosRewarded, IosBanner;
    std::string AmazonAndroidAppID, AmazonAndroidInterstitial, AmazonAndroidRewarded, AmazonAndroidBanner;
    std::string AmazonIosAppID, AmazonIosInterstitial, AmazonIosRewarded, AmazonIosBanner;
    // Secrets: the ad-mediation SDK key and the secondary attribution provider's API key.
    std::string MediationSdkKey;
    std::string MmpSecondaryApiKey;

    bool HasLog(ZolvaLogCategories category) const { return (activeLogs & category) != 0; }
    // A configuration problem: "[GameUtils][CONFIG]" followed by `msg`, as a warning.
    static void LogWarning(engine::Log& log, const std::string& msg);
    void Reflect(engine::Reflector& r) override;
    bool RequiresEveryField() const override { return true; }
};

}  // namespace Zolva::GameUtils

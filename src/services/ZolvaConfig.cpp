/*
 * Ties the configuration's fields to their names in the asset file through a Reflector, and gives
 * configuration warnings a common prefix. The quoted names are the file format: since
 * RequiresEveryField() returns true, renaming one here without changing the asset turns that field
 * into a missing one.
 */
#include "services/ZolvaConfig.h"

#include "engine/core/Log.h"

namespace Zolva::GameUtils {

void ZolvaConfig::LogWarning(engine::Log& log, const std::string& msg) {
    // No space follows the prefix, so "no id" is logged as "[GameUtils][CONFIG]no id".
    log.Warning("[GameUtils][CONFIG]" + msg);
}

void ZolvaConfig::Notification::Reflect(engine::Reflector& r) {
    r("key", key);
    r("title", title);
    r("message", message);
    r("minutes", minutes);
    r("repeats", repeats);
    r("optionAlert", optionAlert);
    r("optionSound", optionSound);
    r("optionBadge", optionBadge);
    r("numberBadge", numberBadge);
}

void ZolvaConfig::Reflect(engine::Reflector& r) {
    r("gameZolvaId", gameZolvaId);
    // The switch for the whole game: VibrationManager needs it on as well as the player's own
    // setting in ZolvaDataManager.
    r("Vibration", Vibration);
    r("VibrationDebugLog", VibrationDebugLog);
    r("SoundEffect", SoundEffect);
    r("SoundMusic", SoundMusic);
    r("NotifAuthorizationAlert", NotifAuthorizationAlert);
    r("NotifAuthorizationBadge", NotifAuthorizationBadge);
    r("NotifAuthorizationSound", NotifAuthorizationSound);
    // A list of Notification structs, whose field names are given by their own Reflect above.
    r("NotificationsAuto", NotificationsAuto);
    r("ABVersion", ABVersion);
    r("ABForcedSample", ABForcedSample);
    r("ABSamples", ABSamples);
    r("ABDebugLog", ABDebugLog);
    r("RateBoxShow", RateBoxShow);
    r("BannerDisplayOnInit", BannerDisplayOnInit);
    r("BannerDisplayOnInitEditor", BannerDisplayOnInitEditor);
    r("InterstitialInterval", InterstitialInterval);
    // A bit mask read by HasLog: 5 is GUResourceLoad (1) plus MediationSdk (4), so GURequests (2)
    // stays off. ZolvaManager::Awake sets it to None in builds that are not development builds,
    // whatever the asset says.
    r("activeLogs", activeLogs);
    r("Name", Name);
    r("appleId", appleId);
    r("FbAppId", FbAppId);
    r("FbClientToken", FbClientToken);
    r("MmpPrimary", MmpPrimary);
    r("MmpPrimaryAppToken", MmpPrimaryAppToken);
    r("MmpSecondary", MmpSecondary);
    r("AdMobAndroidAppId", AdMobAndroidAppId);
    r("AdMobIosAppId", AdMobIosAppId);
    r("AndroidInterstitial", AndroidInterstitial);
    r("AndroidRewarded", AndroidRewarded);
    r("AndroidBanner", AndroidBanner);
    r("IosInterstitial", IosInterstitial);
    r("IosRewarded", IosRewarded);
    r("IosBanner", IosBanner);
    r("AmazonAndroidAppID", AmazonAndroidAppID);
    r("AmazonAndroidInterstitial", AmazonAndroidInterstitial);
    r("AmazonAndroidRewarded", AmazonAndroidRewarded);
    r("AmazonAndroidBanner", AmazonAndroidBanner);
    r("AmazonIosAppID", AmazonIosAppID);
    r("AmazonIosInterstitial", AmazonIosInterstitial);
    r("AmazonIosRewarded", AmazonIosRewarded);
    r("AmazonIosBanner", AmazonIosBanner);
    r("MediationSdkKey", MediationSdkKey);
    r("MmpSecondaryApiKey", MmpSecondaryApiKey);
}

}  // namespace Zolva::GameUtils

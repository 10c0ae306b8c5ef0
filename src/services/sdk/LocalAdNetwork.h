// The ad network of this platform: a mediation SDK stand-in that serves the game's own house
// ads. Ads load after a short delay (and fail without network, or as often as a test asks),
// show full screen with a countdown and a close button drawn by the game's UI, pay small
// revenues, and report everything through the SDK's events. A rewarded video grants its
// reward only when its countdown ran out before it was closed. All times are real seconds.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/sdk/MediationSdk.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Zolva::GameUtils {

class LocalAdNetwork final : public MediationSdk {
public:
    ENGINE_COMPONENT(LocalAdNetwork)

    static constexpr const char* NETWORK_NAME = "SpinForge House Ads";
    static constexpr int ERROR_NO_FILL = 204;
    static constexpr int ERROR_NO_NETWORK = -1009;
    static constexpr int ERROR_NOT_READY = -24;

    // Tuning, from content.
    float initDelay = 0.3f;
    float loadDelay = 1.0f;
    float interstitialSeconds = 5.0f;  // before the close button appears
    float rewardedSeconds = 10.0f;     // to watch for the reward
    float interstitialRevenue = 0.00007f, rewardedRevenue = 0.00012f, bannerRevenue = 0.00004f;  // USD
    int consentDialogState = 1;
    std::string countryCode = "ZZ";
    // Failures a test can ask for: the next N loads, the next N displays.
    int failLoads = 0;
    int failDisplays = 0;

    // The views, on the network's own canvas.
    engine::Ref<engine::GameObject> adView;  // the full-screen ad
    engine::Ref<engine::Text> tCountdown;
    engine::Ref<engine::Text> tKind;         // "Ad" or "Rewarded video"
    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::Button> bAd;         // a tap on the ad itself
    engine::Ref<engine::GameObject> bannerView;
    engine::Ref<engine::Button> bBanner;
    engine::Ref<engine::GameObject> debuggerView;
    engine::Ref<engine::Text> tDebugger;
    engine::Ref<engine::Button> bDebuggerClose;

    void Reflect(engine::Reflector& r) override;

    void SetSdkKey(const std::string& key) override { _sdkKey = key; }
    void SetUserId(const std::string& userId) override { _userId = userId; }
    void SetVerboseLogging(bool verbose) override { _verbose = verbose; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    void SetHasUserConsent(bool consent) override;
    void SetIsAgeRestrictedUser(bool restricted) override { _ageRestricted = restricted; }
    bool hasUserConsent() const { return _consent; }

    void LoadInterstitial(const std::string& adUnitId) override { _Load(Kind::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override { _Show(Kind::Interstitial, adUnitId); }
    void LoadRewardedAd(const std::string& adUnitId) override { _Load(Kind::Rewarded, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override { _Show(Kind::Rewarded, adUnitId); }
    void CreateBanner(const std::string& adUnitId, BannerPosition position, const std::string& placement) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;

    // The full-screen ad on screen, and the seconds left on its countdown.
    bool isShowing() const { return _showing.has_value(); }
    float secondsLeft() const { return _secondsLeft; }
    bool bannerShown() const { return bannerView && bannerView->activeSelf(); }
    int loadRequests() const { return _loadRequests; }
    // Closes the ad on screen, as its close button does (when the button is shown).
    void CloseAd();
    void ClickAd();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    enum class Kind { Interstitial, Rewarded, Banner };
    struct Showing {
        Kind kind;
        AdInfo info;
        bool rewarded = false;
    };
    struct Pending {
        double at;  // unscaled time
        std::function<void()> run;
    };

    void _Load(Kind kind, const std::string& adUnitId);
    void _Show(Kind kind, const std::string& adUnitId);
    void _After(double seconds, std::function<void()> run);
    AdFormatEvents& _Events(Kind kind);
    AdInfo _Info(Kind kind, const std::string& adUnitId) const;
    void _UpdateView();
    void _Verbose(const std::string& line);

    std::string _sdkKey;  // never written anywhere
    std::string _userId;
    bool _verbose = false;
    bool _initialized = false;
    bool _initializing = false;
    bool _consent = false;
    bool _ageRestricted = false;
    std::map<std::string, bool> _ready;  // by ad unit
    std::map<std::string, bool> _loading;
    std::string _bannerUnit, _bannerPlacement;
    std::optional<Showing> _showing;
    float _secondsLeft = 0.0f;
    int _shownSeconds = -2;  // the countdown the view shows (-1: reward earned)
    int _loadRequests = 0;
    int _creative = 0;
    std::vector<Pending> _pending;
};

}  // namespace Zolva::GameUtils

/*
 * Simulates an ad network inside the game, with its own ad, banner and debugger views, timed
 * loading, made-up revenue and failures on demand. Requests put delayed callbacks in _pending, and
 * Update runs those that are due, then advances the countdown of the full-screen ad on display.
 * _ready and _loading hold the state of each ad unit, and _showing holds the one open full-screen
 * ad. InitializeSdk must have completed before a load is accepted, and a full-screen ad must be
 * loaded again after it was shown or failed to show.
 */
#include "services/sdk/LocalAdNetwork.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/I18nManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

namespace {

const char* FormatName(int kind) {
    // Indexed by the numeric value of Kind, so the order must follow that enum and kind must lie
    // between 0 and 2.
    static const char* names[] = {"INTER", "REWARDED", "BANNER"};
    return names[kind];
}

std::string Translate(const std::string& key, const std::string& arg = "") {
    // Without a hub or a language manager the key itself becomes the text, so the views still show
    // something.
    I18nManager* languages = BaseManager::IsInit() ? BaseManager::ZOLVAMANAGER->i18nManager.Get() : nullptr;
    return languages ? languages->Format(key, arg) : key;
}

}  // namespace

void LocalAdNetwork::Reflect(engine::Reflector& r) {
    r("initDelay", initDelay);
    r("loadDelay", loadDelay);
    r("interstitialSeconds", interstitialSeconds);
    r("rewardedSeconds", rewardedSeconds);
    r("interstitialRevenue", interstitialRevenue);
    r("rewardedRevenue", rewardedRevenue);
    r("bannerRevenue", bannerRevenue);
    r("consentDialogState", consentDialogState);
    r("countryCode", countryCode);
    r("failLoads", failLoads);
    r("failDisplays", failDisplays);
    r("adView", adView);
    r("tCountdown", tCountdown);
    r("tKind", tKind);
    r("bClose", bClose);
    r("bAd", bAd);
    r("bannerView", bannerView);
    r("bBanner", bBanner);
    r("debuggerView", debuggerView);
    r("tDebugger", tDebugger);
    r("bDebuggerClose", bDebuggerClose);
}

void LocalAdNetwork::Awake() {
    if (adView) adView->SetActive(false);
    // ShowBanner returns early when this view is active, so it has to start hidden for the first
    // call to work.
    if (bannerView) bannerView->SetActive(false);
    if (debuggerView) debuggerView->SetActive(false);
}

void LocalAdNetwork::Start() {
    if (bClose) bClose->onClick.AddListener(*this, [this] { CloseAd(); });
    if (bAd) bAd->onClick.AddListener(*this, [this] { ClickAd(); });
    if (bBanner)
        bBanner->onClick.AddListener(*this, [this] { Banner.OnAdClickedEvent.Invoke(_bannerUnit, _Info(Kind::Banner, _bannerUnit)); });
    if (bDebuggerClose)
        bDebuggerClose->onClick.AddListener(*this, [this] { if (debuggerView) debuggerView->SetActive(false); });
}

void LocalAdNetwork::_Verbose(const std::string& line) {
    if (_verbose) GetLog().Info("[LocalAdNetwork] " + line);
}

void LocalAdNetwork::_After(double seconds, std::function<void()> run) {
    // Unscaled time keeps the delays running when the game slows or pauses its time scale.
    _pending.push_back({GetTime().unscaledTime + seconds, std::move(run)});
}

void LocalAdNetwork::InitializeSdk() {
    // Covers both a finished and a running start, so repeated calls cannot queue a second
    // initialisation event.
    if (_initialized || _initializing) return;
    _initializing = true;
    _Verbose("initialising for user " + _userId + (_sdkKey.empty() ? " without an SDK key" : ""));
    _After(initDelay, [this] {
        _initializing = false;
        // Without a key the event is not sent and _initialized stays false, so loads are refused.
        // _initializing is already cleared, which lets a later call try again.
        if (_sdkKey.empty()) {
            GetLog().Error("[LocalAdNetwork] InitializeSdk : no SDK key; no ad will load");
            return;
        }
        _initialized = true;
        SdkConfiguration configuration;
        configuration.consentDialogState = consentDialogState;
        configuration.countryCode = countryCode;
        OnSdkInitializedEvent.Invoke(configuration);
    });
}

void LocalAdNetwork::SetHasUserConsent(bool consent) {
    _consent = consent;
    _Verbose(std::string("personalised ads ") + (consent ? "allowed" : "not allowed"));
}

AdFormatEvents& LocalAdNetwork::_Events(Kind kind) {
    return kind == Kind::Interstitial ? Interstitial : kind == Kind::Rewarded ? Rewarded : Banner;
}

AdInfo LocalAdNetwork::_Info(Kind kind, const std::string& adUnitId) const {
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = FormatName(static_cast<int>(kind));
    info.networkName = NETWORK_NAME;
    info.networkPlacement = "house-" + std::string(FormatName(static_cast<int>(kind)));
    info.placement = kind == Kind::Banner ? _bannerPlacement : "";
    // The number rises with each successful load, so the identifier tells one loaded ad from the
    // next.
    info.creativeIdentifier = "creative-" + std::to_string(_creative);
    info.revenue = kind == Kind::Interstitial ? interstitialRevenue
                   : kind == Kind::Rewarded   ? rewardedRevenue
                                              : bannerRevenue;
    return info;
}

void LocalAdNetwork::_Load(Kind kind, const std::string& adUnitId) {
    // Counts requests, including those refused on the next line.
    ++_loadRequests;
    // A refused request raises no event: the unit is already loading or loaded, or the network has
    // not started. operator[] adds an unknown unit as false, which lets its first load through.
    if (!_initialized || _loading[adUnitId] || _ready[adUnitId]) return;
    _loading[adUnitId] = true;
    _Verbose("loading " + std::string(FormatName(static_cast<int>(kind))) + " " + adUnitId);
    _After(loadDelay, [this, kind, adUnitId] {
        _loading[adUnitId] = false;
        AdError error;
        // The network is checked before failLoads, so being offline doesn't use up a forced
        // failure. With failLoads at 2, the next two loads made online fail and the third
        // succeeds.
        if (!GetEngine().platform.IsNetworkReachable()) {
            error = {ERROR_NO_NETWORK, "no network"};
        } else if (failLoads > 0) {
            --failLoads;
            error = {ERROR_NO_FILL, "no fill"};
        }
        if (error.code != 0) {
            _Events(kind).OnAdLoadFailedEvent.Invoke(adUnitId, error);
            return;
        }
        // Set before the loaded event, so a listener that shows the ad at once finds it ready.
        _ready[adUnitId] = true;
        ++_creative;
        _Events(kind).OnAdLoadedEvent.Invoke(adUnitId, _Info(kind, adUnitId));
        // A banner already on screen shows the ad that just came: one paid impression.
        if (kind == Kind::Banner && bannerShown()) Banner.OnAdRevenuePaidEvent.Invoke(adUnitId, _Info(kind, adUnitId));
    });
}

bool LocalAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    // Uses find rather than operator[] because the method is const and a query should not add
    // units to the map.
    auto it = _ready.find(adUnitId);
    return _initialized && it != _ready.end() && it->second;
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsInterstitialReady(adUnitId);
}

void LocalAdNetwork::_Show(Kind kind, const std::string& adUnitId) {
    AdInfo info = _Info(kind, adUnitId);
    // Only one full-screen ad can be open, so a loaded ad still counts as not ready while another
    // is showing.
    bool ready = _ready[adUnitId] && !_showing;
    bool fail = !ready || failDisplays > 0;
    // A forced failure is used up only by an ad that could have been shown.
    if (ready && failDisplays > 0) --failDisplays;
    if (fail) {
        // A failed display also spends the ad: the unit has to load again before the next attempt.
        _ready[adUnitId] = false;
        AdError error{ERROR_NOT_READY, ready ? "display failed" : "no ad ready"};
        // A delay of zero defers the event to a later pass of the pending list in Update, so the
        // caller's show request returns before its listeners hear the result.
        _After(0.0, [this, kind, adUnitId, error, info] { _Events(kind).OnAdDisplayFailedEvent.Invoke(adUnitId, error, info); });
        return;
    }
    _ready[adUnitId] = false;
    _showing = Showing{kind, info, false};
    _secondsLeft = kind == Kind::Rewarded ? rewardedSeconds : interstitialSeconds;
    // -2 matches neither a countdown value (0 or more) nor the -1 used once a reward is earned, so
    // the _UpdateView call below always fills in the texts of a new ad.
    _shownSeconds = -2;
    _UpdateView();
    if (adView) adView->SetActive(true);
    _After(0.0, [this, kind, adUnitId, info] {
        _Events(kind).OnAdDisplayedEvent.Invoke(adUnitId, info);
        _Events(kind).OnAdRevenuePaidEvent.Invoke(adUnitId, info);
    });
}

void LocalAdNetwork::CloseAd() {
    if (!_showing) return;
    // An interstitial can be closed once its countdown ran out; a rewarded video at any time.
    if (_showing->kind == Kind::Interstitial && _secondsLeft > 0.0f) return;
    // The ad is copied and cleared before the event, so a listener that opens another ad from it
    // is not refused because this one is still showing.
    Showing closed = *_showing;
    _showing.reset();
    if (adView) adView->SetActive(false);
    _Events(closed.kind).OnAdHiddenEvent.Invoke(closed.info.adUnitIdentifier, closed.info);
}

void LocalAdNetwork::ClickAd() {
    if (_showing) _Events(_showing->kind).OnAdClickedEvent.Invoke(_showing->info.adUnitIdentifier, _showing->info);
}

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition, const std::string& placement) {
    _bannerUnit = adUnitId;
    // Set before the load because _Info reads the placement when the banner's events are built.
    _bannerPlacement = placement;
    _Load(Kind::Banner, adUnitId);
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
    // The active check also keeps repeated calls from reporting a second paid impression for a
    // banner already on screen.
    if (adUnitId != _bannerUnit || !bannerView || bannerView->activeSelf()) return;
    bannerView->SetActive(true);
    // If the banner is still loading, nothing is paid here; the load callback reports the
    // impression when the ad arrives.
    if (_ready[adUnitId]) Banner.OnAdRevenuePaidEvent.Invoke(adUnitId, _Info(Kind::Banner, adUnitId));
}

void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
    if (adUnitId == _bannerUnit && bannerView) bannerView->SetActive(false);
}

void LocalAdNetwork::ShowMediationDebugger() {
    std::string text = std::string(NETWORK_NAME) + "\n" + (_initialized ? "initialised" : "not initialised") +
                       "\npersonalised ads: " + (_consent ? "yes" : "no");
    for (const auto& [unit, ready] : _ready) text += "\n" + unit + ": " + (ready ? "ready" : "not ready");
    GetLog().Info("[LocalAdNetwork] mediation debugger opened");
    if (tDebugger) tDebugger->SetText(text);
    if (debuggerView) debuggerView->SetActive(true);
}

void LocalAdNetwork::_UpdateView() {
    if (!_showing) return;
    bool rewarded = _showing->kind == Kind::Rewarded;
    // Rounds up, so 4.2 seconds left reads 5, and 0 appears only once the time has run out.
    int seconds = static_cast<int>(std::ceil(std::max(_secondsLeft, 0.0f)));
    // The texts change once a second: rebuilt only then.
    int shown = _showing->rewarded ? -1 : seconds;
    // The close button below relies on this too: an interstitial's number changes to 0 just as
    // _secondsLeft reaches zero, which lets the refresh through and reveals the button.
    if (shown == _shownSeconds) return;
    _shownSeconds = shown;
    if (tKind) tKind->SetText(Translate(rewarded ? "ADS_REWARDED_VIDEO" : "ADS_AD"));
    if (tCountdown) {
        if (rewarded)
            tCountdown->SetText(_showing->rewarded ? Translate("ADS_REWARD_EARNED")
                                                   : Translate("ADS_REWARD_IN", std::to_string(seconds)));
        else
            tCountdown->SetText(seconds > 0 ? Translate("ADS_CLOSE_IN", std::to_string(seconds)) : "");
    }
    if (bClose) bClose->gameObject().SetActive(rewarded || _secondsLeft <= 0.0f);
}

void LocalAdNetwork::Update() {
    double now = GetTime().unscaledTime;
    if (!_pending.empty()) {
        // Due entries are moved out before they run because a callback may call _After, which adds
        // to _pending and would invalidate the iterator. What it adds waits for a later Update,
        // even with no delay.
        std::vector<Pending> due;
        for (auto it = _pending.begin(); it != _pending.end();) {
            if (it->at <= now) {
                due.push_back(std::move(*it));
                it = _pending.erase(it);
            } else {
                ++it;
            }
        }
        for (Pending& p : due) p.run();
    }
    // Tested after the callbacks, since their listeners can open or close an ad.
    if (!_showing) return;
    _secondsLeft -= GetTime().unscaledDeltaTime;
    if (_showing->kind == Kind::Rewarded && !_showing->rewarded && _secondsLeft <= 0.0f) {
        // The flag keeps the reward to one per showing. CloseAd lets a rewarded video go before
        // this point, and then no reward event is sent.
        _showing->rewarded = true;
        OnAdReceivedRewardEvent.Invoke(_showing->info.adUnitIdentifier, _showing->info);
    }
    _UpdateView();
}

}  // namespace Zolva::GameUtils

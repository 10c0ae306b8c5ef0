/*
 * Wires the home screen's buttons in Start and then answers their clicks, while LateUpdate keeps
 * the connectivity check going. Clicks take effect only once the splash has finished. Play goes
 * through an interstitial before the game state changes.
 */
#include "framework/MenuHome.h"

#include "engine/scene/Reflector.h"
#include "engine/ui/Button.h"
#include "framework/Game.h"
#include "services/AdsManager.h"
#include "services/NoInternetManager.h"
#include "services/SettingManager.h"
#include "services/ZolvaManager.h"

namespace Zolva {

void MenuHome::Reflect(engine::Reflector& r) {
    r("bPlay", bPlay);
    r("bGarage", bGarage);
    r("bBackToMenu", bBackToMenu);
    r("bSetting", bSetting);
    r("window_Custom", window_Custom);
    r("window_Merge", window_Merge);
    r("_bGaragePastille", _bGaragePastille);
}

// Only a missing play button is reported; the other two buttons are optional here and skipped
// silently.
void MenuHome::Start() {
    if (bPlay != nullptr)
        bPlay->onClick.AddListener(*this, [this] { _OnPlay(); });
    else
        _ReportMissing("bPlay");
    if (bGarage != nullptr) bGarage->onClick.AddListener(*this, [this] { _OnGarage(); });
    if (bSetting != nullptr) bSetting->onClick.AddListener(*this, [this] { _OnSetting(); });
}

void MenuHome::LateUpdate() {
    if (ZOLVAMANAGER == nullptr) return;
    GameUtils::AdsManager* ads = ZOLVAMANAGER->adsManager.Get();
    // Without an ads manager the check below still runs.
    if (ads && ads->IsInterstitialOrRewardedVisible()) return;
    if (ZOLVAMANAGER->noInternetManager != nullptr) ZOLVAMANAGER->noInternetManager->CheckInternet();
}

void MenuHome::_OnSetting() {
    if (_IsSplashFinished() && ZOLVAMANAGER != nullptr && ZOLVAMANAGER->settingManager != nullptr)
        ZOLVAMANAGER->settingManager->Show();
}

void MenuHome::EnablePastilleGarage(bool enable) {
    if (_bGaragePastille == nullptr) {
        GetLog().Warning("bGaragePastille == null");
        return;
    }
    _bGaragePastille->SetActive(enable);
}

void MenuHome::_OnPlay() {
    // The conditions are tested inside the callback, when the ad step is over, because the game
    // may have gone by then. The callback captures nothing, so it does not depend on this menu.
    _ShowInterstitialThen([] {
        if (_IsSplashFinished() && GAME != nullptr) GAME->SetState(Game::States::Playing);
    });
}

void MenuHome::_OnGarage() {
    if (_IsSplashFinished()) EnablePastilleGarage(false);
}

}  // namespace Zolva

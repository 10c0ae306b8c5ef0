/*
 * Shows a rating panel and records the player's answer in the prefs. CheckShow passes the game
 * count to Show, which refuses without a panel, when disabled or once answered; both buttons end
 * in _Answer.
 */
#include "services/RateManager.h"

#include "engine/ui/Button.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

void RateManager::Reflect(engine::Reflector& r) {
    r("panel", panel);
    r("bRate", bRate);
    r("bLater", bLater);
    r("showAtLevelPlayed", showAtLevelPlayed);
    r("rateUrl", rateUrl);
}

void RateManager::Awake() {
    BaseManager::Awake();
    if (panel) panel->SetActive(false);
}

void RateManager::Start() {
    if (bRate) bRate->onClick.AddListener(*this, [this] { _Answer(true); });
    if (bLater) bLater->onClick.AddListener(*this, [this] { _Answer(false); });
}

bool RateManager::IsShow() const {
    return panel && panel->activeInHierarchy();
}

bool RateManager::Show() {
    if (!panel || !IsInit() || !ZOLVAMANAGER->config().RateBoxShow) return false;
    if (GetEngine().prefs().GetInt(RATE_DONE, 0) == 1) return false;
    panel->SetActive(true);
    return true;
}

void RateManager::CheckShow(int levelPlayed) {
    // Equality, not a minimum: with 5, counts 4 and 6 do nothing, and a refusal at 5 is not
    // retried at 6.
    if (levelPlayed == showAtLevelPlayed) Show();
}

void RateManager::_Answer(bool rate) {
    // Stored for both buttons, so Show refuses from then on.
    GetEngine().prefs().SetInt(RATE_DONE, 1);
    if (panel) panel->SetActive(false);
    if (rate && !rateUrl.empty()) GetEngine().platform.OpenURL(rateUrl, GetLog());
}

}  // namespace Zolva::GameUtils

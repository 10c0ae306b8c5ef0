/*
 * Switches the overlay object on or off from the network state and the ads setting, each time
 * CheckInternet is called.
 */
#include "services/NoInternetManager.h"

#include "engine/scene/Reflector.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

void NoInternetManager::Reflect(engine::Reflector& r) {
    r("canvas", canvas);
}

void NoInternetManager::Awake() {
    BaseManager::Awake();
    if (canvas) canvas->SetActive(false);
}

void NoInternetManager::CheckInternet() {
    if (!canvas) return;
    // Ads count as shown when the toolkit or its data manager is absent, so the overlay still
    // appears offline.
    bool adsShown = !IsInit() || !ZOLVAMANAGER->dataManager || ZOLVAMANAGER->dataManager->GetAdsShow();
    bool show = !GetEngine().platform.IsNetworkReachable() && adsShown;
    if (canvas->activeSelf() != show) canvas->SetActive(show);
}

bool NoInternetManager::IsShown() const {
    return canvas && canvas->activeInHierarchy();
}

}  // namespace Zolva::GameUtils

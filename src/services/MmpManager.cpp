#include "services/MmpManager.h"

#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

void MmpManager::Reflect(engine::Reflector& r) {
    r("primaryMmpManager", primaryMmpManager);
    r("secondaryMmpManager", secondaryMmpManager);
}

void MmpManager::Awake() {
    BaseManager::Awake();
    if (!IsInit()) {
        GetLog().Error(
            "[GameUtils] MmpManager : Awake : no ZolvaManager in the scene, no provider is active");
        return;
    }
    const ZolvaConfig& config = ZOLVAMANAGER->config();
    if (config.MmpPrimary && primaryMmpManager) _mmps.push_back(primaryMmpManager);
    if (config.MmpSecondary && secondaryMmpManager) _mmps.push_back(secondaryMmpManager);
}

void MmpManager::Init() {
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps) {
        if (!mmp) continue;
        mmp->gameObject().SetActive(true);
        mmp->Init();
    }
    OnMmpsInit.Invoke();
}

void MmpManager::SendEvent(const std::string& eventName) {
    if (!IsInit() || !ZOLVAMANAGER->HasAnalyticsConsent()) return;
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps)
        if (mmp) mmp->SendEvent(eventName);
}

void MmpManager::SetConsent(bool consent) {
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps)
        if (mmp) mmp->SetConsent(consent);
}

}  // namespace Zolva::GameUtils

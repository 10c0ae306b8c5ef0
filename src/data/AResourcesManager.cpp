/*
 * Holds the load log, written only when the configuration enables it, and the deferred unload,
 * where several requests before an Update cost one unload.
 */
#include "data/AResourcesManager.h"

#include "services/ZolvaManager.h"

namespace Zolva {

void AResourcesManager::DebugLog(const std::string& message) {
    // Without a hub or configuration, nothing is logged.
    ZolvaManager* hub = GameUtils::ZolvaManager::instance.Get();
    const GameUtils::ZolvaConfig* config = hub ? hub->zolvaConfig.Get() : nullptr;
    if (config && config->HasLog(GameUtils::ZolvaConfig::GUResourceLoad))
        GetLog().Info("[GameUtils - Ressource Loader] " + message);
}

void AResourcesManager::Update() {
    if (!_needUnload) return;
    _needUnload = false;
    GetEngine().resources.UnloadUnusedAssets();
}

}  // namespace Zolva

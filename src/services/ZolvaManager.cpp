#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

engine::Ref<ZolvaManager> BaseManager::ZOLVAMANAGER;
engine::Ref<ZolvaManager> ZolvaManager::instance;

void BaseManager::Awake() {
    if (IsInit()) return;
    for (engine::Transform* root : GetEngine().scene.roots()) {
        if (auto* hub = root->gameObject().GetComponentInChildren<ZolvaManager>(true)) {
            ZOLVAMANAGER = hub;
            return;
        }
    }
}

void BaseManager::OnDestroy() {
    if (!isQuitting) OnDestroyNotQuitting();
}

void ZolvaManager::Awake() {
    // The first hub wins; a second one removes itself at once.
    if (instance != nullptr && instance.Get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    BaseManager::Awake();
    GetLog().Info("[GameUtils] ZolvaManager : Initialize !");
}

}  // namespace Zolva::GameUtils

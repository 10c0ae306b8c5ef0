// Base of every toolkit manager: finds the services hub among the scene's roots and keeps
// the quitting/destroyed distinction of the game's components.
#pragma once

#include "engine/app/Engine.h"

namespace Zolva::GameUtils {

class ZolvaManager;

class BaseManager : public engine::Component {
public:
    ENGINE_COMPONENT(BaseManager)

    static engine::Ref<ZolvaManager> ZOLVAMANAGER;
    static const engine::Ref<ZolvaManager>& zolvaManager() { return ZOLVAMANAGER; }
    static bool IsInit() { return ZOLVAMANAGER != nullptr; }

    bool isQuitting = false;

protected:
    void Awake() override;
    void OnApplicationQuit() override { isQuitting = true; }
    void OnDestroy() override;
    virtual void OnDestroyNotQuitting() {}
};

}  // namespace Zolva::GameUtils

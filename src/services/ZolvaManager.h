// The publisher services hub: one live instance that the game reaches through its registry.
// Its child managers and game events come with the toolkit; this holds the single-instance rule.
#pragma once

#include "engine/resources/AssetRef.h"
#include "services/BaseManager.h"
#include "services/ZolvaConfig.h"

namespace Zolva::GameUtils {

class ZolvaManager : public BaseManager {
public:
    ENGINE_COMPONENT(ZolvaManager)

    static engine::Ref<ZolvaManager> instance;
    static constexpr const char* VERSION = "0.1.0";

    engine::AssetRef<ZolvaConfig> zolvaConfig;

    void Reflect(engine::Reflector& r) override { r("zolvaConfig", zolvaConfig); }

protected:
    void Awake() override;
};

}  // namespace Zolva::GameUtils

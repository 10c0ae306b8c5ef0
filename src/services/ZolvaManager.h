// The publisher services hub: one live instance that the game reaches through its registry.
// Its child managers and game events come with the toolkit; this holds the single-instance rule.
#pragma once

#include "services/BaseManager.h"

namespace Zolva::GameUtils {

class ZolvaManager : public BaseManager {
public:
    ENGINE_COMPONENT(ZolvaManager)

    static engine::Ref<ZolvaManager> instance;
    static constexpr const char* VERSION = "0.1.0";

protected:
    void Awake() override;
};

}  // namespace Zolva::GameUtils

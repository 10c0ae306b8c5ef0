// Starts the social-network SDK (the local stand-in) once per run, when the configuration
// names an app and the player allowed analytics.
#pragma once

#include <memory>

#include "services/BaseManager.h"
#include "services/sdk/LocalSdkLog.h"

namespace Zolva::GameUtils {

class FBManager : public BaseManager {
public:
    ENGINE_COMPONENT(FBManager)

    // False when it did not start (no app id, no consent, or started already).
    bool Init();
    const LocalSdkLog* sdk() const { return _sdk.get(); }

private:
    std::unique_ptr<LocalSdkLog> _sdk;
};

}  // namespace Zolva::GameUtils

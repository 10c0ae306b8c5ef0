#include "services/FBManager.h"

#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

bool FBManager::Init() {
    if (_sdk || !IsInit() || !ZOLVAMANAGER->HasAnalyticsConsent()) return false;
    const ZolvaConfig& config = ZOLVAMANAGER->config();
    if (config.FbAppId.empty()) return false;
    _sdk = std::make_unique<LocalSdkLog>("social", GetEngine().platform.dataFolder());
    // The client token is a secret: the line only says that one was given.
    _sdk->Write("start", {{"app_id", config.FbAppId}, {"client_token_given", !config.FbClientToken.empty()}});
    return true;
}

}  // namespace Zolva::GameUtils

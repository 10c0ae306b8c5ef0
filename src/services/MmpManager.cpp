/*
 * Starts the attribution providers and passes events and consent on to them. The hub's Awake
 * collects the providers the configuration enables; Init, gated on analytics consent, then
 * activates and starts each one and raises OnMmpsInit. Until Init has succeeded, the hub's
 * SendEvent and SetConsent do nothing. A local provider turns what it receives into records of its
 * LocalSdkLog, which exists only once it was started with a non-empty token.
 */
#include "services/MmpManager.h"

#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

// ---- providers -----------------------------------------------------------------------------

void LocalMmpManager::Init() {
    // A second Init keeps the running log and writes no second "start" record.
    if (_sdk) return;
    if (_Token().empty()) {
        GetLog().Warning(std::string("[GameUtils] ") + TypeName() + " : Init : the provider is active without "
                         "an app token; it stays off");
        return;
    }
    _sdk = std::make_unique<LocalSdkLog>(_SdkName(), GetEngine().platform.dataFolder());
    // The token is the SDK's secret: the log line only says that one was given.
    _sdk->Write("start", {{"device_key", GetEngine().platform.DeviceUniqueIdentifier(GetEngine().prefs())},
                          {"token_given", true}});
}

void LocalMmpManager::SendEvent(const std::string& eventName) {
    if (_sdk) _sdk->Write("event", {{"name", eventName}});
}

void LocalMmpManager::SetConsent(bool consent) {
    if (_sdk) _sdk->Write("consent", {{"consent", consent}});
}

std::string MmpPrimaryManager::_Token() const {
    return IsInit() ? ZOLVAMANAGER->config().MmpPrimaryAppToken : "";
}

std::string MmpSecondaryManager::_Token() const {
    return IsInit() ? ZOLVAMANAGER->config().MmpSecondaryApiKey : "";
}

// ---- hub -----------------------------------------------------------------------------------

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

bool MmpManager::_Allowed() const {
    return IsInit() && ZOLVAMANAGER->HasAnalyticsConsent();
}

bool MmpManager::Init() {
    if (_initialised || !_Allowed()) return false;
    // Set before the loop, so a provider or listener that calls Init again gets false instead of a
    // second start. A refusal for lack of consent leaves it unset, and a later call can still
    // succeed.
    _initialised = true;
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps) {
        if (!mmp) continue;
        mmp->gameObject().SetActive(true);
        mmp->Init();
        mmp->SetConsent(true);
    }
    OnMmpsInit.Invoke();
    return true;
}

bool MmpManager::SendEvent(const std::string& eventName) {
    // Consent is asked again for each event, so a withdrawal after Init stops events even if
    // SetConsent was not called.
    if (!_initialised || !_Allowed()) return false;
    bool sent = false;
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps) {
        if (!mmp) continue;
        mmp->SendEvent(eventName);
        sent = true;
    }
    return sent;
}

void MmpManager::SetConsent(bool consent) {
    // Consent given before Init is not remembered; Init itself passes true. There is no _Allowed
    // check here, since a withdrawal must still reach the providers.
    if (!_initialised) return;
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps)
        if (mmp) mmp->SetConsent(consent);
}

std::string MmpManager::ActiveProviderName() const {
    for (const engine::Ref<MmpBaseManager>& mmp : _mmps)
        if (mmp) return mmp->ProviderName();
    return "";
}

}  // namespace Zolva::GameUtils

// The attribution hub: starts the active attribution providers once per run, then tells its
// listeners; forwards named events and the player's consent. Nothing reaches a provider
// unless the player answered the consent screen and allowed analytics.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "services/BaseManager.h"
#include "services/sdk/LocalSdkLog.h"

namespace Zolva::GameUtils {

// One attribution provider; the providers wrapping an SDK override these.
class MmpBaseManager : public BaseManager {
public:
    ENGINE_COMPONENT(MmpBaseManager)

    virtual void Init() {}
    virtual void SendEvent(const std::string& /*eventName*/) {}
    virtual void SetConsent(bool /*consent*/) {}
    // Capitals, for the analytics session ("PRIMARY").
    virtual std::string ProviderName() const { return ""; }
};

// A provider over the local attribution SDK: the SDK is started with the provider's token,
// then gets the events and the consent. The start fails (logged) without a token.
class LocalMmpManager : public MmpBaseManager {
public:
    void Init() override;
    void SendEvent(const std::string& eventName) override;
    void SetConsent(bool consent) override;

    bool started() const { return _sdk != nullptr; }
    // What the SDK was told, for tests and the analytics session; empty before Init.
    const LocalSdkLog* sdk() const { return _sdk.get(); }

protected:
    // The token the SDK starts with (never logged); empty when none is configured.
    virtual std::string _Token() const = 0;
    virtual const char* _SdkName() const = 0;

private:
    std::unique_ptr<LocalSdkLog> _sdk;
};

// The first provider, started with the configuration's app token.
class MmpPrimaryManager final : public LocalMmpManager {
public:
    ENGINE_COMPONENT(MmpPrimaryManager)
    std::string ProviderName() const override { return "PRIMARY"; }

protected:
    std::string _Token() const override;
    const char* _SdkName() const override { return "attribution-primary"; }
};

// The second provider, started with the configuration's API key.
class MmpSecondaryManager final : public LocalMmpManager {
public:
    ENGINE_COMPONENT(MmpSecondaryManager)
    std::string ProviderName() const override { return "SECONDARY"; }

protected:
    std::string _Token() const override;
    const char* _SdkName() const override { return "attribution-secondary"; }
};

class MmpManager : public BaseManager {
public:
    ENGINE_COMPONENT(MmpManager)

    // Raised once every active provider is initialised.
    engine::Event<> OnMmpsInit;
    engine::Ref<MmpBaseManager> primaryMmpManager;    // may be empty
    engine::Ref<MmpBaseManager> secondaryMmpManager;  // may be empty

    void Reflect(engine::Reflector& r) override;

    // Starts the providers and raises OnMmpsInit, once per run and only with the player's
    // analytics consent; false when it did not start.
    bool Init();
    bool initialised() const { return _initialised; }
    // True when the event went to the providers: they are started and consent allows it.
    bool SendEvent(const std::string& eventName);
    void SetConsent(bool consent);

    const std::vector<engine::Ref<MmpBaseManager>>& mmps() const { return _mmps; }
    // The first active provider's name, for the analytics session; empty when none.
    std::string ActiveProviderName() const;

protected:
    void Awake() override;

private:
    bool _Allowed() const;

    std::vector<engine::Ref<MmpBaseManager>> _mmps;  // the active providers, primary first
    bool _initialised = false;
};

}  // namespace Zolva::GameUtils

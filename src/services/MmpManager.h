// The attribution hub: starts the active attribution providers, then tells its listeners;
// forwards named events (only with the player's analytics consent) and the consent itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "services/BaseManager.h"

namespace Zolva::GameUtils {

// One attribution provider; the providers wrapping an SDK override these.
class MmpBaseManager : public BaseManager {
public:
    ENGINE_COMPONENT(MmpBaseManager)

    virtual void Init() {}
    virtual void SendEvent(const std::string& /*eventName*/) {}
    virtual void SetConsent(bool /*consent*/) {}
};

class MmpManager : public BaseManager {
public:
    ENGINE_COMPONENT(MmpManager)

    // Raised once every active provider is initialised.
    engine::Event<> OnMmpsInit;
    engine::Ref<MmpBaseManager> primaryMmpManager;    // may be empty
    engine::Ref<MmpBaseManager> secondaryMmpManager;  // may be empty

    void Reflect(engine::Reflector& r) override;

    void Init();
    // Dropped without the player's analytics consent.
    void SendEvent(const std::string& eventName);
    void SetConsent(bool consent);

    const std::vector<engine::Ref<MmpBaseManager>>& mmps() const { return _mmps; }

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<MmpBaseManager>> _mmps;  // the active providers, primary first
};

}  // namespace Zolva::GameUtils

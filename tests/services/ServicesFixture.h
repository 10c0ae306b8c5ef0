// A headless engine with the services hub built as the scene has it: the hub on its own root,
// its managers as children, a recording attribution provider, and a configuration the test
// owns. Every launch of the app is a new hub over the same preference store.
#pragma once

#include <string>
#include <vector>

#include "framework/ZolvaBehaviour.h"
#include "services/ABTestingManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/MmpManager.h"
#include "services/VibrationManager.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"
#include "support/SceneFixture.h"

namespace services_test {

using namespace Zolva::GameUtils;

// Stands for an attribution SDK: records what it is told.
class RecordingMmp : public MmpBaseManager {
public:
    ENGINE_COMPONENT(RecordingMmp)
    int inits = 0;
    std::vector<std::string> events;
    void Init() override { ++inits; }
    void SendEvent(const std::string& eventName) override { events.push_back(eventName); }
};

class ServicesFixture : public testing_support::SceneFixture {
protected:
    ServicesFixture() {
        config.MmpPrimary = true;
        ClearStatics();
    }
    ~ServicesFixture() override { ClearStatics(); }

    static void ClearStatics() {
        ZolvaManager::instance = nullptr;
        BaseManager::ZOLVAMANAGER = nullptr;
        Zolva::ZolvaBehaviour::ZOLVAMANAGER = nullptr;
    }

    // One app launch: the hub and its managers, created together as a scene load does.
    ZolvaManager& Launch(const std::string& name = "ZolvaManager") {
        engine::GameObject& root = Make(name);
        root.SetActive(false);
        ZolvaManager& hub = root.AddComponent<ZolvaManager>();
        hub.zolvaConfig = engine::AssetRef<ZolvaConfig>(&config);
        Make("ZolvaDataManager", &root).AddComponent<ZolvaDataManager>();
        Make("ABTestingManager", &root).AddComponent<ABTestingManager>();
        Make("AdsManager", &root).AddComponent<AdsManager>();
        Make("AnalyticsManager", &root).AddComponent<AnalyticsManager>();
        engine::GameObject& mmpObject = Make("MmpManager", &root);
        MmpManager& mmp = mmpObject.AddComponent<MmpManager>();
        provider = &Make("Primary", &mmpObject).AddComponent<RecordingMmp>();
        mmp.primaryMmpManager = provider;
        Make("VibrationManager", &root).AddComponent<VibrationManager>();
        root.SetActive(true);
        return hub;
    }

    // Quits the app: the hub goes, the store stays.
    void Close(ZolvaManager& hub) {
        engine.scene.Destroy(hub.gameObject());
        Frames(1);
        ClearStatics();
    }

    // The attribution events sent once the providers are up.
    std::vector<std::string> EventsAfterInit(ZolvaManager& hub) {
        hub.mmpManager->Init();
        return provider->events;
    }

    engine::PreferenceStore& prefs() { return engine.prefs(); }

    ZolvaConfig config;
    RecordingMmp* provider = nullptr;  // of the latest launch
};

}  // namespace services_test

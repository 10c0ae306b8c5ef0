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
#include "services/sdk/LocalAdNetwork.h"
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

    // One app launch: the hub and its managers, created together as a scene load does. With ad
    // units in the configuration, the ads run on a local ad network with short delays.
    ZolvaManager& Launch(const std::string& name = "ZolvaManager") {
        engine::GameObject& root = Make(name);
        root.SetActive(false);
        ZolvaManager& hub = root.AddComponent<ZolvaManager>();
        hub.zolvaConfig = engine::AssetRef<ZolvaConfig>(&config);
        Make("ZolvaDataManager", &root).AddComponent<ZolvaDataManager>();
        Make("ABTestingManager", &root).AddComponent<ABTestingManager>();
        engine::GameObject& adsObject = Make("AdsManager", &root);
        AdsManager& ads = adsObject.AddComponent<AdsManager>();
        network = &Make("LocalAdNetwork", &adsObject).AddComponent<LocalAdNetwork>();
        network->initDelay = 0.0f;
        network->loadDelay = 0.1f;
        network->interstitialSeconds = 0.5f;
        network->rewardedSeconds = 1.0f;
        ads.sdk = network;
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

    // The attribution events sent once the launch's first frame has started the providers.
    std::vector<std::string> EventsAfterInit(ZolvaManager&) {
        Frames(1);
        return provider->events;
    }

    // The consent screen's answers, stored as it stores them.
    void AnswerConsent(bool analytics, bool ads = true) {
        prefs().SetInt(std::string(ZolvaDataManager::GDPR_ANALYTICS) + "1", analytics ? 1 : 0);
        prefs().SetInt(std::string(ZolvaDataManager::GDPR_ADS) + "1", ads ? 1 : 0);
    }

    engine::PreferenceStore& prefs() { return engine.prefs(); }

    // Ad units for the three formats and the SDK's key.
    void ConfigureAds() {
        config.AndroidInterstitial = "inter-unit";
        config.AndroidRewarded = "rewarded-unit";
        config.AndroidBanner = "banner-unit";
        config.MediationSdkKey = "test-mediation-key-0123456789";
        config.InterstitialInterval = 30.0f;
    }

    ZolvaConfig config;
    RecordingMmp* provider = nullptr;   // of the latest launch
    LocalAdNetwork* network = nullptr;  // of the latest launch
};

}  // namespace services_test

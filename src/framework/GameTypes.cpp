#include "framework/GameTypes.h"

#include "combat/DashGuide.h"
#include "combat/KillzoneFeedBack.h"
#include "combat/SlopeManager.h"
#include "data/DataManager.h"
#include "data/ResourcesManager.h"
#include "data/SoundResourcesManager.h"
#include "engine/app/Engine.h"
#include "input/InputManager.h"
#include "input/JoyStick.h"
#include "services/ZolvaConfig.h"
#include "services/ZolvaManager.h"
#include "spinner/PartBehaviours.h"
#include "spinner/PowerData.h"
#include "spinner/SCore.h"
#include "spinner/SStats.h"
#include "spinner/STop.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

void RegisterExecutionOrder(engine::Scene& scene) {
    // Creation hooks of these run before every other game component, in this order.
    const char* first[] = {"ZolvaManager", "Game", "DataManager", "ResourcesManager", "Player", "Cam"};
    int order = -600;
    for (const char* type : first) {
        scene.SetExecutionOrder(type, order);
        order += 100;
    }
}

}  // namespace

void RegisterGameTypes(engine::Engine& engine) {
    RegisterExecutionOrder(engine.scene);
    engine::ComponentRegistry& c = engine.components;
    c.Register<GameUtils::ZolvaManager>();
    c.Register<DataManager>();
    c.Register<ResourcesManager>();
    c.Register<SoundResourcesManager>();
    c.Register<InputManager>();
    c.Register<JoyStick>();
    c.Register<SStats>();
    c.Register<Spinner>();
    c.Register<SBase>();
    c.Register<TipDash>();
    c.Register<TipSteering>();
    c.Register<TipBumper>();
    c.Register<SCore>();
    c.Register<STop>();
    c.Register<Body_StormStrike>();
    c.Register<SlopeManager>();
    c.Register<killzoneFeedBack>();
    c.Register<DashGuide>();
    engine.resources.RegisterDataType<GameUtils::ZolvaConfig>();
    engine.resources.RegisterDataType<PowerCatalogue>();
}

}  // namespace Zolva

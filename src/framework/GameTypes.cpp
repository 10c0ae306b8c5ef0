#include "framework/GameTypes.h"

#include "engine/app/Engine.h"
#include "services/ZolvaManager.h"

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
}

}  // namespace Zolva

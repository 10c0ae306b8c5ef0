/*
 * Tells the engine which types the game adds and how they start. RegisterGameTypes first fixes the
 * creation order of the six registry owners and turns off contacts for the terrain layer, then
 * registers the service types, the components and finally the data types. The order is kept by
 * type name in the scene, the contacts in the physics and the types in the component and resource
 * registries, so nothing is stored here.
 */
#include "framework/GameTypes.h"

#include "combat/BaseArenaBehavior.h"
#include "combat/Cam.h"
#include "combat/CameraShake.h"
#include "combat/Combat.h"
#include "combat/CombatCam.h"
#include "combat/Damageable.h"
#include "combat/DashGuide.h"
#include "combat/EnemyAI.h"
#include "combat/FaceCamera.h"
#include "combat/FollowWorldTargetOnScreen.h"
#include "combat/Grindeable.h"
#include "combat/GridCorners.h"
#include "combat/KillzoneFeedBack.h"
#include "combat/Map.h"
#include "combat/OutCounter.h"
#include "combat/PillarBumper.h"
#include "combat/PublicWaving.h"
#include "combat/RainbowItem.h"
#include "combat/RockGrinder.h"
#include "combat/SlopeManager.h"
#include "combat/WallObstacle.h"
#include "custom/Custom.h"
#include "custom/CustomManager.h"
#include "custom/GarageManager.h"
#include "custom/PartUnlockManager.h"
#include "custom/UIBestSpinnerStats.h"
#include "custom/UIBrowser.h"
#include "custom/UICustomSpinner.h"
#include "custom/UISlotSpinnerPart.h"
#include "custom/PlayerInventory.h"
#include "data/DataManager.h"
#include "data/ResourcesManager.h"
#include "data/GameSounds.h"
#include "data/SaveNotice.h"
#include "data/SoundManager.h"
#include "data/SoundResourcesManager.h"
#include "engine/app/Engine.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "framework/MenuGame.h"
#include "framework/MenuHome.h"
#include "framework/MenuLose.h"
#include "framework/MenuWin.h"
#include "framework/Player.h"
#include "input/InputManager.h"
#include "input/JoyStick.h"
#include "merge/BaseBubble.h"
#include "merge/BaseChest.h"
#include "merge/BaseTurret.h"
#include "merge/CombatChestSpinner.h"
#include "merge/GarageCameraFit.h"
#include "merge/MergeChestSpinner.h"
#include "merge/MergeCursor.h"
#include "merge/MergeDemoScript.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridCursor.h"
#include "merge/MergeGridSlot.h"
#include "merge/SO_MergeDatas.h"
#include "merge/SO_MergeFamily.h"
#include "merge/ScaleBounce.h"
#include "merge/TurretSlot.h"
#include "merge/TurretYard.h"
#include "merge/SpinnerMergeable.h"
#include "services/ServiceTypes.h"
#include "spinner/BatteryVisual.h"
#include "spinner/DriftCone.h"
#include "spinner/JokerSpinner.h"
#include "spinner/PartBehaviours.h"
#include "spinner/PowerData.h"
#include "spinner/SCore.h"
#include "spinner/SStats.h"
#include "spinner/STop.h"
#include "spinner/Spinner.h"
#include "spinner/Stamp.h"
#include "spinner/VFX.h"

namespace Zolva {

namespace {

// The six names are the owners of the static slots in ZolvaBehaviour. The hub leads because
// ZolvaBehaviour::Awake copies ZolvaManager::instance into its slot, and the components after it
// make that copy. The names are plain strings that the compiler does not check, so renaming one of
// these classes means changing its string too.
void RegisterExecutionOrder(engine::Scene& scene) {
    // Creation hooks of these run before every other game component, in this order.
    const char* first[] = {"ZolvaManager", "Game", "DataManager", "ResourcesManager", "Player", "Cam"};
    // Steps of 100 from -600 give ZolvaManager -600, Game -500, DataManager -400, ResourcesManager
    // -300, Player -200 and Cam -100. All stay below zero; a seventh name at the end would get 0
    // and an eighth 100, so a longer list needs a lower start.
    int order = -600;
    for (const char* type : first) {
        scene.SetExecutionOrder(type, order);
        order += 100;
    }
}

// The arena terrain is found by ground rays only: its contacts would cost a mesh test per
// spinner and physics step, and nothing listens to them.
void RegisterCollisionMatrix(engine::Engine& engine) {
    // Pairs the terrain layer with all 32 layers, 0 to 31, its own included. A layer left out
    // would bring back the contact tests for whatever lies on it.
    for (int layer = 0; layer < 32; ++layer)
        engine.physics.IgnoreLayerCollision(SlopeManager::kTerrainLayer, layer);
}

}  // namespace

// Needs an engine whose scene, physics, components and resources can already be used, since it
// writes to all four.
void RegisterGameTypes(engine::Engine& engine) {
    // Takes names only, so it can run before the types themselves are registered.
    RegisterExecutionOrder(engine.scene);
    RegisterCollisionMatrix(engine);
    engine::ComponentRegistry& c = engine.components;
    // The service types register themselves in their own function; a new service belongs there,
    // not in the list below.
    GameUtils::RegisterServiceTypes(engine);
    // Register is a template called with the type itself, so a new component needs its header
    // included above as well as a line here. It needs a place in RegisterExecutionOrder only if
    // other components rely on it during their own creation.
    c.Register<Cam>();
    c.Register<CameraShake>();
    c.Register<CombatCam>();
    c.Register<FollowWorldTargetOnScreen>();
    c.Register<FaceCamera>();
    c.Register<Game>();
    c.Register<GameManager>();
    c.Register<PlayerInventory>();
    c.Register<PartUnlockManager>();
    c.Register<CustomManager>();
    c.Register<Custom>();
    c.Register<UICustomSpinner>();
    c.Register<UIBrowser>();
    c.Register<UISlotSpinnerPart>();
    c.Register<UIShowSelectedPowerInfos>();
    c.Register<UIBestSpinnerStats>();
    c.Register<UISpinnerStat>();
    c.Register<Player>();
    c.Register<Combat>();
    c.Register<Map>();
    c.Register<MapEssentials>();
    c.Register<AI>();
    c.Register<DataManager>();
    c.Register<ResourcesManager>();
    c.Register<SoundResourcesManager>();
    c.Register<GameUtils::SoundManager>();
    c.Register<GameSounds>();
    c.Register<InputManager>();
    c.Register<JoyStick>();
    c.Register<SStats>();
    c.Register<Spinner>();
    c.Register<SBase>();
    c.Register<TipDash>();
    c.Register<TipSteering>();
    c.Register<TipBumper>();
    c.Register<PillarBumper>();
    c.Register<Damageable>();
    c.Register<WallObstacle>();
    c.Register<PublicWaving>();
    c.Register<SCore>();
    c.Register<STop>();
    c.Register<Body_StormStrike>();
    c.Register<SlopeManager>();
    c.Register<killzoneFeedBack>();
    c.Register<DashGuide>();
    c.Register<OutCounter>();
    c.Register<BaseArenaBehavior>();
    c.Register<MenuHome>();
    c.Register<MenuGame>();
    c.Register<MenuLose>();
    c.Register<MenuWin>();
    c.Register<BatteryVisual>();
    c.Register<DriftCone>();
    c.Register<Stamp>();
    c.Register<JokerSpinner>();
    c.Register<VFX>();
    c.Register<SaveNotice>();
    c.Register<MergeGrid>();
    c.Register<MergeGridSlot>();
    c.Register<MergeGridObject>();
    c.Register<MergeGridObjectMergeable>();
    c.Register<SpinnerMergeable>();
    c.Register<MergeGridCursor>();
    c.Register<MergeDemoScript>();
    c.Register<GarageManager>();
    c.Register<GridCorners>();
    c.Register<Grindeable>();
    c.Register<RainbowItem>();
    c.Register<RockGrinder>();
    c.Register<GarageCameraFit>();
    c.Register<BaseBubble>();
    c.Register<BaseChest>();
    c.Register<CombatChestSpinner>();
    c.Register<MergeChestSpinner>();
    c.Register<ScaleBounce>();
    c.Register<BaseTurret>();
    c.Register<TurretSlot>();
    c.Register<MergeCursor>();
    c.Register<TurretYard>();
    // These three go to the resource registry instead of the component registry: they are data
    // that the game loads as content, not behaviour attached to scene objects.
    engine.resources.RegisterDataType<PowerCatalogue>();
    engine.resources.RegisterDataType<SO_MergeDatas>();
    engine.resources.RegisterDataType<SO_MergeFamily>();
}

}  // namespace Zolva

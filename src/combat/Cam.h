// The scene's camera set-up: the rendering camera, one virtual camera per activity mode (made
// live by priority), the part close-ups, the combat target group and the camera shake.
// Registers itself as CAM.
#pragma once

#include "engine/camerarig/Camera.h"
#include "engine/camerarig/TargetGroup.h"
#include "engine/camerarig/VirtualCamera.h"
#include "framework/GameEnums.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class CameraShake;
class Combat;
class Spinner;

class Cam : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(Cam)

    static constexpr int kLowPriority = 1;    // a mode's camera when another mode is live
    static constexpr int kLivePriority = 10;  // the live mode's camera
    // Weights and radii (metres) of the combat target group's members.
    static constexpr float kPlayerWeight = 15.0f, kPlayerRadius = 6.0f;
    static constexpr float kEnemyWeight = 10.0f, kEnemyRadius = 4.0f;

    engine::Ref<engine::Camera> zolvaCamera;  // for screen/world conversions
    engine::Ref<engine::VirtualCamera> virtualCam_Combat;
    engine::Ref<engine::VirtualCamera> virtualCam_Combat_TargetGroup;
    engine::Ref<engine::VirtualCamera> virtualCam_Merge;
    engine::Ref<engine::VirtualCamera> virtualCam_Custom;
    // Part close-ups, switched by the customisation screens (never by SetCam).
    engine::Ref<engine::VirtualCamera> virtualCam_Custom_Core;
    engine::Ref<engine::VirtualCamera> virtualCam_Custom_Body;
    engine::Ref<engine::VirtualCamera> virtualCam_Custom_Tip;
    engine::Ref<engine::TargetGroup> targetGroupCombat;
    engine::Ref<CameraShake> shake;  // found on the same object at creation

    void Reflect(engine::Reflector& r) override;

    // Makes the virtual camera of `gameMode` live.
    void SetCam(GameMode gameMode);
    // The virtual camera of a mode, or nullptr (logged).
    engine::VirtualCamera* GetCam(GameMode gameMode);
    void LowerAllCamPriorities_GameMode();

    // Frames the player's spinner and every enemy `combat` spawns, each until it is defeated
    // or destroyed. Run on the first frame when the game's target-group flag is on.
    void _SetupCombatGroup(Combat& combat);

protected:
    void Awake() override;
    void Start() override;

private:
    void _OnSpawnEnemy(Spinner& enemy);
    void _LeaveGroup(Spinner& spinner);
};

}  // namespace Zolva

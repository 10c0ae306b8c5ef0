/*
 * Selects the live virtual camera by priority and keeps the combat target group in line with the
 * enemies in the fight. Awake registers this object as CAM, and Start, when the group camera flag
 * is on, subscribes to the combat controller's spawns. From then on a spawned enemy joins the
 * group and leaves it through its own events. The subscription has to exist before a fight spawns
 * its enemies, because those already present are not looked up.
 */
#include "combat/Cam.h"

#include "combat/CameraShake.h"
#include "combat/Combat.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "framework/Player.h"
#include "spinner/Spinner.h"

namespace Zolva {

void Cam::Reflect(engine::Reflector& r) {
    r("zolvaCamera", zolvaCamera);
    r("virtualCam_Combat", virtualCam_Combat);
    r("virtualCam_Combat_TargetGroup", virtualCam_Combat_TargetGroup);
    r("virtualCam_Merge", virtualCam_Merge);
    r("virtualCam_Custom", virtualCam_Custom);
    r("virtualCam_Custom_Core", virtualCam_Custom_Core);
    r("virtualCam_Custom_Body", virtualCam_Custom_Body);
    r("virtualCam_Custom_Tip", virtualCam_Custom_Tip);
    r("targetGroupCombat", targetGroupCombat);
}

void Cam::Awake() {
    ZolvaBehaviour::Awake();
    shake = GetComponent<CameraShake>();
    ZolvaBehaviour::SetCam(this);
}

void Cam::Start() {
    if (GAME == nullptr || !GAME->AB_CombatGroupCam()) return;
    if (GAME->gManager == nullptr || GAME->gManager->cManager == nullptr) {
        GetLog().Error("Cam : Start : no combat controller (GAME.gManager.cManager) to frame");
        return;
    }
    _SetupCombatGroup(*GAME->gManager->cManager);
}

void Cam::_SetupCombatGroup(Combat& combat) {
    if (targetGroupCombat == nullptr) {
        GetLog().Error("Cam : _SetupCombatGroup : targetGroupCombat is not set");
        return;
    }
    if (PLAYER != nullptr && PLAYER->spinner != nullptr)
        targetGroupCombat->AddMember(PLAYER->spinner->transform(), kPlayerWeight, kPlayerRadius);
    combat.onSpawnEnemy.AddListener(*this, [this](Spinner& enemy) { _OnSpawnEnemy(enemy); });
}

void Cam::_OnSpawnEnemy(Spinner& enemy) {
    if (targetGroupCombat == nullptr) return;
    targetGroupCombat->AddMember(enemy.transform(), kEnemyWeight, kEnemyRadius);
    // Both ways out are covered: an enemy cleared away without a defeat must leave the group too.
    // One that goes through both asks for its removal twice.
    enemy.onDeath.AddListener(*this, [this](Spinner& s) { _LeaveGroup(s); });
    enemy.onDestroy.AddListener(*this, [this](Spinner& s) { _LeaveGroup(s); });
}

void Cam::_LeaveGroup(Spinner& spinner) {
    if (targetGroupCombat != nullptr) targetGroupCombat->RemoveMember(spinner.transform());
}

engine::VirtualCamera* Cam::GetCam(GameMode gameMode) {
    engine::VirtualCamera* cam = nullptr;
    switch (gameMode) {
        case GameMode::Merge:
            cam = virtualCam_Merge.Get();
            break;
        case GameMode::Combat:
            // This is the flag Start tests before filling the target group, so the group camera is
            // chosen only when that set-up is asked for.
            cam = (GAME != nullptr && GAME->AB_CombatGroupCam()) ? virtualCam_Combat_TargetGroup.Get()
                                                                 : virtualCam_Combat.Get();
            break;
        case GameMode::Custom:
            cam = virtualCam_Custom.Get();
            break;
    }
    if (!cam) GetLog().Error(std::string("Cant find cam of type ") + ToString(gameMode));
    return cam;
}

void Cam::LowerAllCamPriorities_GameMode() {
    for (GameMode mode : {GameMode::Merge, GameMode::Combat, GameMode::Custom})
        if (engine::VirtualCamera* cam = GetCam(mode)) cam->priority = kLowPriority;
}

void Cam::SetCam(GameMode gameMode) {
    // Lowering first means the previously live mode need not be known. If the requested mode has
    // no camera, the others still end up at low priority and none is raised.
    LowerAllCamPriorities_GameMode();
    if (engine::VirtualCamera* cam = GetCam(gameMode)) cam->priority = kLivePriority;
}

}  // namespace Zolva

/*
 * Two events start the end-of-fight shot: OnPlayerDefeat and OnPlayerWin arm _slowMotion and
 * normally raise the takedown camera above the combat one. Update then lowers the engine's time
 * scale frame by frame, but only while the combat controller is in EndPeriod. ResetCam disarms the
 * slide and drops the takedown priority, so it has to follow each decided fight. Start must have
 * found the combat controller first, since Update does nothing without it.
 */
#include "combat/CombatCam.h"

#include <algorithm>

#include "combat/Combat.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "framework/Player.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

// Below this distance (metres) a direction of the takedown formula is not defined.
constexpr float kMinDistance = 0.1f;

}  // namespace

void CombatCam::Reflect(engine::Reflector& r) {
    r("slowTimeScale", slowTimeScale);
    r("normalTimeScale", normalTimeScale);
    r("timeScaleTransitionTime", timeScaleTransitionTime);
    r("timeScaleTransitionTimer", timeScaleTransitionTimer);
    r("playerTarget", playerTarget);
    r("combatVirtualCam", combatVirtualCam);
    r("takedownVirtualCam", takedownVirtualCam);
    r("state", state);
}

void CombatCam::Awake() {
    ZolvaBehaviour::Awake();
    state = CombatCamState::Normal;
    timeScaleTransitionTimer = 0.0f;
}

void CombatCam::Start() {
    if (GAME != nullptr && GAME->gManager != nullptr) _combatManager = GAME->gManager->cManager;
    if (_combatManager == nullptr)
        GetLog().Error("CombatCam : Start : no combat controller (GAME.gManager.cManager)");
    _TargetThePlayer();
}

void CombatCam::_TargetThePlayer() {
    // The rig is a template of its own, so the scene cannot point it at the player's camera
    // target: the regular view follows and watches PLAYER.camTarget unless set otherwise.
    if (playerTarget == nullptr && PLAYER != nullptr) playerTarget = PLAYER->camTarget;
    if (playerTarget == nullptr || combatVirtualCam == nullptr) return;
    if (combatVirtualCam->follow == nullptr) combatVirtualCam->follow = playerTarget;
    if (combatVirtualCam->lookAt == nullptr) combatVirtualCam->lookAt = playerTarget;
}

// With no GAME or no manager this counts as being in combat, so a missing game object does not
// cancel the slow motion.
bool CombatCam::_InCombatMode() const {
    return GAME == nullptr || GAME->gManager == nullptr || GAME->gManager->state == SubState::Combat;
}

void CombatCam::Update() {
    if (!_slowMotion || _combatManager == nullptr) return;
    if (!_InCombatMode()) {
        // Left the fight before its result: the combat controller has restored normal time.
        _slowMotion = false;
        return;
    }
    // The shot can be armed before the controller reaches EndPeriod; until then the progress stays
    // at 0 and the time scale is left alone.
    if (_combatManager->state != StateCombat::EndPeriod) return;
    // Unscaled time keeps the slide from slowing itself down as the time scale falls. With the
    // default 0.5 s, a frame of 0.02 s adds 0.04; a transition time of 0 or less jumps to the slow
    // scale in one frame.
    float step =
        timeScaleTransitionTime > 0.0f ? GetTime().unscaledDeltaTime / timeScaleTransitionTime : 1.0f;
    timeScaleTransitionTimer = std::min(timeScaleTransitionTimer + step, 1.0f);
    // Linear blend: with the defaults, progress 0.5 gives 1 + (0.1 - 1) * 0.5 = 0.55. At progress
    // 1 the slow scale is still written each frame, so another writer of timeScale would be
    // overruled during the end period.
    GetEngine().time.timeScale =
        normalTimeScale + (slowTimeScale - normalTimeScale) * timeScaleTransitionTimer;
}

void CombatCam::_StartSlowMotion() {
    _slowMotion = true;
    timeScaleTransitionTimer = 0.0f;
}

void CombatCam::SetCombatCamPriority(int combatPriority, int takedownPriority) {
    if (takedownVirtualCam != nullptr) takedownVirtualCam->priority = takedownPriority;
    if (combatVirtualCam != nullptr) combatVirtualCam->priority = combatPriority;
}

void CombatCam::OnPlayerDefeat() {
    GetLog().Info("combatCam: player defeated");
    state = CombatCamState::PlayerDefeat;
    _StartSlowMotion();
    SetCombatCamPriority(0, kShotPriority);
    // Only the aim changes here; unlike a win, a defeat computes no new position for the takedown
    // camera.
    if (takedownVirtualCam != nullptr) takedownVirtualCam->lookAt = playerTarget;
}

void CombatCam::OnPlayerWin(const engine::Ref<engine::Transform>& defeatedEnemy) {
    GetLog().Info("combatCam: last enemy defeated");
    state = CombatCamState::Takedown;
    // Armed before the check below, so time still slows down when a missing reference leaves out
    // the takedown shot.
    _StartSlowMotion();
    if (defeatedEnemy == nullptr || playerTarget == nullptr || takedownVirtualCam == nullptr) {
        GetLog().Warning(
            "CombatCam : OnPlayerWin : no defeated enemy, player target or takedown camera; the "
            "combat view stays");
        return;
    }
    SetCombatCamPriority(0, kShotPriority);
    takedownVirtualCam->lookAt = defeatedEnemy;
    // A player without a spinner counts as standing still, which makes the view point the player's
    // own position.
    glm::vec3 velocity{0.0f};
    if (PLAYER != nullptr && PLAYER->spinner != nullptr)
        velocity = PLAYER->spinner->spinnerPhysic.v3CurrentSpeed;
    takedownVirtualCam->transform().SetPosition(
        TakedownPosition(playerTarget->position(), defeatedEnemy->position(), velocity));
}

// Example: p = (0,0,0), e = (0,0,4), v = (0,0,2) gives m = 4, ahead = (0,0,1), f = (0,0,3) and n =
// (0,0,1). The camera then stands at z = -0.6 - 3 = -3.6 and y = 2/3, behind the player and
// slightly above. The closer the enemy is to the view point, the higher the camera.
glm::vec3 CombatCam::TakedownPosition(const glm::vec3& p, const glm::vec3& e, const glm::vec3& v) {
    float m = glm::length(e - p);
    // The lead is divided by the distance, so a very small m would throw the view point far away;
    // below kMinDistance the velocity is ignored.
    glm::vec3 ahead = m < kMinDistance ? p : p + v * 2.0f / m;
    glm::vec3 f = e - ahead;
    // An enemy on the view point itself gives no direction: look along the world's forward.
    if (glm::length(f) < kMinDistance) f = {0.0f, 0.0f, kMinDistance};
    glm::vec3 n = glm::normalize(f);
    return {p.x - 0.2f * f.x - 3.0f * n.x, p.y + n.y + 2.0f / glm::length(f), p.z - 0.2f * f.z - 3.0f * n.z};
}

// Stops further writes to the time scale but does not set it back to normalTimeScale itself.
void CombatCam::ResetCam() {
    _slowMotion = false;
    if (combatVirtualCam != nullptr) combatVirtualCam->lookAt = playerTarget;
    timeScaleTransitionTimer = 0.0f;
    if (takedownVirtualCam != nullptr) takedownVirtualCam->priority = 0;
}

}  // namespace Zolva

const engine::EnumInfo* engine::EnumNames<Zolva::CombatCam::CombatCamState>::Get() {
    static const EnumInfo info{"CombatCamState",
                               {{"Normal", 0}, {"Duel", 1}, {"Takedown", 2}, {"PlayerDefeat", 3}}};
    return &info;
}

/*
 * Registers the player in Awake, finds its spinner and stats in Start, then places the camera
 * target every frame. Awake comes first so that other components can reach PLAYER before Start has
 * filled the fields.
 */
#include "framework/Player.h"

#include "combat/Combat.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "spinner/SStats.h"
#include "spinner/Spinner.h"

namespace Zolva {

void Player::Reflect(engine::Reflector& r) {
    r("sSTats", sSTats);
    r("spinner", spinner);
    r("camTarget", camTarget);
    r("forwardTarget", forwardTarget);
    r("centerTarget", centerTarget);
    r("cManager", cManager);
    r("aimForward", aimForward);
}

Spinner* Player::FindSpinner() {
    if (PLAYER == nullptr) return nullptr;
    return PLAYER->spinner != nullptr ? PLAYER->spinner.Get() : PLAYER->GetComponent<Spinner>();
}

void Player::Awake() {
    ZolvaBehaviour::Awake();
    SetPlayer(this);
}

void Player::Start() {
    aimForward = false;
    Init();
    if (camTarget != nullptr && centerTarget != nullptr) camTarget->SetPosition(centerTarget->position());
    // Taken once, here. If the game or its manager is not there yet, the field keeps its scene
    // value, and with none the aim stays centred.
    if (GAME != nullptr && GAME->gManager != nullptr) cManager = GAME->gManager->cManager;
}

// Overwrites whatever the scene had set with the components on this object, even when the result
// is null.
void Player::Init() {
    sSTats = GetComponent<SStats>();
    if (sSTats == nullptr) GetLog().Warning("player sStats is null!");
    spinner = GetComponent<Spinner>();
    if (spinner == nullptr) GetLog().Warning("player spinner is null!");
}

void Player::OnCombatStart() {
    if (spinner != nullptr) spinner->OnReset();
}

void Player::Update() {
    bool held = GetEngine().input.GetMouseButton(0);
    // Worked out afresh each frame, so lifting the finger or leaving the Fight state brings the
    // target back to the centre.
    aimForward = held && cManager != nullptr && cManager->state == StateCombat::Fight;
    const engine::Ref<engine::Transform>& aim = aimForward ? forwardTarget : centerTarget;
    if (camTarget != nullptr && aim != nullptr) camTarget->SetPosition(aim->position());
}

}  // namespace Zolva

/*
 * Loads the tuning values of the tips from content, decides whether a tip may act, and connects
 * the player's tip to touch input. Start reads the owning spinner and its isPlayer flag once, so
 * both must be set before it runs; Spinner::Awake sets them.
 */
#include "spinner/PartBehaviours.h"

#include "framework/Game.h"
#include "input/InputManager.h"
#include "spinner/Spinner.h"

namespace Zolva {

// Shared by the Reflect methods here, so a move stat added to this list reaches each of these
// tips.
void SBase::ReflectMoveStats(engine::Reflector& r) {
    r("impactForceMultiplier", impactForceMultiplier);
    r("baseImpactForce", baseImpactForce);
    r("maxSpeed", maxSpeed);
    r("hardMaxMovementSpeed", hardMaxMovementSpeed);
    r("maxMovementSpeed", maxMovementSpeed);
    r("maxSlopeAcc", maxSlopeAcc);
    r("maxSlopeSpeed", maxSlopeSpeed);
    r("slopeEffectMultiplier", slopeEffectMultiplier);
    r("dragCoefficient", dragCoefficient);
    r("dragStart", dragStart);
}

void SBase::Reflect(engine::Reflector& r) {
    ReflectMoveStats(r);
}

bool SBase::IsPlayer() const {
    return spinner != nullptr && spinner->isPlayer;
}

bool SBase::CanPlay() const {
    // Without a GAME object the answer is false, whatever state the spinner is in.
    if (GAME == nullptr || GAME->state() != Game::States::Playing) return false;
    return spinner != nullptr && spinner->state != Spinner::State::Defeat;
}

void SBase::Start() {
    if (IsPlayer()) _AddInputManagerListeners();
}

// Needs a non-null spinner, since the warning reads its name; Start ensures this because IsPlayer
// is false without one.
void SBase::_AddInputManagerListeners() {
    InputManager* input = InputManager::Instance.Get();
    if (!input) {
        GetLog().Warning("SBase : no InputManager; the tip of " + spinner->name() + " ignores touches");
        return;
    }
    // Through the virtual slots, so the subclass versions run; skipped once this tip is destroyed.
    input->OnInputManagerClick.AddListener(*this, [this] { OnClick(); });
    input->OnInputManagerClickHold.AddListener(*this, [this] { OnClickHeld(); });
    input->OnInputManagerClickRelease.AddListener(*this, [this] { OnClickReleased(); });
}

void TipDash::Reflect(engine::Reflector& r) {
    ReflectMoveStats(r);
    r("chargeTime", chargeTime);
    r("startPower", startPower);
    r("maxPower", maxPower);
    r("powerCharge", powerCharge);
    r("speedPerPower", speedPerPower);
}

void TipBumper::Reflect(engine::Reflector& r) {
    ReflectMoveStats(r);
    r("bumperTemplate", bumperTemplate);
    r("bumperHologram", bumperHologram);
}

}  // namespace Zolva

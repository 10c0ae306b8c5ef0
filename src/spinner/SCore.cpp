/*
 * Sets up a core's power from the stats on the same object and decides when a full charge is
 * spent. Awake leaves the core switched off, and Toggle(true) later lets the charge grow. An
 * impact then triggers the power only if the charge is full and the power is of the kind that
 * answers that impact, after which charging starts over.
 */
#include "spinner/SCore.h"

#include "combat/Combat.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ContentRules.h"
#include "engine/scene/Reflector.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "spinner/BatteryVisual.h"
#include "spinner/Spinner.h"

namespace Zolva {

void SCore::Reflect(engine::Reflector& r) {
    r("_chargeVisual", _chargeVisual);
    r("_batteryVisual", _batteryVisual);
    r("_PowerVFXTemplate", _PowerVFXTemplate);
    r("_chargedVFX", _chargedVFX);
    r("_counterStrengthMultiplier", _counterStrengthMultiplier);
    r("_blastStrength", _blastStrength);
    r("_blastRangeFar", _blastRangeFar);
}

void SCore::CheckContent(engine::ContentRules& rules) const {
    if (_blastRangeFar <= 0.0f)
        rules.Error("_blastRangeFar", "must be above 0: a blast reaches the spinners closer than it");
}

void SCore::Awake() {
    ZolvaBehaviour::Awake();
    // Runs before _Init, while _hasActivePower still has its initial false, so the gauge starts
    // hidden.
    Toggle(false);
    _Init();
    if (GAME != nullptr && GAME->gManager != nullptr && GAME->gManager->cManager != nullptr)
        combatManager = GAME->gManager->cManager;
}

void SCore::_Init() {
    _hasActivePower = false;
    sStats = GetComponent<SStats>();
    if (sStats != nullptr && sStats->GetPower() > SStats::Power::EmptyTip) {
        _charge = 0.0f;
        _chargeTime = sStats->chargeTime;
        if (_chargeTime != 0.0f) {
            // Charge gained per second: a charge time of 4 gives 0.25, so the charge reaches 1
            // after 4 seconds.
            _chargeSpeedMultiplier = 1.0f / _chargeTime;
        } else {
            GetLog().Warning("charge time set at 0, setting it at 5 as default value");
            _chargeTime = 5.0f;
            _chargeSpeedMultiplier = 0.2f;
        }
        // front() is valid here: GetPower returns a value above EmptyTip only when it comes from a
        // non-empty list.
        power = sStats->powerList.front();
        _hasActivePower = true;
        if (_chargedVFX != nullptr) _chargedVFX->Stop();
        _isChargeFull = false;
    }
    if (_chargeVisual != nullptr) _chargeVisual->SetActive(_hasActivePower);
}

void SCore::_ResetCharge() {
    if (_chargedVFX != nullptr) _chargedVFX->Stop();
    _isChargeFull = false;
    _charge = 0.0f;
}

void SCore::Toggle(bool value) {
    _ResetCharge();
    if (_batteryVisual != nullptr) _batteryVisual->ToggleBar(_hasActivePower && value);
    // A core without a power stays inactive even when switched on.
    _isActive = _hasActivePower && value;
}

void SCore::OnImpact() {
    if (!_hasActivePower || !_isChargeFull || power != SStats::Power::Blast) return;
    _UseBlast();
    // Emptied after the effect, so the next blast needs a whole new charge.
    _ResetCharge();
}

void SCore::OnOtherImpact(Spinner& _other) {
    if (!_hasActivePower || !_isChargeFull || power != SStats::Power::Counter) return;
    _UseCounterOn(_other);
    _ResetCharge();
}

}  // namespace Zolva

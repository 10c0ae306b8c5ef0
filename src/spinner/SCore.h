// The core behaviour of a spinner part: charges its power over a fight and spends the charge on
// an impact (Blast pushes every spinner in range away, Counter multiplies the attacker's push).
#pragma once

#include "engine/resources/AssetRef.h"
#include "framework/ZolvaBehaviour.h"
#include "spinner/SStats.h"

namespace engine {
class ParticleSystem;
class Template;
}  // namespace engine

namespace Zolva {

class BatteryVisual;
class Combat;
class Spinner;

class SCore : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(SCore)

    float _charge = 0.0f;                 // full at 1 (may pass 1 by one frame's increment)
    float _chargeTime = 0.0f;             // seconds to full charge
    float _chargeSpeedMultiplier = 0.0f;  // 1 / _chargeTime
    bool _isChargeFull = false;
    engine::Ref<engine::GameObject> _chargeVisual;  // active only for a core with a power
    engine::Ref<BatteryVisual> _batteryVisual;      // charge gauge
    engine::AssetRef<engine::Template> _PowerVFXTemplate;
    engine::Ref<engine::ParticleSystem> _chargedVFX;  // plays while the charge is full
    engine::Ref<Spinner> spinner;
    engine::Ref<SStats> sStats;
    SStats::Power power = SStats::Power::None;
    bool _hasActivePower = false;
    float _counterStrengthMultiplier = 3.0f;
    float _blastStrength = 30.0f;
    float _blastRangeFar = 25.0f;  // world units
    bool _isActive = false;        // charging is running
    engine::Ref<Combat> combatManager;

    void Reflect(engine::Reflector& r) override;
    // A blast needs a range above 0.
    void CheckContent(engine::ContentRules& rules) const override;

    // Starts (true) or stops charging; either way the charge restarts from zero.
    void Toggle(bool value);
    // This core's spinner hit another spinner.
    void OnImpact();
    // `_other` hit this core's spinner.
    void OnOtherImpact(Spinner& _other);

    void _Init();
    void _ResetCharge();

    // Adds the blast's push to `other` when it is in range (nothing at distance 0, logged).
    void _BlastSpinner(Spinner& other);

protected:
    void Awake() override;
    // Fills the charge while active.
    void Update() override;

    // Power effects, run by OnImpact and OnOtherImpact when the charge is full.
    virtual void _UseBlast();
    virtual void _UseCounterOn(Spinner& other);
};

}  // namespace Zolva

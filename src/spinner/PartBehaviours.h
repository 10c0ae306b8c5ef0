// The tip behaviours of a spinner part: SBase carries the tip's move stats (copied into the
// spinner's physics) and the touch hooks; TipDash, TipSteering and TipBumper give the tip powers.
#pragma once

#include "engine/resources/AssetRef.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class Template;
}

namespace Zolva {

class Spinner;

class SBase : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(SBase)

    // The tip's move stats, copied into the spinner's physics by GetMoveStatsFromTip.
    float impactForceMultiplier = 10.0f;
    float baseImpactForce = 2.0f;
    float maxSpeed = 50.0f;
    float hardMaxMovementSpeed = 15.0f;
    float maxMovementSpeed = 10.0f;
    float maxSlopeAcc = 12.0f;
    float maxSlopeSpeed = 10.0f;
    float slopeEffectMultiplier = 1.0f;
    float dragCoefficient = 0.3f;
    float dragStart = 30.0f;
    engine::Ref<Spinner> spinner;  // set by the spinner at its creation and on equip

    void Reflect(engine::Reflector& r) override;

    // Touch hooks, in slot order; a subclass calls the base version first.
    virtual void OnClick() {}
    virtual void OnClickHeld() {}
    virtual void OnClickReleased() {}

    // The owning spinner is alive and is the player's.
    bool IsPlayer() const;
    // The game is Playing and the owning spinner is alive and not defeated.
    bool CanPlay() const;
    // Subscribes the three touch hooks to the input manager's press, hold and release.
    void _AddInputManagerListeners();

protected:
    void ReflectMoveStats(engine::Reflector& r);
    // Only the player's tip listens to touches.
    void Start() override;
};

class TipDash : public SBase {
public:
    ENGINE_COMPONENT(TipDash)

    float chargeTime = 3.0f;  // seconds to full charge
    float startPower = 1.0f;
    float maxPower = 5.0f;
    float powerCharge = 0.0f;  // 0 to 1
    // World units per second of dash per unit of power at full joystick deflection: a full
    // charge (maxPower) reaches the default top speed of 50.
    float speedPerPower = 10.0f;

    void Reflect(engine::Reflector& r) override;
    void OnClick() override;
    void OnClickReleased() override;

protected:
    void Update() override;
};

class TipSteering : public SBase {
public:
    ENGINE_COMPONENT(TipSteering)

    void OnClickHeld() override;
    void OnClickReleased() override;
};

class TipBumper : public SBase {
public:
    ENGINE_COMPONENT(TipBumper)

    engine::AssetRef<engine::Template> bumperTemplate;  // a pillar carrying a PillarBumper
    engine::Ref<engine::Transform> bumperHologram;      // placement preview

    void Reflect(engine::Reflector& r) override;
    void OnClick() override;
    void OnClickHeld() override;
    void OnClickReleased() override;
};

}  // namespace Zolva

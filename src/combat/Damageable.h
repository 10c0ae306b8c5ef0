// A life model for anything that can be hit: life between 0 and a maximum, death at 0, and the
// events that tell listeners about hits, deaths and every life change.
#pragma once

#include "engine/core/Event.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class Damageable : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(Damageable)

    // (entity, aggressor); the aggressor may be null.
    using DamageableEvent = engine::Event<Damageable&, Damageable*>;
    // (new life, old life)
    using FloatChangeEvent = engine::Event<float, float>;
    using delegateDamageable = DamageableEvent::Callback;
    using delegateFloatChange = FloatChangeEvent::Callback;

    DamageableEvent OnDeath;        // life reached 0
    DamageableEvent OnTakeDamage;   // a hit that left some life
    FloatChangeEvent OnLifeChange;  // every change of life

    void Reflect(engine::Reflector& r) override;

    bool IsDead() const { return _isDead; }
    // The life (lower case: Life() is the engine's liveness handle of every object).
    float life() const { return _currentLife; }
    float LifeMax() const { return _lifeMax; }

    // Takes `damage` off the life, clamped to [0, max]; the lethal hit fires OnDeath instead
    // of OnTakeDamage, then OnLifeChange. Ignored when dead.
    virtual void TakeDamage(float damage, Damageable* aggressor);
    virtual void Die(Damageable* aggressor);
    // Adds `heal`, clamped to [0, max]; ignored when dead.
    void Heal(float heal);
    // Sets the life as given, unclamped, also when dead.
    void SetLife(float newLifeAmount);

protected:
    void Awake() override;

    float _lifeMax = 1.0f;
    bool _isDead = false;
    float _currentLife = 1.0f;  // set to _lifeMax at creation
};

}  // namespace Zolva

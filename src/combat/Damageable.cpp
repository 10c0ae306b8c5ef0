/*
 * Tracks life and announces its changes through events. Awake fills it to the maximum; TakeDamage
 * and Heal stop working once Die has set _isDead, and nothing here clears that flag.
 */
#include "combat/Damageable.h"

#include <algorithm>

#include "engine/scene/Reflector.h"

namespace Zolva {

namespace {

// Within [0, lifeMax]; 0 when the maximum itself is below 0.
float ClampLife(float life, float lifeMax) {
    return std::max(0.0f, std::min(life, lifeMax));
}

}  // namespace

void Damageable::Reflect(engine::Reflector& r) {
    r("_lifeMax", _lifeMax);
}

void Damageable::Awake() {
    ZolvaBehaviour::Awake();
    _currentLife = _lifeMax;
}

void Damageable::TakeDamage(float damage, Damageable* aggressor) {
    if (_isDead) return;
    float old = _currentLife;
    _currentLife = ClampLife(old - damage, _lifeMax);
    // The exact comparison works because ClampLife returns 0 itself: life 3 with damage 5 gives
    // max(0, -2) = 0.
    if (_currentLife != 0.0f)
        OnTakeDamage.Invoke(*this, aggressor);
    else
        Die(aggressor);
    OnLifeChange.Invoke(_currentLife, old);
}

void Damageable::Heal(float heal) {
    if (_isDead) return;
    float old = _currentLife;
    _currentLife = ClampLife(old + heal, _lifeMax);
    OnLifeChange.Invoke(_currentLife, old);
}

// Leaves _isDead alone: setting 0 does not kill, and a positive value does not revive.
void Damageable::SetLife(float newLifeAmount) {
    float old = _currentLife;
    _currentLife = newLifeAmount;
    OnLifeChange.Invoke(newLifeAmount, old);
}

void Damageable::Die(Damageable* aggressor) {
    // Set before the event, so a listener that deals damage again is turned away instead of
    // causing a second death.
    _isDead = true;
    OnDeath.Invoke(*this, aggressor);
}

}  // namespace Zolva

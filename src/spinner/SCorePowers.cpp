// SCore: the charge filling over a fight and the two core powers it pays for, the radial Blast
// and the Counter that throws an attacker back harder.
#include <glm/geometric.hpp>

#include "combat/Combat.h"
#include "data/SoundManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "framework/Player.h"
#include "spinner/BatteryVisual.h"
#include "spinner/SCore.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

// The power effect lies this high above the midpoint of a counter.
constexpr float kCounterVfxRise = 0.3f;

}  // namespace

void SCore::Update() {
    if (!_isActive || !_hasActivePower) return;
    if (!_isChargeFull) {
        _charge += GetTime().deltaTime * _chargeSpeedMultiplier;
        if (_charge >= 1.0f) {
            if (_chargedVFX != nullptr) _chargedVFX->Play();
            _isChargeFull = true;
        }
    }
    if (_batteryVisual != nullptr) _batteryVisual->UpdateBatteryIndicator(_charge);
}

void SCore::_UseBlast() {
    if (spinner == nullptr) return;
    Spinner* player = PLAYER != nullptr ? PLAYER->spinner.Get() : nullptr;
    if (player && player != spinner.Get()) _BlastSpinner(*player);
    // The enemies; a blasting enemy is among them and does not blast itself.
    engine::Transform* folder = combatManager != nullptr ? combatManager->_SpinnerFolder.Get() : nullptr;
    if (folder) {
        for (engine::Transform* child : folder->children()) {
            Spinner* other = child->gameObject().GetComponent<Spinner>();
            if (other && other != spinner.Get() && other->state != Spinner::State::Defeat) _BlastSpinner(*other);
        }
    }
    GameUtils::SoundManager::PlayAt("Blast", spinner->transform());
    if (_PowerVFXTemplate) {
        if (engine::GameObject* fx = GetEngine().scene.Instantiate(*_PowerVFXTemplate.Get()))
            fx->transform().SetPosition(transform().position());
    }
}

void SCore::_BlastSpinner(Spinner& other) {
    glm::vec3 own = spinner->transform().position();
    glm::vec3 theirs = other.transform().position();
    float d = glm::distance(own, theirs);
    if (d >= _blastRangeFar) return;
    if (d == 0.0f) {
        GetLog().Error("BlastDistance is 0. Computation cancel to avoid division by 0");
        return;
    }
    // 1 x strength at the edge of the range, growing as the distance shrinks.
    other.spinnerPhysic.v3CurrentSpeed += (theirs - own) / d * (_blastRangeFar / d * _blastStrength);
}

void SCore::_UseCounterOn(Spinner& other) {
    if (spinner == nullptr) return;
    GetLog().Info(spinner->gameObject().name() + " is using counter on " + other.gameObject().name());
    other.spinnerPhysic.v3CurrentSpeed *= _counterStrengthMultiplier;
    GameUtils::SoundManager::PlayAt("Counter", spinner->transform());
    if (!_PowerVFXTemplate) return;
    glm::vec3 middle = (spinner->transform().position() + other.transform().position()) * 0.5f;
    if (engine::GameObject* fx = GetEngine().scene.Instantiate(*_PowerVFXTemplate.Get()))
        fx->transform().SetPosition(middle + glm::vec3(0.0f, kCounterVfxRise, 0.0f));
}

}  // namespace Zolva

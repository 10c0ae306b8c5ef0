// Spinner: contacts with other spinners and kill zones, the push-back impact, the defeat and the
// defeat flight along a curve to the scrap point.
#include <glm/geometric.hpp>

#include "combat/Cam.h"
#include "combat/CameraShake.h"
#include "combat/SlopeManager.h"
#include "data/SoundManager.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Game.h"
#include "merge/CombatChestSpinner.h"
#include "services/VibrationManager.h"
#include "services/ZolvaManager.h"
#include "spinner/SCore.h"
#include "spinner/STop.h"
#include "spinner/Spinner.h"
#include "spinner/VFX.h"

namespace Zolva {

namespace {

constexpr int kHitStopMilliseconds = 10;

// The clash of two tops: a heavier clip and a louder one as the push-back grows. Forces run from
// about 4 (a light touch) to over 100 (a charged hit on a weak defense).
void PlayImpactSound(engine::Transform& at, float force) {
    const char* clip = force < 10.0f ? "ImpactLight" : (force < 25.0f ? "ImpactMedium" : "ImpactHeavy");
    float volume = 0.55f + 0.45f * glm::clamp(force / 40.0f, 0.0f, 1.0f);
    GameUtils::SoundManager::PlayAt(clip, at, volume);
}

}  // namespace

void Spinner::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject != nullptr) _OnContact(*collision.gameObject);
}

void Spinner::OnTriggerEnter(engine::Collider& other) {
    _OnContact(other.gameObject());
}

void Spinner::_OnContact(engine::GameObject& other) {
    if (_isVisualOnlyMode || state == State::Defeat) return;
    if (other.layer() == SlopeManager::kKillZoneLayer) {
        _OnDefeat();
        return;
    }
    // Each spinner of a collision gets its own report and computes its own push-back.
    if (Spinner* spinner = other.GetComponent<Spinner>()) Impact(*spinner);
}

float Spinner::_ComputeImpactForce(float, float _otherAttack, float _ownDefense, float) {
    return _otherAttack / _ownDefense;
}

float Spinner::_ComputeSpeedImpactModifier(float selfSpeed, float otherSpeed) {
    float sum = selfSpeed + otherSpeed;
    // Both at rest: no relative-speed term.
    return sum > 0.0f ? otherSpeed / sum : 0.0f;
}

void Spinner::Impact(Spinner& other) {
    if (sStats == nullptr || other.sStats == nullptr) {
        GetLog().Error("Spinner : Impact needs the stats of both spinners (" + name() + ", " + other.name() +
                       ")");
        return;
    }
    float f = _baseImpactForce;
    if (sStats->defense > 0.0f) {
        f += _ComputeImpactForce(sStats->attack, other.sStats->attack, sStats->defense,
                                 other.sStats->defense) *
             _impactForceMultiplier;
    } else {
        GetLog().Error("Spinner : Impact on " + name() +
                       " skips the attack term: its defense is not positive");
    }
    if (relativeSpeedFlag && relativeSpeedFlag())
        f += _ComputeSpeedImpactModifier(glm::length(spinnerPhysic.v3LastSpeed),
                                         glm::length(other.spinnerPhysic.v3LastSpeed));
    glm::vec3 own = transform().position();
    glm::vec3 theirs = other.transform().position();
    glm::vec3 force = SpinnerPhysic::SafeNormalize(glm::vec3(theirs.x - own.x, 0.0f, theirs.z - own.z)) * f;
    if (state == State::Charging) force *= 3.0f;
    force = _ApplyPlayerForceMultipliers(force, isPlayer, other.isPlayer);
    _PlayHitEffect((own + theirs) * 0.5f + glm::vec3(0.0f, 0.3f, 0.0f));
    // Thrown straight away from the other, whatever the speed was.
    spinnerPhysic.v3CurrentSpeed = -force;
    _CoreImpact(other);
    if (_bodyBehavior != nullptr) _bodyBehavior->OnHitSpinner(*this, &other);
    ++impactCount;
    PlayImpactSound(transform(), f);
    if (isPlayer) _ImpactFeedback();
}

glm::vec3 Spinner::_ApplyPlayerForceMultipliers(const glm::vec3& initialForce, bool isPlayerArg, bool) {
    glm::vec3 force = initialForce;
    if (!isPlayerArg || GAME == nullptr) return force;
    if (GAME->AB_PlayerBuff15Percent()) {
        GetLog().Info("added 15% impact to " + gameObject().name());
        force *= 1.15f;
    }
    if (GAME->AB_PlayerBuff30Percent()) {
        GetLog().Info("added 30% impact to " + gameObject().name());
        force *= 1.3f;
    }
    return force;
}

void Spinner::_CoreImpact(Spinner& other) {
    if (SCore* own = core()) own->OnImpact();
    if (SCore* theirs = other.core()) theirs->OnOtherImpact(*this);
}

void Spinner::_ImpactFeedback() {
    GetEngine().platform.BlockMainThread(kHitStopMilliseconds);
    if (CAM != nullptr && CAM->shake != nullptr) CAM->shake->ApplyShake(3.0f, 0.2f);
    if (ZOLVAMANAGER != nullptr && ZOLVAMANAGER->vibrationManager != nullptr)
        ZOLVAMANAGER->vibrationManager->MediumImpact(0.03f, "");
}

void Spinner::_PlayHitEffect(const glm::vec3& position) {
    std::erase_if(_hitEffects, [](const engine::Ref<engine::ParticleSystem>& e) { return e == nullptr; });
    for (const engine::Ref<engine::ParticleSystem>& e : _hitEffects) {
        // Free once its burst is over: it plays no more, or its particles died and a cycle that
        // neither loops nor emits over time has nothing left to show.
        bool spent = !e->looping && e->rateOverTime <= 0.0f && e->particleCount() == 0;
        if (e->isPlaying() && !spent) continue;
        e->transform().SetPosition(position);
        e->Play();
        return;
    }
    engine::GameObject* fx = _SpawnEffect(_sparkExplosionTemplate, position, nullptr);
    auto* particles = fx ? fx->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!particles) return;  // not a pooled kind of effect: it lives its own life
    // Kept for this spinner's later hits, and gone with it, instead of going away on its own.
    if (auto* life = fx->GetComponent<VFX>()) Destroy(*life);
    // The burst of its creation came before it was put in place: burst again where the hit is.
    particles->Stop(true);
    particles->Play();
    _hitEffects.emplace_back(particles);
}

void Spinner::_OnDefeat() {
    if (state == State::Defeat) return;
    state = State::Defeat;
    _ToggleCore(false);
    glm::vec3 position = transform().position();
    _SetupDefeatBezierCurve(position, bEndTr != nullptr ? bEndTr->position() : position);
    _ToggleParticles(_smokePSys, true);
    _moveFeedbackOn = false;
    _ToggleTargetGuide(false);
    _HandToCombatChest();
    GameUtils::SoundManager::PlayAt("RingOut", transform());
    onDeath.Invoke(*this);
}

void Spinner::_HandToCombatChest() {
    if (CombatChestSpinner* chest = CombatChestSpinner::Instance.Get()) chest->AddIncomingSpinner(*this);
}

void Spinner::_SetupDefeatBezierCurve(const glm::vec3& start, const glm::vec3& end) {
    _bStart = start;
    _bEnd = end;
    _bPoint = glm::vec3(start.x > 0.0f ? 15.0f : -15.0f, 15.0f, 0.7f * start.z);
    _bTimer = 0.0f;
}

glm::vec3 Spinner::BezierPoint(const glm::vec3& start, const glm::vec3& control, const glm::vec3& end,
                               float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    glm::vec3 a = glm::mix(start, control, t);
    glm::vec3 b = glm::mix(control, end, t);
    return glm::mix(a, b, t);
}

void Spinner::_FollowBezierCurveToScrap() {
    _bTimer += GetTime().deltaTime;
    float t = _bTime > 0.0f ? _bTimer / _bTime : 1.0f;
    transform().SetPosition(BezierPoint(_bStart, _bPoint, _bEnd, t));
}

}  // namespace Zolva

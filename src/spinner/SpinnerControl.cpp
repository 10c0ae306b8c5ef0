// Spinner: play control driven by the tips (charge, dash release, steering, the aim guide), the
// drift marks of the player and the bloop effect.
#include <glm/geometric.hpp>

#include "combat/DashGuide.h"
#include "combat/Map.h"
#include "data/SoundManager.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Game.h"
#include "input/InputManager.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

// Scaled time makes the marks follow the game's pace: at half speed they appear half as often in
// real time.
constexpr float kDriftInterval = 0.05f;  // seconds of scaled time between drift marks

}  // namespace

glm::vec3 Spinner::GetJoystick() const {
    if (InputManager::Instance == nullptr) return glm::vec3(0.0f);
    return InputManager::Instance->GetJoystickWorldDirection();
}

// Opens the charge cycle: DashUpdate does nothing until the state is Charging, and OnChargeRelease
// ends it. While it lasts, Impact triples the push-back this spinner takes.
void Spinner::OnChargeStart() {
    state = State::Charging;
    glm::vec2 pointer = GetEngine().input.mousePosition();
    _jCenterPos = glm::vec3(pointer, 0.0f);
    _moveFeedbackOn = true;
    _ToggleTargetGuide(true);
    GameUtils::SoundManager::PlayAt("DashCharge", transform());
}

void Spinner::DashUpdate(float powerCharge) {
    if (state != State::Charging) return;
    glm::vec3 j = GetJoystick();
    // Without input the emitter keeps its last aim, since looking at its own position gives no
    // direction.
    if (_sparkEmitterTr != nullptr && glm::length(j) > 0.0f)
        _sparkEmitterTr->LookAt(_sparkEmitterTr->position() + j);
    _UpdateTargetGuide(j, powerCharge);
}

void Spinner::OnChargeRelease(const glm::vec3& _dir, float _power) {
    state = State::Normal;
    // Replaces the current speed instead of adding to it, so earlier motion does not bend the
    // dash. _dir is not normalised here, so its length counts too: length 1 with power 8 gives
    // speed 8, length 2 gives 16.
    spinnerPhysic.v3CurrentSpeed = _dir * _power;
    _moveFeedbackOn = false;
    _ToggleTargetGuide(false);
    GameUtils::SoundManager::PlayAt("DashRelease", transform());
    engine::Transform* parent =
        (GAME != nullptr && GAME->map() != nullptr) ? &GAME->map()->transform() : nullptr;
    glm::vec3 at = transform().position() + glm::vec3(0.0f, 0.5f, 0.0f);
    if (engine::GameObject* fx = _SpawnEffect(_vfxDashBlue, at, parent)) {
        glm::vec3 facing = SpinnerPhysic::SafeNormalize(_dir * _power);
        // With a zero dash the effect keeps the orientation it was spawned with.
        if (glm::length(facing) > 0.0f) fx->transform().SetForward(facing);
    }
}

void Spinner::_UpdateTargetGuide(const glm::vec3& _lookAt, float _power) {
    if (_targetGuide == nullptr) return;
    // Power 0 shows the guide at half its base size and power 1 at full size, which is what
    // steering passes. Scaling from the stored base keeps repeated calls from compounding.
    float s = 0.5f * _power + 0.5f;
    _targetGuide->SetLocalScale(_targetGuideBaseScale * s);
    if (glm::length(_lookAt) > 0.0f) _targetGuide->LookAt(_targetGuide->position() + _lookAt);
    if (auto* guide = _targetGuide->gameObject().GetComponent<DashGuide>()) {
        glm::vec3 up = body != nullptr ? body->up() : transform().up();
        guide->UpdatePositions(up);
    }
}

void Spinner::SteeringUpdate(bool steeringIsActive) {
    if (state != State::Normal || !steeringIsActive) return;
    _moveFeedbackOn = InputManager::Instance != nullptr && InputManager::Instance->mouseDown;
    glm::vec3 j = SpinnerPhysic::SafeNormalize(GetJoystick());
    if (_sparkEmitterTr != nullptr && glm::length(j) > 0.0f)
        _sparkEmitterTr->LookAt(_sparkEmitterTr->position() + j);
    _UpdateTargetGuide(j, 1.0f);
    // The normalised direction makes the push independent of how far the stick is dragged. With
    // maxMovementSpeed 4 this adds 20 per second, so 0.4 in a frame of 0.02 s.
    spinnerPhysic.v3AccelMovement += j * spinnerPhysic.maxMovementSpeed * 5.0f * GetTime().deltaTime;
}

void Spinner::_ScheduleDrift() {
    _driftTimer += GetTime().deltaTime;
    // A long frame owes several marks: 0.12 s spawns two and carries 0.02 s over. Time is used up
    // even while feedback is off, so no backlog bursts out when it turns on.
    while (_driftTimer >= kDriftInterval) {
        _driftTimer -= kDriftInterval;
        TrySpawnDrift();
    }
}

void Spinner::TrySpawnDrift() {
    if (!_moveFeedbackOn || !_vfxDriftTemplate) return;
    engine::Transform* parent = GAME != nullptr ? &GAME->transform() : nullptr;
    engine::GameObject* mark = _SpawnEffect(_vfxDriftTemplate, transform().position(), parent);
    if (!mark) return;
    engine::Transform& t = mark->transform();
    if (_sparkEmitterTr != nullptr) t.SetForward(_sparkEmitterTr->right());
    glm::vec3 angles = t.eulerAngles();
    // Must follow SetForward, which sets the whole rotation; only the pitch is then forced to -90,
    // keeping the heading.
    t.SetEulerAngles(glm::vec3(-90.0f, angles.y, angles.z));
}

// Returns null for an unset template or a failed spawn, so callers check the result. The position
// is set after creation, so anything emitted while being created starts elsewhere; _PlayHitEffect
// restarts its burst for that reason.
engine::GameObject* Spinner::_SpawnEffect(const engine::AssetRef<engine::Template>& effect,
                                          const glm::vec3& position, engine::Transform* parent) {
    if (!effect) return nullptr;
    engine::GameObject* fx = GetEngine().scene.Instantiate(*effect.Get(), parent);
    if (fx) fx->transform().SetPosition(position);
    return fx;
}

void Spinner::Bloop(float _amplitude, float _duration, engine::Transform& _tr) {
    engine::TweenManager& tweens = GetEngine().tweens;
    // Three equal steps: amplitude 0.2 over 0.3 s with _scale 1 goes to 1.2, 0.8 and back to 1.0,
    // each in 0.1 s. The end size is the spinner's _scale, not the size _tr had before.
    float step = _duration / 3.0f;
    tweens.CreateSequence()
        .Append(tweens.Scale(_tr, (1.0f + _amplitude) * _scale, step))
        .Append(tweens.Scale(_tr, (1.0f - _amplitude) * _scale, step))
        .Append(tweens.Scale(_tr, _scale, step))
        .SetTarget(_tr);
}

}  // namespace Zolva

/*
 * Scales a pillar up and down and pushes spinners that collide with it. It starts folded and
 * unable to bump; the change from waiting to fighting, or a call to Toggle, raises it, and only
 * the end of that rise turns on the collider and the bump flag. The fold drives the pillar's own
 * transform, the squash _visual and the flash the material, and each stops its own earlier run
 * before it starts again.
 */
#include "combat/PillarBumper.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "combat/Combat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Reflector.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "services/VibrationManager.h"
#include "services/ZolvaManager.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

constexpr float kFoldedScaleY = 0.15f;
constexpr float kFoldSeconds = 0.15f;
constexpr float kRiseDelay = 0.25f;
constexpr float kRiseSeconds = 0.25f;
constexpr float kMinPush = 15.0f;
constexpr float kMovementShare = 0.4f;  // part of the push that also goes to the steering term

// A local-scale axis that overshoots to `peak` and comes back to 1.
engine::Tween& Pulse(engine::TweenManager& tweens, engine::Transform& t, int axis, float peak,
                     float outSeconds, float backSeconds, engine::Ease backEase) {
    auto axisTween = [&](float end, float seconds) -> engine::Tween& {
        if (axis == 0) return tweens.ScaleX(t, end, seconds);
        if (axis == 1) return tweens.ScaleY(t, end, seconds);
        return tweens.ScaleZ(t, end, seconds);
    };
    engine::Tween& out = axisTween(peak, outSeconds).SetEase(engine::Ease::OutExpo);
    engine::Tween& back = axisTween(1.0f, backSeconds).SetEase(backEase);
    return tweens.CreateSequence().Append(out).Append(back).SetTarget(t);
}

// Kills only the tween the handle still refers to; the new one already exists when this is called
// and is not affected.
void Restart(engine::Ref<engine::Tween>& handle, engine::Tween& tween) {
    if (engine::Tween* running = handle.Get()) running->Kill();
    handle = engine::Ref<engine::Tween>(&tween);
}

}  // namespace

void PillarBumper::Reflect(engine::Reflector& r) {
    r("_visual", _visual);
    r("_vfxBump", _vfxBump);
    r("_renderer", _renderer);
    r("_colorFlashImpact", _colorFlashImpact);
    r("isTemporary", isTemporary);
    r("timer", timer);
}

void PillarBumper::Awake() {
    ZolvaBehaviour::Awake();
    _collider = GetComponent<engine::Collider>();
    if (_collider != nullptr) _collider->SetEnabled(false);
    if (_renderer != nullptr) {
        _mat = &_renderer->material();
        // Saved before any flash, because _FlashColor fades back to this and not to the current
        // colour: a second hit in mid-flash would otherwise settle on a mixed colour.
        _baseColor = _mat->color();
    }
    _ToggleFold(true);
    Combat* combat =
        (GAME != nullptr && GAME->gManager != nullptr) ? GAME->gManager->cManager.Get() : nullptr;
    if (!combat) {
        GetLog().Warning("PillarBumper : no combat controller to follow; " + name() +
                         " rises only when toggled");
        return;
    }
    combat->onStateCombatChange.AddListener(*this, [this](StateCombat newState, StateCombat oldState) {
        _OnStateCombatChange(newState, oldState);
    });
}

void PillarBumper::_OnStateCombatChange(StateCombat newState, StateCombat oldState) {
    // Entering Fight from another state leaves the pillar as it is, and nothing here folds it when
    // the fight ends.
    if (newState == StateCombat::Fight && oldState == StateCombat::WaitForInput) _ToggleFold(false);
}

// The flag is inverted on the way: true means raised here but folded in _ToggleFold. The time
// matters only when isTemporary is set, and 0 or less starts no countdown.
void PillarBumper::Toggle(bool state, float time) {
    _ToggleFold(!state);
    timer = time;
}

void PillarBumper::_ToggleFold(bool state) {
    engine::TweenManager& tweens = GetEngine().tweens;
    tweens.Kill(transform());
    if (state) {
        // The collider and _canBump stay as they are.
        tweens.ScaleY(transform(), kFoldedScaleY, kFoldSeconds);
        return;
    }
    // Bumping becomes possible 0.25 + 0.25 = 0.5 s after the call. The callback holds a Ref
    // because the pillar may be destroyed before then.
    tweens.ScaleY(transform(), 1.0f, kRiseSeconds)
        .SetDelay(kRiseDelay)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self = engine::Ref<PillarBumper>(this)] {
            if (self == nullptr) return;
            if (self->_collider != nullptr) self->_collider->SetEnabled(true);
            self->_canBump = true;
        });
}

void PillarBumper::Update() {
    // Once the timer has run out this returns early, so _Disappear is called a single time per
    // countdown.
    if (!isTemporary || timer <= 0.0f) return;
    timer -= GetTime().deltaTime;
    if (timer <= 0.0f) _Disappear();
}

void PillarBumper::_Disappear() {
    engine::TweenManager& tweens = GetEngine().tweens;
    engine::Transform& t = transform();
    tweens.Kill(t);
    tweens.CreateSequence()
        .Append(tweens.ScaleY(t, kFoldedScaleY, kFoldSeconds))
        .Append(tweens.Scale(t, 0.0f, kFoldSeconds))
        .AppendCallback([this] { Destroy(gameObject()); })
        .SetTarget(t);
}

void PillarBumper::OnCollisionEnter(const engine::Collision& collision) {
    // Without a contact there would be no normal to read below.
    if (!_canBump || collision.rigidbody == nullptr || collision.contactCount == 0) return;
    Spinner* spinner = collision.rigidbody->gameObject().GetComponent<Spinner>();
    if (spinner) HitSpinner(*spinner, collision.GetContact(0).normal);
}

// d must have unit length, so that c is a cosine and k lies between 1 and 2. At speed 20 straight
// against d, c = -1, k = 2 and the push is 40; at speed 5 the same gives 10, which is raised to
// 15.
float PillarBumper::ComputePush(const glm::vec3& currentSpeed, const glm::vec3& d) {
    float c = glm::dot(SpinnerPhysic::SafeNormalize(currentSpeed), d);
    float k = c < 0.0f ? 1.0f - c : 1.0f;
    return std::max(kMinPush, k * glm::length(currentSpeed));
}

// Does not check _canBump; OnCollisionEnter does that, so a direct call bumps at any time.
void PillarBumper::HitSpinner(Spinner& spinner, const glm::vec3& direction) {
    SpinnerPhysic& physic = spinner.spinnerPhysic;
    glm::vec3 d = SpinnerPhysic::SafeNormalize(glm::vec3(direction.x, 0.0f, direction.z));
    float push = ComputePush(physic.v3CurrentSpeed, d);
    // A push of 40 takes 16 along d from the steering term and the full 40 from the other one.
    physic.v3AccelMovement -= d * push * kMovementShare;
    physic.v3AccelAdditionnal -= d * push;
    if (spinner.isPlayer && ZOLVAMANAGER != nullptr && ZOLVAMANAGER->vibrationManager != nullptr)
        ZOLVAMANAGER->vibrationManager->MediumImpact(0.03f, "");
    _Squash();
    if (_vfxBump != nullptr) _vfxBump->Play();
    _FlashColor();
}

void PillarBumper::_Squash() {
    if (_visual == nullptr) return;
    engine::TweenManager& tweens = GetEngine().tweens;
    engine::Transform& v = *_visual;
    // Wider on x and z for 0.15 s in all, lower on y for 0.1 s. Each axis ends at 1, so hits in
    // quick succession do not add up.
    Restart(_tweenerScalingX, Pulse(tweens, v, 0, 1.3f, 0.05f, 0.1f, engine::Ease::InQuart));
    Restart(_tweenerScalingZ, Pulse(tweens, v, 2, 1.3f, 0.05f, 0.1f, engine::Ease::InQuart));
    Restart(_tweenerScalingY, Pulse(tweens, v, 1, 0.8f, 0.025f, 0.075f, engine::Ease::InBack));
}

void PillarBumper::_FlashColor() {
    if (_renderer == nullptr || _mat == nullptr) return;
    engine::TweenManager& tweens = GetEngine().tweens;
    engine::Material& m = *_mat;
    tweens.Kill(m);
    auto get = [](engine::Material& x) { return x.color(); };
    auto set = [](engine::Material& x, const glm::vec4& c) { x.SetColor(c); };
    tweens.CreateSequence()
        .Append(tweens.To(m, get, set, _colorFlashImpact, 0.05f))
        .Append(tweens.To(m, get, set, _baseColor, 0.1f))
        .SetTarget(m);
}

}  // namespace Zolva

/*
 * Takes over an object the player carries off the merge grid and destroys it in a short staged
 * animation. A click notes the held object and whether it can be ground; Update then watches its
 * distance to the mouth and sets the detection flag; a release while that flag is set hands the
 * object to the grinder. From there tween callbacks carry the work: a jump above the mouth, the
 * shake together with the sink, then the cleanup. Detection and grinding also change the speed of
 * the wheels.
 */
#include "combat/RockGrinder.h"

#include <limits>

#include "combat/Grindeable.h"
#include "data/SoundManager.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenManager.h"
#include "framework/Game.h"
#include "engine/app/Engine.h"
#include "engine/camerarig/Camera.h"
#include "merge/MergeDemoScript.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridCursor.h"
#include "merge/MergeGridObject.h"
#include "merge/MergeGridSlot.h"
#include "merge/ScaleBounce.h"

namespace Zolva {

namespace {
constexpr float kDetectSpeedSeconds = 0.2f, kLoseSpeedSeconds = 0.8f;
constexpr float kMouthDepth = 0.5f;  // the object jumps this far above the mouth, and sinks as far below
constexpr float kJumpPower = 2.0f;
constexpr float kTurnSeconds = 0.3f;
// The shake while grinding: one short shake five times, then once more.
constexpr float kShakeSeconds = 0.049f, kShakeStrength = 0.25f;
constexpr int kShakeVibrato = 10, kShakeLoops = 5;
constexpr float kShakeRandomness = 90.0f;
// The grinding loop plays quietly while an object is being ground.
constexpr float kGrindVolume = 0.6f, kGrindRepeat = 0.03f;
}  // namespace

void RockGrinder::Reflect(engine::Reflector& r) {
    r("grinder0", grinder0);
    r("grinder1", grinder1);
    r("_visual", _visual);
    r("_detectionOrigin", _detectionOrigin);
    r("_templateSmokePuff", _templateSmokePuff);
    r("_maxDistToTriggerGrinder", _maxDistToTriggerGrinder);
    r("_grindSpeed_Normal", _grindSpeed_Normal);
    r("_grindSpeed_High", _grindSpeed_High);
    r("_grindSpeed_Grinding", _grindSpeed_Grinding);
}

void RockGrinder::Awake() {
    ZolvaBehaviour::Awake();
    // Read once, before any bounce, so that _Detect and _Lose scale from the resting size and
    // repeated visits do not make it drift.
    if (_visual != nullptr) _baseScale = _visual->localScale();
}

void RockGrinder::Start() {
    MergeDemoScript* merge = MergeDemoScript::Of(GAME);
    _cursor = merge ? merge->mergeGridCursor() : nullptr;
    if (_cursor != nullptr) {
        _cursor->onClick.AddListener(*this, [this](MergeGridObject*) { OnClickObject(); });
        _cursor->onRelease.AddListener(*this, [this](MergeGridObject*) { OnReleaseHoldedObject(); });
    } else {
        GetLog().Warning("RockGrinder : no merge cursor; nothing can be brought to the grinder");
    }
    _grindSpeed = _grindSpeed_Normal;
}

void RockGrinder::OnClickObject() {
    // The cursor must already hold the object when it reports the click, since this asks the
    // cursor and ignores the event's argument.
    _lastHoldedObject = _cursor != nullptr ? _cursor->currentHoldedObject() : nullptr;
    _lastObjectGrindeable = _lastHoldedObject != nullptr ? _lastHoldedObject->GetComponentInChildren<Grindeable>() : nullptr;
}

void RockGrinder::Update() {
    // The wheels are only ever seen (nothing reads their turn): a run that draws no frames leaves
    // them standing, every frame of the garage and of the home screen.
    if (GetEngine().renderer->drawsFrames()) {
        if (grinder0 != nullptr) RotateGrinder(*grinder0, -1.0f);
        if (grinder1 != nullptr) RotateGrinder(*grinder1, 1.0f);
    }
    if (_cursor == nullptr || _detectionOrigin == nullptr) return;
    const bool out = _cursor->IsCursorOutOfGrid();
    MergeGridObject* held = _cursor->currentHoldedObject();
    // Infinity stands for nothing grindable in hand, so the last test below drops the detection
    // once the object is let go.
    float dist = std::numeric_limits<float>::infinity();
    if (held && _lastObjectGrindeable != nullptr) {
        const glm::vec3 at = held->transform().position();
        dist = glm::distance(_detectionOrigin->position(), at);
        // Near is not enough: the cursor must also have left the grid. Entry uses <= and loss uses
        // >, so an object exactly at the limit stays detected.
        if (!_hasDetectedSpinner && out && dist <= _maxDistToTriggerGrinder) _Detect();
        // Remembered for the release, which puts the object back at this spot.
        _previousPositionHoldedObject = at;
    }
    if (_hasDetectedSpinner && (dist > _maxDistToTriggerGrinder || !out)) _Lose();
}

void RockGrinder::RotateGrinder(engine::Transform& grinder, float direction) {
    // While grinding, the fixed grinding speed hides _grindSpeed, whose tween may go on
    // underneath.
    const float speed = _isGrinding ? _grindSpeed_Grinding : _grindSpeed;
    glm::vec3 angles = grinder.localEulerAngles();
    angles.z += speed * direction * GetTime().deltaTime;
    grinder.SetLocalEulerAngles(angles);
}

// Grows to 1.15, 1.075 and rests at 1.1 times its size, the wheels speeding up.
void RockGrinder::_Detect() {
    // The flag keeps Update from starting the bounce again on every frame.
    _hasDetectedSpinner = true;
    const float b = _baseScale.x;
    if (_visual != nullptr) {
        GetEngine().tweens.Kill(*_visual);
        DoScaleBounce(*_visual, 0.15f * b, 0.075f * b, 0.2f, b, 0.1f * b);
    }
    _TweenSpeed(_grindSpeed_High, kDetectSpeedSeconds);
}

// 1.15, 0.925, back to its size; the wheels slow down.
void RockGrinder::_Lose() {
    _hasDetectedSpinner = false;
    const float b = _baseScale.x;
    if (_visual != nullptr) {
        GetEngine().tweens.Kill(*_visual);
        DoScaleBounce(*_visual, 0.15f * b, -0.075f * b, 0.3f, b, 0.0f);
    }
    _TweenSpeed(_grindSpeed_Normal, kLoseSpeedSeconds);
}

void RockGrinder::_TweenSpeed(float target, float seconds) {
    if (_tweenerGrindSpeed != nullptr) _tweenerGrindSpeed->Kill();
    // Starts from the current speed, so an object that leaves halfway through the speed change
    // causes no jump.
    _tweenerGrindSpeed = &GetEngine().tweens.Value(*this, _grindSpeed, target, seconds,
                                                   [this](float v) { _grindSpeed = v; });
}

void RockGrinder::DoScaleBounce(engine::Transform& objToScale, float firstOffset, float secondOffset, float duration,
                                float baseScale, float addFinalScale) {
    PlayScaleBounce(GetEngine().tweens, objToScale, {firstOffset, secondOffset, duration, baseScale, addFinalScale});
}

// Heard before the cursor drops the object: taken off the grid here, nothing else happens to it.
void RockGrinder::OnReleaseHoldedObject() {
    // An object released elsewhere is left to the cursor. The flag still holds the result of the
    // last Update, so a release is judged by where the object was last seen.
    if (_lastObjectGrindeable == nullptr || !_hasDetectedSpinner) return;
    MergeGridObject* object = _lastHoldedObject.Get();
    if (!object) return;
    if (MergeGridSlot* slot = object->gridSlot()) slot->UnsetGridObject(false);
    // Off the grid for good: it no longer moves with the cells.
    object->transform().SetParent(nullptr, true);
    object->transform().SetPosition(_previousPositionHoldedObject);
    _Grind(*object);
}

void RockGrinder::_Grind(MergeGridObject& object) {
    auto& tweens = GetEngine().tweens;
    engine::Transform& t = object.transform();
    // Not null here: detection, which a release requires, happens only when Update has found a
    // _detectionOrigin.
    const engine::Transform& mouth = *_detectionOrigin;
    tweens.RotateQuaternion(t, mouth.rotation(), kTurnSeconds);
    engine::Ref<RockGrinder> self(this);
    // Both are held as Refs and tested in each callback, since the grinder or the object may be
    // gone before a tween ends.
    engine::Ref<MergeGridObject> target(&object);
    tweens.Jump(t, mouth.position() + mouth.up() * kMouthDepth, kJumpPower, 1, kJumpSeconds)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([self, target] {
            if (self == nullptr || target == nullptr) return;
            auto& tweens = self->GetEngine().tweens;
            // Set on landing, not on release, so the wheels change speed when the object reaches
            // them.
            self->_isGrinding = true;
            if (GameUtils::SoundManager* sound = GameUtils::SoundManager::Get())
                sound->PlayEffect("Grinder", kGrindVolume, 1.0f, true, "", kGrindRepeat);
            // Shaking the visual where there is one keeps the shake apart from the sink, which
            // moves the object's own transform. Six shakes of 0.049 s last about 0.29 s.
            engine::Transform& shaken = target->visualObject() ? target->visualObject()->transform() : target->transform();
            tweens.CreateSequence()
                .Append(tweens.ShakePosition(shaken, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true)
                            .SetLoops(kShakeLoops))
                .Append(tweens.ShakePosition(shaken, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true))
                .SetTarget(shaken);
            const engine::Transform& mouth = *self->_detectionOrigin;
            // From 0.5 above the mouth to 0.5 below it, a path of 1 unit along its up axis.
            tweens.Move(target->transform(), mouth.position() - mouth.up() * kMouthDepth, kSinkSeconds)
                .OnComplete([self, target] {
                    if (self != nullptr && target != nullptr) self->_Finish(*target);
                });
        });
}

// The smoke lives under the scene root at the mouth, so it outlives the object.
void RockGrinder::_Finish(MergeGridObject& object) {
    Destroy(object.gameObject());
    if (_templateSmokePuff) {
        engine::GameObject* puff = GetEngine().scene.Instantiate(*_templateSmokePuff.Get(), nullptr);
        if (puff) puff->transform().SetPosition(_detectionOrigin->position());
    }
    // Undoes what the landing started; without this the wheels would keep the grinding speed and
    // the sound loop would go on playing.
    _isGrinding = false;
    if (GameUtils::SoundManager* sound = GameUtils::SoundManager::Get()) sound->StopEffect("Grinder");
    ++_groundCount;
}

}  // namespace Zolva

/*
 * Swings a chest lid between open and shut with one tween at a time: Open and Close each kill the
 * running tween before starting their own. The two flags record the last direction asked for, not
 * whether the lid is moving, so _isOpening stays true on a fully open chest until Close. Both
 * start false, so the first call of either kind takes effect.
 */
#include "merge/BaseChest.h"

#include <cmath>

#include "data/SoundManager.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace Zolva {

namespace {
// A lid this close to shut is put back exactly shut before it opens.
constexpr float kShutToleranceDegrees = 0.05f;
}  // namespace

void BaseChest::Reflect(engine::Reflector& r) {
    r("_coverTransform", _coverTransform);
}

void BaseChest::OnDestroy() {
    ZolvaBehaviour::OnDestroy();
    // Otherwise the tween could go on turning the lid after the chest is gone.
    if (_tweenerCoverRot != nullptr) _tweenerCoverRot->Kill();
}

void BaseChest::Open() {
    if (_coverTransform == nullptr || _isOpening) return;
    engine::Transform& lid = *_coverTransform;
    if (_tweenerCoverRot != nullptr) _tweenerCoverRot->Kill();
    // The remainder folds the angle into -180 to 180, so 359.98 counts as -0.02. Close stops at
    // 0.01, which also falls within the tolerance.
    if (std::abs(std::remainder(lid.eulerAngles().x, 360.0f)) < kShutToleranceDegrees) lid.SetLocalEulerAngles(glm::vec3(0.0f));
    _tweenerCoverRot = &GetEngine()
                            .tweens.LocalRotate(lid, {-90.0f, 0.0f, 0.0f}, kOpenSeconds)
                            .SetEase(engine::Ease::OutBack);
    _isOpening = true;
    _isClosing = false;
    _OnLidMoves(true);
}

void BaseChest::Close() {
    if (_coverTransform == nullptr || _isClosing) return;
    if (_tweenerCoverRot != nullptr) _tweenerCoverRot->Kill();
    engine::Ref<engine::Transform> lid = _coverTransform;
    // Only the hinge angle is tweened; the other two are held at 0 on every step.
    _tweenerCoverRot = &GetEngine()
                            .tweens.LocalRotate(*lid, {0.01f, 0.0f, 0.0f}, kCloseSeconds)
                            .SetEase(engine::Ease::InCirc)
                            .OnUpdate([lid] {
                                if (lid == nullptr) return;
                                lid->SetLocalEulerAngles({lid->localEulerAngles().x, 0.0f, 0.0f});
                            });
    _isOpening = false;
    _isClosing = true;
    _OnLidMoves(false);
}

void BaseChest::_OnLidMoves(bool opening) {
    GameUtils::SoundManager::PlayAt("ChestLid", transform(), opening ? 1.0f : 0.6f);
}

}  // namespace Zolva

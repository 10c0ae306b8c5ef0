/*
 * Runs a timed bubble that ends either by shrinking away or by turning into a regular grid object.
 * Awake records the resting scales that the later tweens are measured from, starts one endless
 * wobble per axis and hooks the tap. Update feeds game time to the countdown, which drives the
 * fills, the number and the final shrink. A tap goes through the ads manager and back to
 * _OnAdClosed, and only a fully watched ad reaches _PopBubble. Callbacks that may come late hold a
 * Ref and test it before use.
 */
#include "merge/BaseBubble.h"

#include <algorithm>
#include <cmath>

#include "combat/Cam.h"
#include "data/SoundManager.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflector.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "framework/Game.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridSlot.h"
#include "merge/SO_MergeDatas.h"
#include "merge/ScaleBounce.h"
#include "services/AdsManager.h"
#include "services/ZolvaManager.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {
constexpr float kWobbleMax = 0.1f;                      // fraction of the base scale
constexpr float kWobbleMinSeconds = 0.4f, kWobbleMaxSeconds = 0.55f;
// The number jumps to 105 %, dips to 95 % and settles at 100 %, 0.3 s in all, so a pulse is over
// before the next second is due.
constexpr float kPulseUp = 1.05f, kPulseDown = 0.95f, kPulseSeconds = 0.15f;
// The shell squashes on x and z while it stretches on y, then the other way round.
constexpr float kWobbleSign[3] = {-1.0f, 1.0f, -1.0f};
}  // namespace

void BaseBubble::Reflect(engine::Reflector& r) {
    MergeGridObject::Reflect(r);
    r("visualBubble", visualBubble);
    r("_shouldScaleObjWithBubble", _shouldScaleObjWithBubble);
    r("_timeToLive", _timeToLive);
    r("_vfxTransform", _vfxTransform);
    r("uiTimerParent", uiTimerParent);
    r("iBackground", iBackground);
    r("iFilled", iFilled);
    r("iFilled2", iFilled2);
    r("tTimer", tTimer);
}

void BaseBubble::Awake() {
    MergeGridObject::Awake();
    // Whatever the template says: a saved bubble would come back as a free object.
    _canBeSaved = false;
    // Must be read before the wobble starts below, or a half-squashed scale would become the
    // resting one.
    if (visualBubble != nullptr) _baseScaleBubble = visualBubble->localScale();
    if (uiTimerParent != nullptr) _baseScale_uiTimer = uiTimerParent->transform().localScale();
    // Seeds the comparison in _Countdown, so nothing is redrawn until the rounded value changes:
    // with 60 s, that is once less than 59.5 s are left.
    _previousSecondRemaining = static_cast<int>(_timeToLive);
    if (tTimer != nullptr) tTimer->SetText(std::to_string(_previousSecondRemaining));
    // Only a canvas without a camera gets one: CAM's if it is there, otherwise the one found in
    // the scene.
    if (auto* canvas = GetComponentInChildren<engine::Canvas>(true); canvas && canvas->worldCamera == nullptr)
        canvas->worldCamera = CAM != nullptr && CAM->zolvaCamera != nullptr ? CAM->zolvaCamera.Get()
                                                                           : engine::Renderer::FindCamera(GetEngine().scene);
    for (int axis = 0; axis < 3; ++axis) _Wobble(axis);
    onReleaseClick.AddListener(*this, [this] { _OnTap(); });
}

void BaseBubble::OnDestroy() {
    MergeGridObject::OnDestroy();
    auto& tweens = GetEngine().tweens;
    // Tweens are killed by target because no handles are kept; the wobble in particular relaunches
    // itself and has no end of its own.
    tweens.Kill(transform());
    if (visualBubble != nullptr) tweens.Kill(*visualBubble);
    if (uiTimerParent != nullptr) tweens.Kill(uiTimerParent->transform());
    if (iFilled != nullptr) tweens.Kill(*iFilled);
    if (iFilled2 != nullptr) tweens.Kill(*iFilled2);
}

// ---- Shell ----------------------------------------------------------------------------------

void BaseBubble::_Wobble(int axis) {
    // Both halves of a wobble lead back here, so this test is where an axis stops for good.
    if (isDestroyingNotQuitting() || isQuitting || visualBubble == nullptr) return;
    // Out to one side of the resting scale, then to the other, each with a fresh random size and
    // duration. For y with a base of 1, draws of 0.06 and 0.04 give 1.06, then 0.96.
    _WobbleTo(axis, kWobbleSign[axis], [self = engine::Ref<BaseBubble>(this), axis] {
        if (self != nullptr) self->_WobbleTo(axis, -kWobbleSign[axis], [self, axis] {
            if (self != nullptr) self->_Wobble(axis);
        });
    });
}

// The shell's scale on one axis to b + sign × b × r, r in [0, 0.1], over 0.4 to 0.55 s.
void BaseBubble::_WobbleTo(int axis, float sign, std::function<void()> then) {
    if (visualBubble == nullptr) return;
    engine::Random& random = GetRandom();
    const float seconds = random.Range(kWobbleMinSeconds, kWobbleMaxSeconds);
    const float r = random.Range(0.0f, kWobbleMax);
    const float b = _baseScaleBubble[axis];
    // Measured from the resting scale and not the current one, so the random steps never add up to
    // a drift.
    const float end = b + sign * b * r;
    auto& tweens = GetEngine().tweens;
    engine::Transform& shell = *visualBubble;
    // One tween per axis lets three loops of different lengths share the same transform.
    engine::Tween& tween = axis == 0   ? tweens.ScaleX(shell, end, seconds)
                           : axis == 1 ? tweens.ScaleY(shell, end, seconds)
                                       : tweens.ScaleZ(shell, end, seconds);
    tween.SetEase(engine::Ease::InOutSine).OnComplete(std::move(then));
}

// ---- Grid object ----------------------------------------------------------------------------

void BaseBubble::SetGridSlot(MergeGridSlot* slot) {
    MergeGridObject::SetGridSlot(slot);
    // Read after the base call, so the scale the base class leaves is the one OnRelease bounces
    // back to.
    _baseScaleObject = transform().localScale();
}

void BaseBubble::SetObjectVisual(engine::GameObject* visual) {
    MergeGridObject::SetObjectVisual(visual);
    if (!visual) return;
    // A spinner inside a bubble is only a preview, so it is put in display mode and barred from
    // going back to the physical one.
    if (auto* spinner = visual->GetComponent<Spinner>()) {
        spinner->SetDisplayMode(true);
        spinner->canSwitchBackToPhysicalMode = false;
    }
    if (!_shouldScaleObjWithBubble || visualBubble == nullptr) return;
    engine::Transform& preview = visual->transform();
    // The order matters: the position is zeroed under the old parent, and the scale is read once
    // the shell is the parent, since changing parents can alter it.
    preview.SetLocalPosition(glm::vec3(0.0f));
    preview.SetParent(visualBubble.Get(), true);
    _baseScaleVisualObject = preview.localScale();
}

void BaseBubble::OnRelease() {
    MergeGridObject::OnRelease();
    if (!gridSlot()) return;
    // The bounce is sized from the resting x scale alone, which takes the bubble as evenly scaled;
    // a base of 2 gives offsets of 0.2 and -0.2.
    const float b = _baseScaleObject.x;
    PlayScaleBounce(GetEngine().tweens, transform(), {0.1f * b, -0.1f * b, 0.3f, b});
}

// ---- Countdown ------------------------------------------------------------------------------

int BaseBubble::DisplayedSeconds() const {
    // The last frame usually overshoots, so negative time is cut to 0. With halves going to the
    // even number, 2.5 shows 2, 1.5 shows 2 and 0.5 already shows 0.
    return static_cast<int>(std::nearbyint(std::max(secondsLeft(), 0.0f)));
}

void BaseBubble::Update() {
    const float dt = GetTime().deltaTime;
    // A lifetime of 0 or less counts as expired from the start, so the division by _timeToLive in
    // _Countdown is never reached with it.
    if (expired() || dt <= 0.0f) return;
    _Countdown(dt);
}

// The countdown runs from creation, in flight from the chest and outside merge mode alike.
void BaseBubble::_Countdown(float seconds) {
    _totalTimePast += seconds;
    // Entered once, because Update stops calling after expiry. The rest of the method still runs
    // this time, which brings the number to 0.
    if (expired()) {
        engine::Ref<engine::GameObject> self(&gameObject());
        engine::Scene* scene = &GetEngine().scene;
        // A release bounce may still be scaling the same transform and would fight the shrink.
        GetEngine().tweens.Kill(transform());
        GetEngine().tweens.Scale(transform(), 0.0f, kShrinkSeconds).OnComplete([scene, self] {
            if (self != nullptr) scene->Destroy(*self);
        });
    }
    // The fill follows as a fresh 0.15 s tween started every frame would (the default ease).
    const float fill = std::max(secondsLeft(), 0.0f) / _timeToLive;
    // The share of the remaining gap closed this frame. At 60 frames per second 0.0167 / 0.15 is
    // 0.11, which the ease turns into about 0.21; a frame of 0.15 s or longer lands exactly on the
    // target.
    const float step = engine::EvaluateEase(engine::Ease::OutQuad, std::min(1.0f, seconds / kFillSeconds));
    for (engine::Image* image : {iFilled.Get(), iFilled2.Get()})
        if (image) image->SetFillAmount(image->fillAmount + (fill - image->fillAmount) * step);
    const int shown = DisplayedSeconds();
    // Limits the text change and the pulse to once per displayed second instead of once per frame.
    if (shown == _previousSecondRemaining) return;
    _previousSecondRemaining = shown;
    if (tTimer != nullptr) tTimer->SetText(std::to_string(shown));
    _PulseTimer();
}

void BaseBubble::_PulseTimer() {
    if (uiTimerParent == nullptr) return;
    auto& tweens = GetEngine().tweens;
    engine::Transform& widget = uiTimerParent->transform();
    // Finds the previous pulse because the sequence below is given the widget as its target.
    tweens.Kill(widget);
    widget.SetLocalScale(kPulseUp * _baseScale_uiTimer);
    tweens.CreateSequence()
        .Append(tweens.Scale(widget, kPulseDown * _baseScale_uiTimer, kPulseSeconds).SetEase(engine::Ease::InOutSine))
        .Append(tweens.Scale(widget, _baseScale_uiTimer, kPulseSeconds).SetEase(engine::Ease::InOutSine))
        .SetTarget(widget);
}

// ---- Reward ---------------------------------------------------------------------------------

std::string BaseBubble::_Where() const {
    const MergeGridSlot* slot = gridSlot();
    std::string where = slot ? " at cell " + std::to_string(slot->cellPos().x) + ";" + std::to_string(slot->cellPos().y)
                             : " outside the grid";
    return std::string("bubble of ") + ToString(_family) + " tier " + std::to_string(_tier) + where;
}

void BaseBubble::_OnTap() {
    if (expired()) return;
    GameUtils::AdsManager* ads = ZOLVAMANAGER != nullptr ? ZOLVAMANAGER->adsManager.Get() : nullptr;
    if (!ads) {
        GetLog().Warning("BaseBubble : no ads manager, no rewarded ad for the " + _Where() + "; it stays");
        return;
    }
    // Cleared before the request, as the callback may run before ShowRewarded returns. A refusal
    // reported that way finds false here and is not logged as an ad closed early.
    _adShown = false;
    const bool shown = ads->ShowRewarded([self = engine::Ref<BaseBubble>(this)](bool watched) {
        if (self != nullptr) self->_OnAdClosed(watched);
    });
    _adShown = shown;
    if (!shown) GetLog().Warning("BaseBubble : no rewarded ad could be shown for the " + _Where() + "; it stays");
}

void BaseBubble::_OnAdClosed(bool watched) {
    if (watched) {
        _PopBubble();
        return;
    }
    // A request that could not show anything is reported where it was made.
    if (_adShown) GetLog().Info("BaseBubble : the rewarded ad was closed early; the " + _Where() + " stays");
}

void BaseBubble::_PopBubble() {
    MergeGridSlot* slot = gridSlot();
    MergeGrid* grid = slot ? slot->gridParent.Get() : nullptr;
    // Nothing has been changed up to here or at the product check below, so either failure leaves
    // the bubble whole and ready for another tap.
    if (!grid) {
        GetLog().Error("BaseBubble : _PopBubble : the " + _Where() + " has no grid; it stays");
        return;
    }
    // Made first: a pop that cannot give the object leaves the bubble.
    MergeGridObject* product = SO_MergeDatas::CreateGridObject(GetEngine(), _family, _tier);
    if (!product) {
        GetLog().Error("BaseBubble : _PopBubble : the merge data cannot make the " + _Where() + "; it stays");
        return;
    }
    if (_vfxTransform != nullptr) {
        engine::Transform& effect = *_vfxTransform;
        // Moved out of the bubble before that is destroyed, since a child would go with it; the
        // effect then has its own 5 s to play.
        effect.SetParent(GAME != nullptr ? &GAME->transform() : nullptr, true);
        effect.gameObject().SetActive(true);
        Destroy(effect.gameObject(), kPopEffectSeconds);
    }
    Destroy(gameObject());
    // The cell is emptied before the product goes in, through the slot fetched at the top.
    slot->UnsetGridObject(false);
    grid->Add(product, slot);
    GameUtils::SoundManager::Play("BubblePop");
}

}  // namespace Zolva

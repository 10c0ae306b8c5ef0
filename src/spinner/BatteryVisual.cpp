/*
 * Turns a charge ratio into slider, mask, tint and border changes. UpdateBatteryIndicator passes
 * the ratio on at each call, but recolours the bar and switches the border only when the ratio
 * crosses full, which _isFull remembers. Awake stores the border's authored scale before hiding
 * it, because ToggleBorder resets to that scale and animates towards it.
 */
#include "spinner/BatteryVisual.h"

#include "engine/camerarig/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace Zolva {

namespace {

constexpr float kBorderOvershoot = 1.2f;  // of the base scale
constexpr float kBorderStepSeconds = 0.2f;

}  // namespace

void BatteryVisual::Reflect(engine::Reflector& r) {
    r("_segments", _segments);
    r("_imageFull", _imageFull);
    r("_slider", _slider);
    r("_visual", _visual);
    r("fillMask", fillMask);
    r("_progressBar", _progressBar);
    r("_borderImage", _borderImage);
}

void BatteryVisual::Awake() {
    ZolvaBehaviour::Awake();
    _blueColor = kBlueColor;
    _yellowColor = kYellowColor;
    if (_borderImage != nullptr) _borderBaseScale = _borderImage->transform().localScale();
    _TintBar(_blueColor);
    ToggleBorder(false);
}

void BatteryVisual::Start() {
    // A gauge on a world canvas over its spinner is seen through the camera that renders.
    auto* canvas = GetComponentInParent<engine::Canvas>();
    if (canvas != nullptr && canvas->renderMode == engine::RenderMode::WorldSpace &&
        canvas->worldCamera == nullptr)
        canvas->worldCamera = engine::Renderer::FindCamera(GetEngine().scene);
}

void BatteryVisual::ToggleBar(bool _toggle) {
    if (_visual != nullptr) _visual->SetActive(_toggle);
}

void BatteryVisual::UpdateBatteryIndicator(float _ratio) {
    if (_slider != nullptr) _slider->SetValue(_ratio);
    bool full = _ratio >= 1.0f;
    // Ratios of 0.9, 1.0, 1.3 and 0.5 in turn start one pop at 1.0, leave it undisturbed at 1.3
    // and hide the border at 0.5.
    if (full != _isFull) {
        _isFull = full;
        _TintBar(full ? _yellowColor : _blueColor);
        ToggleBorder(full);
    }
    if (fillMask != nullptr) fillMask->SetFillAmount(_ratio);
}

void BatteryVisual::ToggleBorder(bool toggle) {
    if (_borderImage == nullptr) return;
    engine::Transform& border = _borderImage->transform();
    engine::TweenManager& tweens = GetEngine().tweens;
    // A pop still running would go on writing the scale after the lines below have set it.
    tweens.Kill(border);
    _borderImage->gameObject().SetActive(toggle);
    if (!toggle) {
        border.SetLocalScale(_borderBaseScale);
        return;
    }
    // Grows from nothing in two steps of 0.2 s, one after the other, so the pop lasts 0.4 s.
    border.SetLocalScale(glm::vec3(0.0f));
    engine::TweenSequence& pop = tweens.CreateSequence();
    pop.Append(tweens.Scale(border, _borderBaseScale * kBorderOvershoot, kBorderStepSeconds));
    pop.Append(tweens.Scale(border, _borderBaseScale, kBorderStepSeconds));
    pop.SetTarget(border);
}

void BatteryVisual::_TintBar(const glm::vec4& color) {
    if (_progressBar != nullptr) _progressBar->SetColor(color);
}

}  // namespace Zolva

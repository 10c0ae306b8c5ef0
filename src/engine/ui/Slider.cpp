/*
 * Converts between a value and a position along x. Pointer input becomes a fraction of the area's
 * width and goes through SetValue, which clamps, rounds and notifies; ApplyLayout goes the other
 * way and writes the value's fraction into the anchors of the fill and handle.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflector.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r("minValue", minValue);
    r("maxValue", maxValue);
    r("wholeNumbers", wholeNumbers);
    r("value", _value);
    r("fillRect", fillRect);
    r("handleRect", handleRect);
}

float Slider::_Clamp(float v) const {
    // std::clamp needs ordered bounds, and minValue may be the larger one, which reverses the
    // slider.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = _Clamp(v);
    // Compared after clamping and rounding, so dragging on past an end fires no more events.
    if (v == _value) return;
    _value = v;
    onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::ApplyLayout(UiNode& node) {
    Selectable::ApplyLayout(node);
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get())
        fill->SetAnchors({0.0f, fill->anchorMin().y}, {t, fill->anchorMax().y});
    if (RectTransform* handle = handleRect.Get())
        handle->SetAnchors({t, handle->anchorMin().y}, {t, handle->anchorMax().y});
}

void Slider::OnUiDrag(glm::vec2 screenPoint, glm::vec2) {
    // The control may have been turned off since the press that began this drag.
    if (IsInteractable()) _SetFromPointer(screenPoint);
}

// The area the handle (or else the fill) moves in: its parent's rectangle, else the slider's.
const RectTransform* Slider::_Area() const {
    // The handle and fill move with the value, so the pointer is measured against their parent
    // instead.
    const RectTransform* moving = handleRect ? handleRect.Get() : fillRect.Get();
    if (const Transform* parent = moving ? moving->transform().parent() : nullptr)
        if (const auto* area = parent->gameObject().GetComponent<RectTransform>()) return area;
    return GetComponent<RectTransform>();
}

void Slider::_SetFromPointer(glm::vec2 p) {
    const RectTransform* area = _Area();
    if (!area || area->screenRect().width() <= 0.0f) return;
    const UiRect& screen = area->screenRect();
    // With an area from x 200 to 600, a pointer at 300 gives 0.25.
    SetNormalizedValue(std::clamp((p.x - screen.min.x) / screen.width(), 0.0f, 1.0f));
}

}  // namespace engine

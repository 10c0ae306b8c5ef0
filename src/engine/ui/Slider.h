// A horizontal UI slider: a value between a minimum and a maximum, shown by a fill rectangle that
// stretches from the left and a handle placed at the value. Pressing or dragging sets the value
// from the pointer; onValueChanged fires whenever the value changes.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
    ENGINE_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;    // may be empty; its anchors follow the value
    Ref<RectTransform> handleRect;  // may be empty
    Event<float> onValueChanged;

    void Reflect(Reflector& r) override;

    float value() const { return _value; }
    // Clamped to the range (and rounded with wholeNumbers); fires onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { _value = _Clamp(v); }
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void ApplyLayout(UiNode& node) override;
    // Its fields are set directly; the fill and the handle follow them at every pass.
    bool LaidOutEveryPass() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnUiPress(glm::vec2 screenPoint) override { _SetFromPointer(screenPoint); }
    void OnUiDrag(glm::vec2 screenPoint, glm::vec2 screenDelta) override;

private:
    float _Clamp(float v) const;
    const RectTransform* _Area() const;
    void _SetFromPointer(glm::vec2 screenPoint);

    float _value = 0.0f;
};

}  // namespace engine

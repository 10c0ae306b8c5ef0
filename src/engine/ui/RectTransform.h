// The rectangle of a UI element inside its parent's: anchors, pivot, anchored position and size,
// and the edge offsets derived from them. The layout places it each pass and drives the object's
// Transform local position from it, so moving the Transform moves the rectangle too.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectTransform : public UiBehaviour {
    ENGINE_COMPONENT(RectTransform)
public:
    // Fractions of the parent's rectangle; equal anchors give a fixed size, apart ones stretch.
    const glm::vec2& anchorMin() const { return _anchorMin; }
    const glm::vec2& anchorMax() const { return _anchorMax; }
    void SetAnchorMin(glm::vec2 v) { SetLayoutField(_anchorMin, v); }
    void SetAnchorMax(glm::vec2 v) { SetLayoutField(_anchorMax, v); }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        SetAnchorMin(min);
        SetAnchorMax(max);
    }
    // The point of this rectangle (fractions of its size) that anchoredPosition places.
    const glm::vec2& pivot() const { return _pivot; }
    void SetPivot(glm::vec2 v) { SetLayoutField(_pivot, v); }
    // Pivot from the anchors' reference point, in parent units.
    const glm::vec2& anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 v) { SetLayoutField(_anchoredPosition, v); }
    // Size minus the span of the anchors, in own units.
    const glm::vec2& sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 v) { SetLayoutField(_sizeDelta, v); }

    void Reflect(Reflector& r) override;
    RectTransform* AsRect() override { return this; }

    // Lower-left corner from the lower-left anchor, and upper-right corner from the upper-right
    // anchor. Setting one moves only the edges it names.
    glm::vec2 offsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    glm::vec2 offsetMax() const { return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot); }
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);

    // As of the last layout pass: the rectangle in own space (the pivot at the origin), its
    // bounding box on screen, and screen pixels per parent unit (what anchoredPosition moves by).
    const UiRect& rect() const { return _rect; }
    const UiRect& screenRect() const { return _screenRect; }
    glm::vec2 parentScale() const { return _parentScale; }

    // Layout pass: places the rectangle in the parent's (given in the parent's own space) and
    // drives the Transform. A Transform moved since the last pass moves anchoredPosition first.
    void Place(const UiRect& parentRect);
    void SetLayoutResult(const UiRect& local, const UiRect& screen, glm::vec2 parentScale);

private:
    void _SyncTransform(glm::vec2 reference);

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};

    UiRect _rect;
    UiRect _screenRect;
    glm::vec2 _parentScale{1.0f};
    glm::vec2 _drivenPosition{0.0f};  // local position written by the last pass
    bool _driven = false;
};

}  // namespace engine

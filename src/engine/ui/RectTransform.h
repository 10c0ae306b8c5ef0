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
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    // The point of this rectangle (fractions of its size) that anchoredPosition places.
    glm::vec2 pivot{0.5f};
    // Pivot from the anchors' reference point, in parent units.
    glm::vec2 anchoredPosition{0.0f};
    // Size minus the span of the anchors, in own units.
    glm::vec2 sizeDelta{100.0f};

    void Reflect(Reflector& r) override;
    RectTransform* AsRect() override { return this; }

    // Lower-left corner from the lower-left anchor, and upper-right corner from the upper-right
    // anchor. Setting one moves only the edges it names.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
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

    UiRect _rect;
    UiRect _screenRect;
    glm::vec2 _parentScale{1.0f};
    glm::vec2 _drivenPosition{0.0f};  // local position written by the last pass
    bool _driven = false;
};

}  // namespace engine

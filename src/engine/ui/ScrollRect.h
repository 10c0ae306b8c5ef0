// A scroll view: its content rectangle (usually a list kept by a LayoutGroup) moves with pointer
// drags along the allowed axes, stays within the view's rectangle, and is clipped to it.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class ScrollRect : public UiBehaviour {
    ENGINE_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;  // a descendant of the view
    bool vertical = true;
    bool horizontal = false;

    void Reflect(Reflector& r) override;
    void Awake() override { EnsureRectTransform(gameObject()); }
    void ApplyLayout(UiNode& node) override;
    bool HandlesDrag() const override { return true; }
    void OnUiDrag(glm::vec2 screenPoint, glm::vec2 screenDelta) override;

    // How far (screen pixels) the content may move by `wanted` and stay over the view: a taller
    // content keeps covering the view, a shorter one keeps to its top (or left) edge.
    static glm::vec2 ClampMove(glm::vec2 wanted, const UiRect& content, const UiRect& view);
};

}  // namespace engine

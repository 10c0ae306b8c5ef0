#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/scene/Reflector.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::Reflect(Reflector& r) {
    r("content", content);
    r("vertical", vertical);
    r("horizontal", horizontal);
}

void ScrollRect::ApplyLayout(UiNode& node) {
    node.clip = node.clip.Intersect(node.screenRect);
}

glm::vec2 ScrollRect::ClampMove(glm::vec2 wanted, const UiRect& c, const UiRect& view) {
    glm::vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        // The content's top (axis y) or left edge (axis x) stays put when it is shorter than the view.
        float keep = axis == 1 ? view.max.y - c.max.y : view.min.x - c.min.x;
        if (c.size()[axis] < view.size()[axis]) {
            out[axis] = keep;
            continue;
        }
        float lo = view.max[axis] - c.max[axis];  // the far edge may not come inside the view
        float hi = view.min[axis] - c.min[axis];
        out[axis] = std::clamp(wanted[axis], lo, hi);
    }
    return out;
}

void ScrollRect::OnUiDrag(glm::vec2, glm::vec2 delta) {
    RectTransform* c = content.Get();
    auto* view = GetComponent<RectTransform>();
    if (!c || !view) return;
    glm::vec2 wanted{horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f};
    glm::vec2 move = ClampMove(wanted, c->screenRect(), view->screenRect());
    if (!horizontal) move.x = 0.0f;
    if (!vertical) move.y = 0.0f;
    glm::vec2 scale = glm::max(c->parentScale(), glm::vec2(1e-6f));
    c->SetAnchoredPosition(c->anchoredPosition() + move / scale);
}

}  // namespace engine

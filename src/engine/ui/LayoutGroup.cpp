/*
 * Arranges child rectangles in a grid and, with fitHeight, derives the group's height from its row
 * count. PrepareLayout works from the parent's rectangle and changes only the group's own size,
 * while ApplyLayout takes the node's width and overwrites each child's anchors, size and position.
 * Both take only active children that have a RectTransform, so hidden ones leave no gap.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Reflect(Reflector& r) {
    r("padding", padding);
    r("cellSize", cellSize);
    r("spacing", spacing);
    r("columns", columns);
    r("fitHeight", fitHeight);
}

int LayoutGroup::ColumnsFor(float width) const {
    if (columns > 0) return columns;
    float step = cellSize.x + spacing.x;
    if (step <= 0.0f) return 1;
    // n columns have n - 1 gaps, hence the one spacing added: width 320 without padding, cells of
    // 100 and spacing 10 give 330 / 110 = 3.
    return std::max(1, static_cast<int>(std::floor((width - padding.x - padding.y + spacing.x) / step)));
}

int LayoutGroup::_ActiveChildren() const {
    int n = 0;
    for (const Transform* child : transform().children())
        if (child->gameObject().activeSelf() && child->gameObject().GetComponent<RectTransform>()) ++n;
    return n;
}

void LayoutGroup::PrepareLayout(RectTransform& self, const UiRect& parent) {
    if (!fitHeight) return;
    glm::vec2 span = parent.size() * (self.anchorMax() - self.anchorMin());
    int cols = ColumnsFor(span.x + self.sizeDelta().x);
    int rows = (_ActiveChildren() + cols - 1) / cols;
    float height = padding.z + padding.w + cellSize.y * static_cast<float>(rows) +
                   spacing.y * static_cast<float>(std::max(rows - 1, 0));
    // The anchors' span is added to sizeDelta at placement, so it is taken off here.
    self.SetSizeDelta({self.sizeDelta().x, height - span.y});
}

void LayoutGroup::ApplyLayout(UiNode& node) {
    int cols = ColumnsFor(node.localRect.width());
    int i = 0;
    for (Transform* child : transform().children()) {
        auto* r = child->gameObject().GetComponent<RectTransform>();
        if (!r || !child->gameObject().activeSelf()) continue;
        glm::vec2 cell{static_cast<float>(i % cols), static_cast<float>(i / cols)};
        // Anchored to the top left corner, where y points up, so lower rows get more negative
        // positions.
        r->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        r->SetSizeDelta(cellSize);
        r->SetAnchoredPosition(
            {padding.x + cell.x * (cellSize.x + spacing.x) + r->pivot().x * cellSize.x,
             -(padding.z + cell.y * (cellSize.y + spacing.y)) - (1.0f - r->pivot().y) * cellSize.y});
        ++i;
    }
}

}  // namespace engine

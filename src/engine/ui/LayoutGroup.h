// Places the active children of a UI element in a grid of equal cells, row by row from the top
// left (one column gives a vertical list), and can grow its own height to hold them all, as the
// content of a scroll view needs.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UiBehaviour.h"

namespace engine {

class LayoutGroup : public UiBehaviour {
    ENGINE_COMPONENT(LayoutGroup)
public:
    glm::vec4 padding{0.0f};  // left, right, top, bottom; canvas units
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    int columns = 1;         // 0 or less: as many as fit the width
    bool fitHeight = false;  // own height follows the rows

    void Reflect(Reflector& r) override;
    void Awake() override { EnsureRectTransform(gameObject()); }
    void PrepareLayout(RectTransform& self, const UiRect& parentRect) override;
    void ApplyLayout(UiNode& node) override;
    // It reads which children are active.
    bool LaidOutEveryPass() const override { return true; }

    int ColumnsFor(float width) const;

private:
    int _ActiveChildren() const;
};

}  // namespace engine

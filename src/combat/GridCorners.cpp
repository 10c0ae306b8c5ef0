/*
 * Moves four child markers to the outer cells of the merge grid, each pushed along z beyond its
 * cell. SetCorners checks the grid and the children, then _SetCorner places each marker; a cell
 * without a slot leaves its marker where it was.
 */
#include "combat/GridCorners.h"

#include "merge/MergeGrid.h"
#include "merge/MergeGridSlot.h"

namespace Zolva {

void GridCorners::Reflect(engine::Reflector& r) {
    r("mergeGrid", mergeGrid);
}

void GridCorners::SetCorners() {
    if (mergeGrid == nullptr) {
        GetLog().Error("GridCorners : SetCorners has no merge grid");
        return;
    }
    if (transform().childCount() < 4) {
        GetLog().Error("GridCorners : SetCorners needs four corner children, found " +
                       std::to_string(transform().childCount()));
        return;
    }
    const glm::ivec2 size = mergeGrid->gridSize();
    const glm::ivec2 cells[4] = {{0, 0}, {size.x - 1, 0}, {0, size.y - 1}, {size.x - 1, size.y - 1}};
    for (int i = 0; i < 4; ++i) _SetCorner(*transform().GetChild(i), cells[i].x, cells[i].y);
}

void GridCorners::_SetCorner(engine::Transform& corner, int posX, int posY) {
    MergeGridSlot* slot = mergeGrid->GetSlot(posX, posY, true);
    if (!slot) return;
    // Row 0 shifts by -4 cell heights and other rows by +2: a height of 1.5 gives -6 and +3. In a
    // grid of one row all four markers take the row 0 shift.
    const float along = posY != 0 ? 2.0f * mergeGrid->cellSize().y : -4.0f * mergeGrid->cellSize().y;
    corner.SetPosition(slot->transform().position() + glm::vec3(0.0f, 0.0f, along));
}

}  // namespace Zolva

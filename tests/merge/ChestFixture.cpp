/*
 * Reads the grid back as short strings, fills it, and plays finger drags between cells through
 * scripted input. The helpers reach the grid and camera through the loaded scene, so a test must
 * load it first.
 */
#include "merge/ChestFixture.h"

#include "combat/Cam.h"
#include "engine/camerarig/Camera.h"
#include "merge/BaseBubble.h"


namespace testing_support {

namespace {
std::string Describe(const Zolva::MergeGridObject& o) {
    return std::string(dynamic_cast<const Zolva::BaseBubble*>(&o) ? "bubble:" : "") + Zolva::ToString(o.family()) +
           ":" + std::to_string(o.tier());
}
}  // namespace

std::string ChestFixture::Cell(int x, int y) const {
    // The slot is used unchecked, so x and y must lie inside the grid.
    Zolva::MergeGridObject* o = grid().GetSlot(x, y, true)->gridObject();
    return o ? Describe(*o) : "-";
}

std::vector<std::string> ChestFixture::Objects() const {
    std::vector<std::string> out;
    for (const auto& row : grid().list2DSlots().listArrays)
        for (const auto& slot : row.listCells)
            if (Zolva::MergeGridObject* o = slot->gridObject()) out.push_back(Describe(*o));
    return out;
}

void ChestFixture::FillGridLeaving(int freeCells) {
    int free = 0;
    for (const auto& row : grid().list2DSlots().listArrays)
        for (const auto& slot : row.listCells) free += slot->IsEmpty();
    // With 10 cells free and 2 wanted, eight items go in; with fewer free than wanted, nothing is
    // added or removed.
    for (; free > freeCells; --free) grid().Add(Zolva::MergeFamily::MergeLevelUp, 2);
}

glm::vec2 ChestFixture::ScreenOf(glm::ivec2 cell) const {
    const engine::Camera& camera = *Zolva::ZolvaBehaviour::CAM->zolvaCamera;
    return glm::vec2(camera.WorldToScreenPoint(grid().GetSlot(cell.x, cell.y, true)->transform().position()));
}

void ChestFixture::Drag(glm::ivec2 from, glm::ivec2 to) {
    const glm::vec2 a = ScreenOf(from), b = ScreenOf(to);
    auto& input = engine.input.scripted;
    input.Press(a);
    // Even steps: step 2 is a quarter of the way, and step 8 lands exactly on b.
    for (int step = 1; step <= 8; ++step) input.Move(a + (b - a) * (static_cast<float>(step) / 8.0f));
    input.Hold(0.1f);
    input.Release();
    while (!input.IsIdle()) Frames(1);
    // Runs two more frames after the scripted input is used up.
    Frames(2);
}

}  // namespace testing_support

// The reward chests on the game's real scene: the garage chest by the grid, the combat chest at
// the end of the defeat flight, and small steps their tests share (fill the grid, count cells,
// switch merge mode on again, wait in seconds).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "custom/GarageManager.h"
#include "framework/MainSceneFixture.h"
#include "merge/CombatChestSpinner.h"
#include "merge/MergeChestSpinner.h"
#include "merge/MergeDemoScript.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridObject.h"
#include "merge/MergeGridSlot.h"

namespace testing_support {

class ChestFixture : public MainSceneFixture {
protected:
    Zolva::MergeChestSpinner& chest() const { return *game().mergeChest; }
    Zolva::CombatChestSpinner& combatChest() const { return *Zolva::CombatChestSpinner::Instance; }
    Zolva::MergeDemoScript& merge() const { return *Zolva::MergeDemoScript::Of(Zolva::ZolvaBehaviour::GAME); }
    Zolva::MergeGrid& grid() const { return *merge().mergeGrid(); }

    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

    // "Family:tier" of cell (x, y), "bubble:..." for a bubble, "-" when empty.
    std::string Cell(int x, int y) const;
    // What lies on the grid, in row order: "Family:tier", "bubble:Family:tier".
    std::vector<std::string> Objects() const;
    // Empty cells left after filling the grid from the first free one on with level-up items.
    void FillGridLeaving(int freeCells);
    // Merge mode off and on again: the garage chest takes over and delivers 0.5 s later.
    void EnterMerge() { gameManager().gManager->ToggleMode(Zolva::GarageManager::Mode::Merge); }
    // The stored waiting list of the garage chest.
    std::string StoredChest() const { return data().GetString(Zolva::MergeChestSpinner::MERGECHEST, "<none>"); }
    // A finger drag from one cell to another, played to its end.
    void Drag(glm::ivec2 from, glm::ivec2 to);
    // Screen pixels of a cell through the garage camera.
    glm::vec2 ScreenOf(glm::ivec2 cell) const;
    float PlatformY() const { return merge()._platformCylinder->localPosition().y; }
    float PlatformUpY() const { return merge()._platformCylinderBaseLocalY; }
};

}  // namespace testing_support

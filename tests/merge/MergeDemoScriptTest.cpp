// The garage's best spinner in the real scene: the highest tier of the selected family, the first
// in row order among equals, kept against a later equal, replaced by a higher tier, chosen again
// when it has left the grid, never a spinner of another family, and what the player fights with.
#include <gmock/gmock.h>

#include "framework/MainSceneFixture.h"
#include "merge/MergeDemoScript.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridObject.h"
#include "merge/MergeGridSlot.h"

namespace {

using Zolva::MergeFamily;

class MergeDemoScriptTest : public testing_support::MainSceneFixture {
protected:
    MergeDemoScriptTest() {
        Load();
        merge = Zolva::MergeDemoScript::Of(Zolva::ZolvaBehaviour::GAME);
    }
    Zolva::MergeGrid& grid() const { return *merge->mergeGrid(); }
    void Add(MergeFamily family, int tier, int x, int y) {
        grid().Add(family, tier, x, y);
        Frames(1);
    }
    // Cell of the best spinner as "x,y", "none" without one.
    std::string BestCell() const {
        Zolva::MergeGridObject* best = merge->bestObject();
        if (!best || !best->gridSlot()) return "none";
        const glm::ivec2 cell = best->gridSlot()->cellPos();
        return std::to_string(cell.x) + "," + std::to_string(cell.y);
    }

    Zolva::MergeDemoScript* merge = nullptr;
};

TEST_F(MergeDemoScriptTest, AFreshGridStartsWithOneSpinnerInTheMiddle) {
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(BestCell(), "2,2");
    EXPECT_EQ(merge->bestObject()->tier(), 0);
}

TEST_F(MergeDemoScriptTest, TheBestIsTheHighestTierAndTheFirstAmongEquals) {
    ASSERT_NE(merge, nullptr);
    Add(MergeFamily::SpinnerNeutral, 3, 4, 3);
    EXPECT_EQ(BestCell(), "4,3") << "a higher tier takes over";
    Add(MergeFamily::SpinnerNeutral, 3, 0, 0);
    EXPECT_EQ(BestCell(), "4,3") << "a later spinner of the same tier does not take over";
    Add(MergeFamily::SpinnerBow, 5, 1, 1);
    EXPECT_EQ(BestCell(), "4,3") << "another family's spinner is never the best";

    // Taken off the grid: leaving for a fight chooses again, the first top tier in row order.
    merge->bestObject()->gridSlot()->UnsetGridObject(true);
    Frames(1);
    merge->EquipBestSpinner();
    EXPECT_EQ(BestCell(), "0,0");
}

TEST_F(MergeDemoScriptTest, TheFightUsesTheBestSpinnersTier) {
    ASSERT_NE(merge, nullptr);
    Add(MergeFamily::SpinnerNeutral, 4, 1, 0);
    merge->EquipBestSpinner();
    EXPECT_EQ(playerSpinner().tier, 4);
}

}  // namespace

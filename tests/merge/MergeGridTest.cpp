// The grid model: the stored record byte for byte, one change report per frame, insertion
// order and refusals, bounds, baking, and loading good and damaged records.
#include <gmock/gmock.h>

#include "merge/GridWorld.h"

using Zolva::MergeFamily;
using Zolva::MergeGrid;

namespace {

// Exercises a grid together with the store it saves to. Changes to cells only mark the grid; the
// report and the saved text follow at the end of the frame, so the tests run a frame between a
// change and a look at either. Building a grid also loads what the store holds, which lets a test
// read a record back through a second grid or plant a damaged text before the first.
class MergeGridTest : public testing_support::GridWorld {};

// Existing saves depend on this text, so the field order and the spelling `famillyType` are part
// of the format. An empty cell still writes an object, with tier 0 and family 0.
TEST_F(MergeGridTest, StoresTheRecordByteForByte) {
    MergeGrid& grid = MakeGrid(2, 1);
    grid.Add(MergeFamily::SpinnerNeutral, 1, 0, 0);
    Frames(1);
    EXPECT_EQ(Stored(),
              R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":1,"famillyType":2}},)"
              R"({"isEmpty":true,"objectSave":{"tier":0,"famillyType":0}}]}]}})");
}

TEST_F(MergeGridTest, AnObjectThatMayNotBeSavedIsStoredAsNothingToRestore) {
    MergeGrid& grid = MakeGrid(2, 1);
    // The flag is cleared before the frame that saves, so the tier 2 never reaches the store.
    grid.Add(MergeFamily::SpinnerNeutral, 2, 1, 0)->_canBeSaved = false;
    Frames(1);
    EXPECT_THAT(Stored(), testing::HasSubstr(R"({"isEmpty":false,"objectSave":{"tier":0,"famillyType":0}}]})"));
    // A new grid of the same size over the same store: the cell marked as not empty but holding
    // family 0 comes back empty.
    MergeGrid& again = MakeGrid(2, 1);
    EXPECT_EQ(Cell(again, 1, 0), "-");
}

TEST_F(MergeGridTest, ReportsOnceAtTheEndOfAFrameWithChanges) {
    MergeGrid& grid = MakeGrid(3, 2);
    int reports = 0;
    // Starts as true, so finding it false after the first report proves that the listener wrote
    // it.
    bool mergedDuringReport = true;
    grid.onIsDirty.AddListener([&](MergeGrid& g) {
        ++reports;
        mergedDuringReport = g.hasObjectsChanged();
    });
    // Two additions and a removal in one frame must be folded into a single report.
    grid.Add(MergeFamily::SpinnerNeutral, 0);
    grid.Add(MergeFamily::SpinnerNeutral, 0);
    grid.GetSlot(0, 0, true)->UnsetGridObject(true);
    Frames(1);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(mergedDuringReport);
    Frames(2);
    EXPECT_EQ(reports, 1) << "frames without changes report nothing";
    grid.Add(MergeFamily::SpinnerNeutral, 1, 2, 1);
    grid.Add(MergeFamily::SpinnerNeutral, 1, 0, 1);
    // Only a merge raises the flag; the additions and the removal above left it false.
    At(grid, 0, 1).MergeWith(At(grid, 2, 1));
    Frames(1);
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(mergedDuringReport);
    EXPECT_FALSE(grid.hasObjectsChanged()) << "the merge flag lasts one report";
}

// x runs fastest: (0,0), (1,0), (0,1), (1,1). With (0,0) and (0,1) taken by hand, the first gap is
// (1,0), and the FragNeutral then takes the last cell, (1,1).
TEST_F(MergeGridTest, FillsTheFirstEmptyCellInRowOrderUntilFull) {
    MergeGrid& grid = MakeGrid(2, 2);
    grid.Add(MergeFamily::SpinnerNeutral, 0, 0, 0);
    grid.Add(MergeFamily::SpinnerNeutral, 0, 0, 1);
    EXPECT_EQ(grid.GetEmptyGridSlot()->cellPos(), glm::ivec2(1, 0));
    grid.Add(MergeFamily::SpinnerNeutral, 3);
    EXPECT_EQ(Cell(grid, 1, 0), "SpinnerNeutral:3");
    EXPECT_TRUE(grid.HasFreeSpace());
    EXPECT_NE(grid.Add(MergeFamily::FragNeutral, 1), nullptr);
    EXPECT_FALSE(grid.HasFreeSpace());
    EXPECT_EQ(grid.Add(MergeFamily::SpinnerNeutral, 0), nullptr);
    EXPECT_TRUE(engine.log.Contains("No more space available"));
}

TEST_F(MergeGridTest, AnOccupiedCellKeepsItsObject) {
    MergeGrid& grid = MakeGrid(2, 1);
    Zolva::MergeGridObject* first = grid.Add(MergeFamily::SpinnerNeutral, 1, 0, 0);
    Zolva::MergeGridObject* second = grid.Add(MergeFamily::SpinnerNeutral, 2, 1, 0);

    // The refusal must come before anything is changed: `second` has to keep its own slot, and
    // that slot has to keep `second`, or the object would end up in two cells or none.
    grid.GetSlot(0, 0, true)->SetGridObject(second, true, true);  // a silent replacement
    EXPECT_EQ(grid.Add(MergeFamily::SpinnerNeutral, 9, 0, 0), nullptr);  // a tier without template
    EXPECT_EQ(grid.Add(nullptr, grid.GetSlot(0, 0, true)), nullptr);
    Frames(1);

    EXPECT_EQ(grid.GetSlot(0, 0, true)->gridObject(), first);
    EXPECT_EQ(grid.GetSlot(1, 0, true)->gridObject(), second);
    EXPECT_EQ(second->gridSlot(), grid.GetSlot(1, 0, true));
    EXPECT_TRUE(engine.log.Contains("MergeGridSlot : SetGridObject refused, cell 0;0"));
}

TEST_F(MergeGridTest, BoundsTruncateTowardZero) {
    MergeGrid& grid = MakeGrid(3, 2);
    EXPECT_EQ(grid.GetSlot(glm::vec2(1.9f, 0.5f)), grid.GetSlot(1, 0, true));
    // Truncation turns -0.5 into 0, so a slightly negative point counts as inside, while the
    // integer -1 below does not.
    EXPECT_TRUE(grid.IsInsideBounds(glm::vec2(-0.5f, 0.0f)));
    EXPECT_FALSE(grid.IsInsideBounds(3, 0));
    EXPECT_EQ(grid.GetSlot(-1, 0, true), nullptr);
    EXPECT_TRUE(engine.log.Contains("MergeGrid : You tried to get a MergeGridSlot outside of the Grid bounds. -1;0"));
    // A cell outside the grid is not empty, so a caller looking for room won't take it for a free
    // one.
    EXPECT_FALSE(grid.IsSlotEmpty(0, 5));
}

TEST_F(MergeGridTest, LaysCellsOutAlongTheParentsAxes) {
    MergeGrid& grid = MakeGrid(3, 2, [](MergeGrid& g) {
        g._cellSize = {1.5f, 2.0f};
        g._cellScale = {2.0f, 1.0f, 1.0f};
    });
    // Each step is the cell size times the scale: x is 2 * 1.5 * 2 = 6 and z is 1 * 2 * 1 = 2.
    // Rows run along z and y stays flat.
    EXPECT_EQ(grid.GetSlot(2, 1, true)->transform().localPosition(), glm::vec3(6.0f, 0.0f, 2.0f));
}

TEST_F(MergeGridTest, InitKeepsAMatchingGridAndRebuildsARaggedOne) {
    MergeGrid& grid = MakeGrid(2, 2);
    // A Ref compares equal to null once its object is destroyed, which is what the last check
    // relies on.
    engine::Ref<Zolva::MergeGridSlot> kept = grid.GetSlot(1, 1, true);
    // Cleared by hand so that Init does its work a second time.
    grid._hasInit = false;
    grid.Init();
    EXPECT_EQ(grid.GetSlot(1, 1, true), kept) << "cells that match the size are kept";

    // The cell taken out of the list is the very one in `kept`. The rebuild must still destroy it,
    // so it can't rely on the list alone to find old cells. Checking only the number of rows, or
    // only row 0, would miss this damage.
    grid._list2DSlots[1].listCells.pop_back();  // row 1 one cell short, row 0 whole
    grid._hasInit = false;
    grid.Init();
    ASSERT_NE(grid.GetSlot(1, 1, true), nullptr);
    EXPECT_NE(grid.GetSlot(1, 1, true), kept);
    Frames(1);
    EXPECT_EQ(kept, nullptr) << "the old cells are destroyed";
}

TEST_F(MergeGridTest, LoadReadsTheKeyItIsGiven) {
    MergeGrid& grid = MakeGrid(2, 1);
    grid.Add(MergeFamily::FragNeutral, 1, 1, 0);
    grid.Save("Elsewhere");
    // The removal is saved under the grid's own key by the next frame, so the object can only come
    // back from "Elsewhere".
    grid.GetSlot(1, 0, true)->UnsetGridObject(true);
    Frames(1);
    ASSERT_TRUE(grid.HasSave());
    grid.Load("Elsewhere");
    EXPECT_EQ(Cell(grid, 1, 0), "FragNeutral:1");
    // Loading a key with nothing stored empties the grid instead of leaving the previous objects
    // in it.
    grid.Load("Nowhere");
    EXPECT_EQ(Cell(grid, 1, 0), "-");
}

TEST_F(MergeGridTest, AFreshInstallHasNoSaveAndAnEmptyGrid) {
    MergeGrid& grid = MakeGrid(2, 2);
    EXPECT_FALSE(grid.HasSave());
    EXPECT_TRUE(grid.IsSlotEmpty(0, 0) && grid.IsSlotEmpty(1, 1));
}

// A stored grid the game cannot read whole: every cell it can restore comes back, the others
// stay empty with a log naming the cell, and the stored text is left as it was.
struct DamagedCase {
    // Becomes part of the test's name, for which googletest allows letters and digits.
    std::string name;
    std::string stored;
    std::string cells;  // (0,0) (1,0) (0,1) (1,1) of a 2 x 2 grid
    // Part of the message, enough to show that the right fault was recognised.
    std::string logged;
};

// Writes the text by hand, so a case can hold values the grid itself would not save. The arguments
// are family then tier, but the text has the tier first: SavedCell(2, 1) is a SpinnerNeutral of
// tier 1.
std::string SavedCell(int family, int tier) {
    return R"({"isEmpty":false,"objectSave":{"tier":)" + std::to_string(tier) + R"(,"famillyType":)" +
           std::to_string(family) + "}}";
}
const std::string kEmptyCell = R"({"isEmpty":true,"objectSave":{"tier":0,"famillyType":0}})";
std::string SavedRow(const std::vector<std::string>& cells) {
    std::string row = R"({"listCells":[)";
    for (size_t i = 0; i < cells.size(); ++i) row += (i ? "," : "") + cells[i];
    return row + "]}";
}
std::string SavedGrid(const std::vector<std::string>& rows) {
    std::string text = R"({"matrixSave":{"listArrays":[)";
    for (size_t i = 0; i < rows.size(); ++i) text += (i ? "," : "") + rows[i];
    return text + "]}}";
}

class DamagedGridTest : public MergeGridTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedGridTest, RestoresWhatItCanAndKeepsTheText) {
    const DamagedCase& c = GetParam();
    // Must come before MakeGrid, since the grid reads the store while it is being built.
    store().SetString("MergeGrid0", c.stored);
    MergeGrid& grid = MakeGrid(2, 2);
    // Several frames pass, so a save triggered by the loading itself would have replaced the text
    // by now.
    Frames(3);
    EXPECT_EQ(Cell(grid, 0, 0) + " " + Cell(grid, 1, 0) + " " + Cell(grid, 0, 1) + " " + Cell(grid, 1, 1), c.cells);
    EXPECT_TRUE(engine.log.Contains(c.logged)) << c.logged;
    EXPECT_EQ(Stored(), c.stored);
    // Cell (1,1) ends up empty in every case; clearing it first makes sure the addition isn't
    // refused.
    grid.GetSlot(1, 1, true)->UnsetGridObject(true);
    grid.Add(MergeFamily::SpinnerNeutral, 0, 1, 1);
    Frames(1);
    EXPECT_NE(Stored(), c.stored) << "the player's next change is saved";
}

// Uses kEmptyCell, which must stay defined above it: objects at this level are initialised in the
// order they appear in the file.
const std::string kGoodRow = SavedRow({SavedCell(2, 1), kEmptyCell});

// Damage is contained as narrowly as possible. Broken JSON loses everything, a missing row only
// that row, a long row only its surplus cells, and a bad cell only itself: family 7 is dropped
// while family 4 beside it is restored. SpinnerNeutral has tiers 0 to 3 here, so tier 4 is the
// first one past the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedGridTest,
    testing::Values(
        DamagedCase{"NotJson", R"({"matrixSave":{"listArr)", "- - - -", "is damaged"},
        DamagedCase{"MissingRow", SavedGrid({kGoodRow}), "SpinnerNeutral:1 - - -", "the saved grid has 1 rows"},
        DamagedCase{"LongRow", SavedGrid({SavedRow({SavedCell(2, 1), kEmptyCell, SavedCell(2, 2)}), kGoodRow}),
                    "SpinnerNeutral:1 - SpinnerNeutral:1 -", "saved row 0 has 3 cells"},
        DamagedCase{"UnknownFamily", SavedGrid({SavedRow({SavedCell(7, 1), SavedCell(4, 1)}), kGoodRow}),
                    "- FragNeutral:1 SpinnerNeutral:1 -", "cell 0;0 holds family 7 tier 1"},
        DamagedCase{"TierPastTheLast", SavedGrid({kGoodRow, SavedRow({kEmptyCell, SavedCell(2, 4)})}),
                    "SpinnerNeutral:1 - - -", "cell 1;1 holds family 2 tier 4"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

}  // namespace

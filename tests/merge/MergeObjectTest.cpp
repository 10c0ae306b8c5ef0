// Grid objects: a merge puts the next tier in the receiver's cell and empties the giver's; a
// last tier upgrades into its next family; a merge that cannot produce anything leaves both.
#include <gmock/gmock.h>

#include "merge/GridWorld.h"

using Zolva::MergeFamily;
using Zolva::MergeGrid;

namespace {

// Checks what a merge does to the objects and cells, once the rules have allowed it. The object
// whose MergeWith is called is the giver, and its argument is the receiver, whose cell gets the
// product. Cells change at once, while scaling and the destruction of the used objects need frames
// to pass, so the tests look at cells straight after the call and at the rest later.
class MergeObjectTest : public testing_support::GridWorld {};

TEST_F(MergeObjectTest, AMergeGivesTheNextTierInTheReceiversCell) {
    MergeGrid& grid = MakeGrid(3, 1);
    grid.Add(MergeFamily::SpinnerNeutral, 2, 0, 0);
    grid.Add(MergeFamily::SpinnerNeutral, 2, 2, 0);
    int receives = 0;
    // Added after both objects are in place, so only the product gets a receive listener. One
    // receive therefore means that the product was announced first and then told of the merge.
    grid.onAddObject.AddListener([&](MergeGrid&, Zolva::MergeGridObject* added) {
        if (auto* m = dynamic_cast<Zolva::MergeGridObjectMergeable*>(added))
            m->onMergeReceive.AddListener([&](auto&, auto&) { ++receives; });
    });
    // Refs, because both objects are destroyed later and must then read as null.
    engine::Ref<Zolva::MergeGridObject> giver = &At(grid, 0, 0);
    engine::Ref<Zolva::MergeGridObject> receiver = &At(grid, 2, 0);
    ASSERT_EQ(At(grid, 0, 0).CanMergeWith(At(grid, 2, 0)), Zolva::ResultCanMergeWith::Yes);
    At(grid, 0, 0).MergeWith(At(grid, 2, 0));
    EXPECT_EQ(Cell(grid, 0, 0), "-");
    EXPECT_EQ(Cell(grid, 2, 0), "SpinnerNeutral:3");
    EXPECT_EQ(receives, 1);
    engine::Transform& product = grid.GetSlot(2, 0, true)->gridObject()->transform();
    EXPECT_EQ(product.localScale(), glm::vec3(0.0f)) << "the product pops in from nothing";
    Frames(9);
    EXPECT_NEAR(product.localScale().x, 1.2f, 0.05f) << "then overshoots by 0.2";
    // By now 39 frames have passed and the scale has settled at its normal size.
    Frames(30);
    EXPECT_EQ(giver, nullptr);
    EXPECT_EQ(receiver, nullptr);
    EXPECT_NEAR(product.localScale().x, 1.0f, 1e-5f);
}

// FragNeutral ends at tier 1 here, so the product starts again at tier 0 of its next family,
// SpinnerNeutral.
TEST_F(MergeObjectTest, ALastTierUpgradesIntoItsNextFamily) {
    MergeGrid& grid = MakeGrid(2, 1);
    grid.Add(MergeFamily::FragNeutral, 1, 0, 0);
    grid.Add(MergeFamily::FragNeutral, 1, 1, 0);
    At(grid, 1, 0).MergeWith(At(grid, 0, 0));
    EXPECT_EQ(Cell(grid, 0, 0), "SpinnerNeutral:0");
    EXPECT_EQ(Cell(grid, 1, 0), "-");
}

TEST_F(MergeObjectTest, AMergeThatProducesNothingLeavesBothObjects) {
    MergeGrid& grid = MakeGrid(2, 1);
    grid.Add(MergeFamily::FragBow, 1, 0, 0);
    grid.Add(MergeFamily::FragBow, 1, 1, 0);
    // The rule says yes although no product can be made, so MergeWith has to find the product
    // before it uses up either object.
    ASSERT_EQ(At(grid, 1, 0).CanMergeWith(At(grid, 0, 0)), Zolva::ResultCanMergeWith::Yes);
    At(grid, 1, 0).MergeWith(At(grid, 0, 0));
    Frames(30);
    EXPECT_EQ(Cell(grid, 0, 0), "FragBow:1");
    EXPECT_EQ(Cell(grid, 1, 0), "FragBow:1");
    EXPECT_TRUE(engine.log.Contains("produces nothing; both stay in place"));
}

TEST_F(MergeObjectTest, HoverEnlargesOnlyAPossiblePartner) {
    MergeGrid& grid = MakeGrid(3, 1);
    grid.Add(MergeFamily::SpinnerNeutral, 1, 0, 0);
    grid.Add(MergeFamily::SpinnerNeutral, 1, 1, 0);
    grid.Add(MergeFamily::SpinnerNeutral, 2, 2, 0);
    Zolva::MergeGridObjectMergeable& held = At(grid, 0, 0);
    // Raises the hover events directly, with no cursor involved. The tier 1 partner grows to 1.35;
    // the tier 2 object must not be touched at all, hence the exact comparison.
    At(grid, 1, 0).onIsHoveredByGridObject.Invoke(held);
    At(grid, 2, 0).onIsHoveredByGridObject.Invoke(held);
    Frames(12);
    EXPECT_NEAR(At(grid, 1, 0).visualTransform().localScale().x, 1.35f, 1e-4f);
    EXPECT_EQ(At(grid, 2, 0).visualTransform().localScale(), glm::vec3(1.0f));
    At(grid, 1, 0).onStoppedBeingHovered.Invoke();
    Frames(15);
    EXPECT_NEAR(At(grid, 1, 0).visualTransform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(MergeObjectTest, DestroyingAnObjectEmptiesItsCell) {
    MergeGrid& grid = MakeGrid(1, 1);
    grid.Add(MergeFamily::SpinnerNeutral, 0, 0, 0);
    // Destroys the object behind the slot's back; the cell must notice and not keep a dead object.
    engine.scene.Destroy(At(grid, 0, 0).gameObject());
    Frames(1);
    EXPECT_TRUE(grid.IsSlotEmpty(0, 0));
}

}  // namespace

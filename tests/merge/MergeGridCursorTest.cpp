// The cursor over a 3 x 2 grid of 1.5 m cells seen from straight above: pick-up, tap, move to an empty cell,
// merge either way, no swap, return outside the grid or when the ray misses the plane, and the
// bounded follow of a long frame.
#include <gmock/gmock.h>

#include "engine/camerarig/Camera.h"
#include "engine/resources/JsonTemplate.h"
#include "merge/GridWorld.h"
#include "merge/MergeGridCursor.h"

using Zolva::MergeFamily;

namespace {

// Drives a real cursor with scripted touches and judges it by what the cells hold afterwards. The
// constructor builds the grid, a camera above it and the cursor, then hands the first two to the
// cursor. World points are turned into screen points by that same camera, so the touches stay
// right when a test moves it. The engine's input only supplies the position: the tests call the
// cursor's click, hold and release handlers themselves, each after a frame has taken in the new
// input.
class MergeGridCursorTest : public testing_support::GridWorld {
protected:
    MergeGridCursorTest() : grid(MakeGrid(3, 2, [](Zolva::MergeGrid& g) {
                                        g._cellSize = {1.5f, 1.5f};
                                        g._cellScale = glm::vec3(1.0f);
                                    })) {
        engine::GameObject& eye = Make("Eye");
        // Cell centres run from 0 to 3 in x and from 0 to 1.5 in z, so (1.5, 0.75) is the middle
        // of the grid and the 90 degree pitch looks straight down on it.
        eye.transform().SetPosition({1.5f, 20.0f, 0.75f});
        eye.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera = &eye.AddComponent<engine::Camera>();
        cursor = &Make("Cursor").AddComponent<Zolva::MergeGridCursor>();
        cursor->SetCamera(camera);
        cursor->SetMergeGrid(&grid);
    }

    glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    // Asks for the slot's position on each call, so a point must be computed after the camera has
    // been moved, not before.
    glm::vec2 CellPoint(int x, int y) const { return Screen(grid.GetSlot(x, y, true)->transform().position()); }
    void PointAt(glm::vec2 p) {
        engine.input.scripted.Move(p);
        Frames(1);
    }
    // Touch at `from`, drag through to `to`, lift there.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Press(from);
        // Four steps at 25, 50, 75 and 100 percent of the way, so the cursor passes over what lies
        // between and the last hold is exactly at `to`. The float divisor matters: i / 4 in
        // integers would stay at 0 until the last step.
        for (int i = 1; i <= 4; ++i) {
            PointAt(from + (to - from) * (i / 4.0f));
            cursor->OnHoldClick();
        }
        engine.input.scripted.Release();
        Frames(1);
        cursor->OnReleaseClick();
        // Gives the motion after the drop time to end, so the checks see resting positions.
        Frames(40);
    }
    void Press(glm::vec2 p) {
        engine.input.scripted.Press(p);
        Frames(1);
        cursor->OnClick();
    }
    std::string Row(int y) const { return Cell(grid, 0, y) + " " + Cell(grid, 1, y) + " " + Cell(grid, 2, y); }

    Zolva::MergeGrid& grid;
    engine::Camera* camera = nullptr;
    Zolva::MergeGridCursor* cursor = nullptr;
};

// The drags build on each other: each starts from the cells the previous one left, so their order
// matters.
TEST_F(MergeGridCursorTest, DropsMoveMergeOrReturn) {
    grid.Add(MergeFamily::SpinnerNeutral, 1, 0, 0);
    grid.Add(MergeFamily::SpinnerNeutral, 1, 2, 0);
    grid.Add(MergeFamily::SpinnerNeutral, 3, 1, 0);
    Drag(CellPoint(0, 0), CellPoint(0, 1));
    EXPECT_EQ(Row(0), "- SpinnerNeutral:3 SpinnerNeutral:1");
    EXPECT_EQ(Row(1), "SpinnerNeutral:1 - -") << "an empty cell takes the object";

    Drag(CellPoint(0, 1), CellPoint(1, 0));
    EXPECT_EQ(Row(0), "- SpinnerNeutral:3 SpinnerNeutral:1");
    EXPECT_EQ(Row(1), "SpinnerNeutral:1 - -") << "no swap with an object it cannot merge with";
    // The refused object must also be back at rest in its own cell, not merely still registered
    // there.
    EXPECT_EQ(grid.GetSlot(0, 1, true)->gridObject()->transform().localPosition(), glm::vec3(0.0f));

    // Tier 1 onto tier 1 of the same family gives tier 2.
    Drag(CellPoint(0, 1), CellPoint(2, 0));
    EXPECT_EQ(Row(0), "- SpinnerNeutral:3 SpinnerNeutral:2") << "the product takes the target's cell";
    EXPECT_EQ(Row(1), "- - -");
}

// The dragged object is at its last tier and upgrades only with a SpinnerNeutral of tier 0, which
// is the target here. The roles are therefore swapped: the upgrade is made as if the target had
// been dropped on the dragged object.
TEST_F(MergeGridCursorTest, ATargetThatCanTakeTheDraggedObjectMergesTheOtherWay) {
    Zolva::SO_MergeFamily& needy = Family(MergeFamily::FragStorm, 2);
    needy.hasNextFamily = true;
    needy.nextFamily = MergeFamily::SpinnerNeutral;
    needy._needSpecificObjectToUpgradeFamily = true;
    needy._specificObjectFamily = MergeFamily::SpinnerNeutral;
    needy._specificObjectTier = 0;
    // Runs the load step after the record is complete, as the merge rules fixture does.
    data.OnLoaded();
    grid.Add(MergeFamily::FragStorm, 1, 0, 0);
    grid.Add(MergeFamily::SpinnerNeutral, 0, 2, 1);
    Drag(CellPoint(0, 0), CellPoint(2, 1));
    EXPECT_EQ(Row(0), "SpinnerNeutral:0 - -") << "the product is in the dragged object's cell";
    EXPECT_EQ(Row(1), "- - -");
}

TEST_F(MergeGridCursorTest, ATapReachesTheObjectAndMovesNothing) {
    grid.Add(MergeFamily::SpinnerNeutral, 1, 0, 0);
    // Same family and tier as its neighbour, so a drop wrongly taken as a move would merge them
    // and show up as a tier 2.
    grid.Add(MergeFamily::SpinnerNeutral, 1, 1, 0);
    int taps = 0;
    grid.GetSlot(0, 0, true)->gridObject()->onReleaseClick.AddListener([&] { ++taps; });
    // Within the dead zone (1 unit) of the touch, even when lifted over the neighbour's half.
    Drag(CellPoint(0, 0), Screen({0.9f, 0.0f, 0.0f}));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(Row(0), "SpinnerNeutral:1 SpinnerNeutral:1 -");
}

TEST_F(MergeGridCursorTest, OutsideTheGridOrOffThePlaneTheObjectReturns) {
    grid.Add(MergeFamily::SpinnerNeutral, 1, 0, 0);
    // 8 / 1.5 is about 5.3, well past the last column, 2.
    Drag(CellPoint(0, 0), Screen({8.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Row(0), "SpinnerNeutral:1 - -");

    // Tilted so that the top of the screen looks above the horizon: that ray misses the plane,
    // which is outside the grid, not the cell at the origin.
    grid.Add(MergeFamily::SpinnerNeutral, 1, 2, 1);
    camera->transform().SetPosition({1.5f, 2.0f, -6.0f});
    camera->transform().SetEulerAngles({10.0f, 0.0f, 0.0f});
    // Two units below the top edge, in the middle of the width.
    const glm::vec2 sky{camera->ScreenSize().x * 0.5f, camera->ScreenSize().y - 2.0f};
    // Pressed with no object under it, to ask only where the cursor believes it is. The release
    // below ends this touch before the drag starts a new one.
    Press(sky);
    EXPECT_TRUE(cursor->IsCursorOutOfGrid());
    engine.input.scripted.Release();
    Frames(1);
    cursor->OnReleaseClick();
    Drag(CellPoint(2, 1), sky);
    EXPECT_EQ(Row(0), "SpinnerNeutral:1 - -");
    EXPECT_EQ(Row(1), "- - SpinnerNeutral:1");
}

TEST_F(MergeGridCursorTest, ATouchOnAnInterfacePanelNeverPicksUpTheObjectBelow) {
    grid.Add(MergeFamily::SpinnerNeutral, 1, 0, 0);
    // A panel authored as content, over the whole screen, as an open window is.
    engine::JsonTemplate panel(engine.resources, "UI/Panel", nlohmann::json::parse(R"({"name": "Canvas",
        "components": [{"type": "Canvas"}], "children": [{"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image"}]}]})"));
    engine::GameObject* canvas = engine.BuildContentTemplate(panel, engine.scene, nullptr);
    ASSERT_NE(canvas, nullptr);
    Frames(1);
    Drag(CellPoint(0, 0), CellPoint(1, 0));
    EXPECT_EQ(Row(0), "SpinnerNeutral:1 - -");

    // The counter-check: without it the first half would also pass if the drag were broken for
    // another reason.
    canvas->SetActive(false);
    Frames(1);
    Drag(CellPoint(0, 0), CellPoint(1, 0));
    EXPECT_EQ(Row(0), "- SpinnerNeutral:1 -") << "with the panel closed the same drag moves it";
}

TEST_F(MergeGridCursorTest, ALongFrameLandsTheObjectOnTheFingerWithoutOvershoot) {
    grid.Add(MergeFamily::SpinnerNeutral, 1, 0, 0);
    Press(CellPoint(0, 0));
    PointAt(CellPoint(2, 1));
    // Set after the last frame and directly before the hold call, so this one step sees the long
    // frame.
    engine.time.deltaTime = 0.3f;  // 60 x 0.9 x 0.3 = 16: unbounded, the object would fly 15 times past
    cursor->OnHoldClick();
    // A held object is carried at an offset from the point under the finger, so the goal is the
    // cell centre plus that offset.
    const glm::vec3 goal = grid.GetSlot(2, 1, true)->transform().position() + cursor->offsetPosHoldedObject;
    const glm::vec3 at = cursor->currentHoldedObject()->transform().position();
    EXPECT_NEAR(glm::distance(at, goal), 0.0f, 0.05f);
}

// Points are divided by the cell size and rounded, with ties going to the even cell: 0.75 / 1.5 =
// 0.5 gives 0, and 2.25 / 1.5 = 1.5 gives 2. The last point is no tie: 2.1 / 1.5 = 1.4 gives
// column 1, and z 0.9 / 1.5 = 0.6 gives row 1.
TEST_F(MergeGridCursorTest, HalfwayBetweenTwoCellsIsTheEvenOne) {
    EXPECT_EQ(Zolva::MergeGridCursor::_PointToCellPos(grid, {0.75f, 0.0f, 0.0f}), glm::ivec2(0, 0));
    EXPECT_EQ(Zolva::MergeGridCursor::_PointToCellPos(grid, {2.25f, 0.0f, 0.0f}), glm::ivec2(2, 0));
    EXPECT_EQ(Zolva::MergeGridCursor::_PointToCellPos(grid, {2.1f, 0.0f, 0.9f}), glm::ivec2(1, 1));
}

}  // namespace

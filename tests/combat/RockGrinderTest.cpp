// The rock grinder beside the real garage grid: it reacts once to a grindable object held near
// its mouth off the grid and lets go of it when the object moves away or back over the grid; a
// release there swallows the object (jump, shake, sink, smoke) and gives nothing back; other
// objects are never ground. Drop tables and rainbow items are data with their draws.
#include <memory>

#include <gmock/gmock.h>

#include "combat/Cam.h"
#include "combat/Grindeable.h"
#include "combat/RainbowItem.h"
#include "combat/RockGrinder.h"
#include "engine/camerarig/Camera.h"
#include "merge/ChestFixture.h"
#include "support/DrawingRenderer.h"

using Zolva::GrindDrop;
using Zolva::MergeFamily;

namespace {

// Plays the garage through scripted touches: press a grid cell, move the held object to a set
// distance from the grinder's mouth, then lift or move on. The grinder's own state, the grid cells
// and the scene show whether it noticed, swallowed or ignored the object. SetUp loads the scene
// and reads the mouth's position, which the aiming helpers depend on. The last two tests call the
// drop code directly with chosen draws, so no chance is involved.
class RockGrinderTest : public testing_support::ChestFixture {
protected:
    void SetUp() override {
        engine.renderer = std::make_unique<testing_support::DrawingRenderer>();  // the wheels turn
        Load();
        Seconds(1.0f);
        grinder = engine.scene.Find("RockGrinder")->GetComponent<Zolva::RockGrinder>();
        ASSERT_NE(grinder, nullptr);
        mouth = grinder->_detectionOrigin->position();
    }
    // A point of the grid plane whose held object (1 m above it) is `distance` from the mouth,
    // off the grid beyond the grinder.
    glm::vec3 OffGridAt(float distance) const {
        // The held object floats 1 m above the grid plane, so `dy` is its height over the mouth
        // and the rest of the distance is laid out along z by Pythagoras. With a mouth at height
        // 0.4, for example, `dy` is 0.6 and a distance of 1 gives 0.8 along z. The distance must
        // not be smaller than `dy`, or the root is taken of a negative number.
        const float dy = 1.0f - mouth.y;
        return {mouth.x, 0.0f, mouth.z + std::sqrt(distance * distance - dy * dy)};
    }
    glm::vec2 Screen(const glm::vec3& world) const {
        return glm::vec2(Zolva::ZolvaBehaviour::CAM->zolvaCamera->WorldToScreenPoint(world));
    }
    void Press(glm::ivec2 cell) {
        engine.input.scripted.Press(ScreenOf(cell));
        Frames(2);
    }
    // The finger moves there in a few steps and the held object settles under it.
    void MoveTo(glm::vec2 to) {
        const glm::vec2 from = engine.input.mousePosition();
        for (int i = 1; i <= 6; ++i) {
            // Six equal steps make the pointer travel as a drag does instead of jumping to the
            // target.
            engine.input.scripted.Move(from + (to - from) * (i / 6.0f));
            Frames(1);
        }
        Frames(20);
    }
    void Lift() {
        engine.input.scripted.Release();
        Frames(2);
    }
    // Relative to the resting scale, so 1 means at rest whatever size the model has.
    float VisualScale() const { return grinder->_visual->localScale().x / grinder->_baseScale.x; }

    Zolva::RockGrinder* grinder = nullptr;
    glm::vec3 mouth{0.0f};
};

TEST_F(RockGrinderTest, AGrindableObjectHeldNearTheMouthOffTheGridWakesItOnce) {
    ASSERT_EQ(Cell(2, 2), "SpinnerNeutral:0");
    Press({2, 2});
    // The distances used here bracket the reach of the mouth: 2.4 and 2.45 are inside it, 2.6 is
    // outside.
    MoveTo(Screen(OffGridAt(2.4f)));
    EXPECT_TRUE(grinder->hasDetected());
    EXPECT_NEAR(VisualScale(), 1.1f, 1e-3f) << "1.15, 1.075, then rests at 1.1";
    EXPECT_NEAR(grinder->_grindSpeed, grinder->_grindSpeed_High, 1e-3f);
    MoveTo(Screen(OffGridAt(2.45f)));
    EXPECT_NEAR(VisualScale(), 1.1f, 1e-3f) << "no second bounce while it stays";

    MoveTo(Screen(OffGridAt(2.6f)));
    EXPECT_FALSE(grinder->hasDetected());
    // Scale and wheel speed take a while to return to rest, while the detection flag drops at
    // once.
    Seconds(0.8f);
    EXPECT_NEAR(VisualScale(), 1.0f, 1e-3f);
    EXPECT_NEAR(grinder->_grindSpeed, grinder->_grindSpeed_Normal, 1e-3f);

    MoveTo(Screen(OffGridAt(2.0f)));
    EXPECT_TRUE(grinder->hasDetected());
    // Detection has to be on before this move, or the check below would prove nothing.
    MoveTo(ScreenOf({4, 4}));
    EXPECT_FALSE(grinder->hasDetected()) << "back over the grid";
    Lift();
    Seconds(1.0f);
    EXPECT_EQ(grinder->groundCount(), 0);
    EXPECT_EQ(Cell(4, 4), "SpinnerNeutral:0") << "a drop on the grid moves it as usual";
}

TEST_F(RockGrinderTest, AReleaseAtTheMouthSwallowsTheObjectAndGivesNothingBack) {
    grid().Add(MergeFamily::SpinnerNeutral, 3, 0, 4);
    Frames(1);
    // Counted with the new object already on the grid, so swallowing it without giving anything
    // back leaves one less.
    const size_t before = Objects().size();
    Press({0, 4});
    MoveTo(Screen(OffGridAt(1.5f)));
    ASSERT_TRUE(grinder->hasDetected());
    // The reference turns null when the object is destroyed, which lets the test follow it through
    // the grinding without holding a dangling pointer.
    engine::Ref<Zolva::MergeGridObject> held(grid().GetSlot(0, 4, true)->gridObject());
    Lift();
    EXPECT_EQ(Cell(0, 4), "-") << "taken off the grid at once";
    ASSERT_NE(held, nullptr);
    // With the 2 frames run by Lift this is about 0.18 s after the release, close to the top of
    // the 0.35 s jump.
    Seconds(0.15f);
    EXPECT_FALSE(grinder->isGrinding());
    EXPECT_GT(held->transform().position().y, mouth.y + 0.5f) << "the jump arcs over the mouth";
    // About 0.43 s after the release, so the jump is over and the sink has begun.
    Seconds(0.25f);
    EXPECT_TRUE(grinder->isGrinding()) << "the jump took 0.35 s";
    const float turn = grinder->grinder1->localEulerAngles().z;
    Frames(6);
    // The remainder folds the difference into -180 to 180, so a wheel passing 360 does not upset
    // it. Six frames are 0.1 s, and 500 degrees a second give 50.
    EXPECT_NEAR(std::remainder(grinder->grinder1->localEulerAngles().z - turn, 360.0f), 50.0f, 0.1f)
        << "500 degrees per second while grinding";
    const glm::vec3 at = held->transform().position();
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(mouth.x, mouth.z)), 0.01f) << "in the mouth";
    EXPECT_LT(at.y, mouth.y + 0.5f) << "sinking";
    // This brings the time since the release to about 0.88 s, just past the 0.85 s that jump and
    // sink take together.
    Seconds(0.35f);  // the sink takes 0.5 s after the jump
    EXPECT_EQ(held, nullptr);
    EXPECT_FALSE(grinder->isGrinding());
    EXPECT_EQ(grinder->groundCount(), 1);
    engine::GameObject* puff = engine.scene.Find("GrinderSmoke");
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->transform().parent(), nullptr) << "under the scene root, at the mouth";
    EXPECT_LT(glm::distance(puff->transform().position(), mouth), 1e-4f);
    EXPECT_EQ(Objects().size(), before - 1) << "nothing comes back";
}

TEST_F(RockGrinderTest, AnObjectWithoutADropTableIsNeverGround) {
    grid().Add(MergeFamily::MergeLevelUp, 0, 0, 4);
    Frames(1);
    Press({0, 4});
    MoveTo(Screen(OffGridAt(1.0f)));
    EXPECT_FALSE(grinder->hasDetected());
    Lift();
    Seconds(1.0f);
    EXPECT_EQ(Cell(0, 4), "MergeLevelUp:0") << "it springs back to its cell";
}

TEST_F(RockGrinderTest, TheWheelsTurnOppositeWaysAtTheIdleSpeedWhenFramesAreDrawn) {
    const float a0 = grinder->grinder0->localEulerAngles().z, a1 = grinder->grinder1->localEulerAngles().z;
    Seconds(0.5f);
    // 25 degrees in half a second is an idle speed of 50 degrees a second, a tenth of the grinding
    // speed.
    EXPECT_NEAR(std::remainder(grinder->grinder0->localEulerAngles().z - a0, 360.0f), -25.0f, 0.1f);
    EXPECT_NEAR(std::remainder(grinder->grinder1->localEulerAngles().z - a1, 360.0f), 25.0f, 0.1f);
    // Swapping the renderer in the middle of the test shows that the wheels look at it while
    // running, not just at load.
    engine.renderer = std::make_unique<engine::NullRenderer>(engine.log);
    const glm::quat still = grinder->grinder0->localRotation();
    Seconds(0.5f);
    EXPECT_EQ(grinder->grinder0->localRotation(), still) << "a run that draws no frames leaves them standing";
}

TEST_F(RockGrinderTest, ComputeDropKeepsTheEntriesThatWinTheirRoll) {
    auto& grindeable = Make("Rock").AddComponent<Zolva::Grindeable>();
    const GrindDrop always{MergeFamily::FragNeutral, 1, 1.0f}, never{MergeFamily::FragBow, 0, 0.0f},
        none{MergeFamily::None, 0, 1.0f};
    grindeable._listGrindDrops = {always, none, never};
    struct Case {
        float draw;
        std::vector<GrindDrop> kept;
    };
    // An entry is kept when the draw is not above its chance, both ends included: a draw of 0
    // keeps even the entry with chance 0, and a draw of 1 still keeps the one with chance 1. The
    // entry without a family is dropped and logged for every draw, although its chance is 1.
    const Case cases[] = {{0.0f, {always, never}}, {0.5f, {always}}, {1.0f, {always}}};
    for (const Case& c : cases) {
        engine.log.ClearCapture();
        EXPECT_EQ(grindeable.ComputeDrop([&c] { return c.draw; }), c.kept) << "draw " << c.draw;
        EXPECT_TRUE(engine.log.Contains("Grindeable : Rock has a drop family set as NONE"));
    }
    // With a single entry of chance 0, a draw of 0.3 loses, which leads to the empty result and
    // its log line.
    grindeable._listGrindDrops = {never};
    engine.log.ClearCapture();
    EXPECT_TRUE(grindeable.ComputeDrop([] { return 0.3f; }).empty());
    EXPECT_TRUE(engine.log.Contains("No Items dropped by Rock. Is it normal ?"));
}

TEST_F(RockGrinderTest, RainbowItemsPickByWeightAndKnowTheirGridObject) {
    grid().Add(MergeFamily::MergeLevelUp, 0, 0, 4);
    Zolva::MergeGridObject* crystal = grid().GetSlot(0, 4, true)->gridObject();
    auto* rainbow = crystal->GetComponentInChildren<Zolva::RainbowItem>();
    ASSERT_NE(rainbow, nullptr);
    EXPECT_EQ(rainbow->_parentGridObject, crystal);
    ASSERT_EQ(rainbow->_listPossibleDrops.size(), 3u);  // weights 5, 3, 2
    // The weights add up to 10, so the picks change at 0.5 and 0.8: a draw of 0.49 reaches 4.9 and
    // stays in the first 5, while 0.5 falls to the second entry. A draw of exactly 1 still gives
    // the last entry instead of running off the list.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 1}, {0.79f, 1}, {0.8f, 2}, {1.0f, 2}};
    for (const auto& [draw, index] : cases)
        EXPECT_EQ(rainbow->PickDrop(draw), &rainbow->_listPossibleDrops[index]) << "draw " << draw;
    // With no weight left there is nothing to pick, and the result is null.
    for (Zolva::RainbowDrop& drop : rainbow->_listPossibleDrops) drop.weight = 0;
    EXPECT_EQ(rainbow->PickDrop(0.5f), nullptr);
}

}  // namespace

// Turrets in the turret yard scene, dragged by scripted touches through the yard's binding: a pair
// of the same type and level becomes the next level on the receiving slot; other pairs and the
// highest level never merge (the hovered one shakes); the cursor's refusals; slots that are
// taken; and the reusable scale bounce.
#include <gmock/gmock.h>

#include <filesystem>

#include "app/SceneLoader.h"
#include "combat/Cam.h"
#include "engine/camerarig/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "framework/GameTypes.h"
#include "merge/BaseTurret.h"
#include "merge/MergeCursor.h"
#include "merge/ScaleBounce.h"
#include "merge/TurretSlot.h"
#include "support/GameSlots.h"
#include "support/SceneFixture.h"

using Zolva::BaseTurret;
using Zolva::TurretSlot;
using Zolva::TurretType;

namespace {

// Loads the TurretYard scene from the content folder and plays it with scripted touches, so the
// tests go through the scene's own slots, cursor and camera. DragOver leaves the finger down over
// the target; Lift, or a bare Release, ends the touch and settles the outcome. Results are read
// back through Slot, TurretOn and Describe, and the tests count on which turret the scene starts
// with on which slot.
class TurretTest : public testing_support::SceneFixture {
protected:
    // Runs before SetUp, so the content root and the game types are in place by the time the scene
    // is loaded.
    TurretTest() {
        testing_support::ClearGameSlots();
        engine.resources.SetContentRoot(std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content");
        Zolva::RegisterGameTypes(engine);
    }
    ~TurretTest() override { testing_support::ClearGameSlots(); }
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test goes on with a null
        // cursor.
        ASSERT_NE(app::LoadScene(engine, "TurretYard"), nullptr);
        Frames(40);  // the starting turrets have bounced in
        cursor = engine.scene.Find("Cursor")->GetComponent<Zolva::MergeCursor>();
    }

    // Finds the slot by its object path. Neither lookup is checked for null, so i has to be the
    // number of a slot that the scene has.
    TurretSlot& Slot(int i) const {
        return *engine.scene.Find("TurretYard/Slots/Slot" + std::to_string(i))->GetComponent<TurretSlot>();
    }
    BaseTurret* TurretOn(int i) const { return Slot(i).Turret(); }
    // Projects a point one unit above the slot's origin through the game's camera, so touches
    // follow the scene's layout instead of fixed pixels.
    glm::vec2 ScreenOf(int slot) const {
        const glm::vec3 at = Slot(slot).transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
        return glm::vec2(Zolva::ZolvaBehaviour::CAM->zolvaCamera->WorldToScreenPoint(at));
    }
    // Press on one slot's turret and drag it over another; `watch` runs every frame on the way.
    void DragOver(int from, int to, const std::function<void()>& watch = {}) {
        // Both ends are computed before the press, so the path stays fixed whatever moves during
        // the drag.
        const glm::vec2 a = ScreenOf(from), b = ScreenOf(to);
        engine.input.scripted.Press(a);
        Frames(1);
        // One step a frame: i = 10 is halfway and i = 20 is the target itself.
        for (int i = 1; i <= 20; ++i) {
            engine.input.scripted.Move(a + (b - a) * (i / 20.0f));
            Frames(1);
            if (watch) watch();
        }
        // The finger rests on the target so that the reaction to the hover can play out. It is
        // still down on return, and the caller has to end the touch.
        Frames(15);
    }
    // The 40 frames let a merge or a return to the slot finish before the test looks.
    void Lift() {
        engine.input.scripted.Release();
        Frames(40);
    }
    // Puts type, level and presence into one comparable text: "Rocket:1", or "-" when there is no
    // turret.
    static std::string Describe(const BaseTurret* t) {
        return t ? std::string(Zolva::ToString(t->TurretType)) + ":" + std::to_string(t->TurretUpgradeLevel) : "-";
    }

    Zolva::MergeCursor* cursor = nullptr;
};

TEST_F(TurretTest, TwoRocketsOfOneLevelBecomeTheNextLevelOnTheReceivingSlot) {
    ASSERT_EQ(Describe(TurretOn(2)), "Rocket:1");
    ASSERT_EQ(Describe(TurretOn(3)), "Rocket:1");
    std::vector<std::string> merged;
    // The listener sits on the turret that is about to be replaced, and takes its description at
    // once as text, so nothing has to outlive that turret.
    TurretOn(3)->OnMerge.AddListener([&merged](BaseTurret& replaced) { merged.push_back(Describe(&replaced)); });
    DragOver(2, 3);
    EXPECT_TRUE(cursor->IsDraggingTurret());
    EXPECT_NEAR(TurretOn(3)->transform().localScale().x, 1.5f, 1e-3f) << "the receiver grows under a match";
    engine.input.scripted.Release();
    Frames(14);  // one shrinks away (0.1 s), then the other (0.1 s); the new one starts its bounce
    ASSERT_EQ(Describe(TurretOn(3)), "Rocket:2");
    // A scale below 1 shows that the new turret was caught in the middle of its bounce.
    EXPECT_LT(TurretOn(3)->transform().localScale().x, 1.0f);
    EXPECT_THAT(merged, testing::ElementsAre("Rocket:1"));
    // The bounce has to end before the scale can be compared with BaseScale.
    Frames(30);
    EXPECT_FALSE(Slot(2).IsOccupied());
    EXPECT_EQ(TurretOn(2), nullptr);
    EXPECT_EQ(Slot(2)._meshRenderer->material().color(), glm::vec4(1.0f)) << "a free slot turns white";
    EXPECT_EQ(Slot(3)._meshRenderer->material().color(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_NEAR(TurretOn(3)->transform().localScale().x, TurretOn(3)->BaseScale().x, 1e-4f);
    EXPECT_FALSE(cursor->IsDraggingTurret());
}

TEST_F(TurretTest, OtherTypesOtherLevelsAndTheHighestLevelNeverMerge) {
    // Slot 7 is filled here to give the last case its pair: a second level 2 laser beside the one
    // on slot 6.
    Slot(7).SetTurret(engine.resources.Load<engine::Template>("Turrets/TurretLaser_L2"));
    Frames(40);
    struct Case {
        int from, to;
        const char* why;
    };
    const Case cases[] = {{0, 2, "Normal onto Rocket"}, {5, 6, "Laser level 0 onto level 2"}, {6, 7, "two at the top level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string from = Describe(TurretOn(c.from)), to = Describe(TurretOn(c.to));
        bool shook = false;
        // Stays valid after the lift because a refused pair leaves the hovered turret in place.
        engine::Transform& hovered = TurretOn(c.to)->transform();
        // Latched on every step of the drag, since a shake ends at the origin again and a single
        // look afterwards would miss it.
        DragOver(c.from, c.to, [&] { shook = shook || hovered.localPosition() != glm::vec3(0.0f); });
        // The first two pairs must shake. The pair from slot 6, equal in type but at the top
        // level, must stay still.
        EXPECT_EQ(shook, c.from != 6) << "a pair that cannot merge shakes the hovered one";
        Lift();
        EXPECT_EQ(Describe(TurretOn(c.from)), from);
        EXPECT_EQ(Describe(TurretOn(c.to)), to);
        EXPECT_EQ(TurretOn(c.from)->transform().localPosition(), glm::vec3(0.0f)) << "back on its slot";
        EXPECT_EQ(hovered.localPosition(), glm::vec3(0.0f));
    }
}

TEST_F(TurretTest, TheCursorRefusesASecondTurretAndTwoHoveredAtTheRelease) {
    DragOver(0, 1);
    BaseTurret* dragged = cursor->CurrentDraggedTurret();
    ASSERT_EQ(dragged, TurretOn(0));
    cursor->TryStartMergeDragMode();  // the finger is over turret 1
    EXPECT_TRUE(engine.log.Contains("Cant set only one turret in DragMode. _currentDraggedTurret isn't null"));
    EXPECT_EQ(cursor->CurrentDraggedTurret(), dragged);

    // The list is filled by hand to get two hovered turrets at once, and ReleaseTurret is called
    // directly while the scripted finger is still down. Lift ends the real touch afterwards.
    cursor->_listTurretHovered = {TurretOn(1), TurretOn(4)};
    cursor->ReleaseTurret();
    EXPECT_TRUE(engine.log.Contains("Well, you have to handle when there is 2 possible merge"));
    Lift();
    EXPECT_EQ(Describe(TurretOn(0)), "Normal:0");
    // Turrets 0 and 1 are both Normal:0, a matching pair, so the unchanged level shows that the
    // double hover blocked the merge.
    EXPECT_EQ(Describe(TurretOn(1)), "Normal:0");
    EXPECT_EQ(TurretOn(0)->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(cursor->IsHoveringTurret());
}

TEST_F(TurretTest, ATemplateOnATakenSlotChangesNothing) {
    BaseTurret* before = TurretOn(0);
    Slot(0).SetTurret(engine.resources.Load<engine::Template>("Turrets/TurretRocket_L0"));
    Frames(1);
    // Compares pointers, so a new turret that merely looks the same would fail too.
    EXPECT_EQ(TurretOn(0), before);
    EXPECT_EQ(Slot(0).transform().childCount(), 2) << "the pad and its one turret";
}

TEST_F(TurretTest, TheScaleBounceGoesDownUpAndHomeAndCanLoop) {
    engine::GameObject& ball = engine.scene.CreateObject("Ball");
    auto& bounce = ball.AddComponent<Zolva::ScaleBounce>();
    bounce.DoScaleBounce();
    std::vector<float> samples;
    // Samples every fourth frame, at the end of each leg: down to 0.85, up to 1.15, home to 1.
    for (int i = 0; i < 3; ++i) {
        Frames(4);
        samples.push_back(ball.transform().localScale().x);
    }
    EXPECT_NEAR(samples[0], 0.85f, 1e-4f);
    EXPECT_NEAR(samples[1], 1.15f, 1e-4f);
    EXPECT_NEAR(samples[2], 1.0f, 1e-4f);

    engine::GameObject& orb = *engine.scene.Find("TurretYard/Slots/Slot4/TurretTesla_L0/Head/Orb");
    // Taken from the stored base scale, because the orb may be in mid-bounce when the test reaches
    // it.
    const float rest = orb.GetComponent<Zolva::ScaleBounce>()->_baseScale.x;
    float low = rest;
    // Nothing here starts the orb's bounce, and SetUp has already run 40 frames, so a dip now
    // comes from a bounce that repeats by itself.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        low = std::min(low, orb.transform().localScale().x);
    }
    EXPECT_LT(low, rest - 0.1f) << "the orb keeps bouncing";
}

}  // namespace

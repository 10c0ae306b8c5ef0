// Cam: one live virtual camera per activity mode by priority, the registry slot, the combat
// target group that follows the spawned enemies, and the shake's gain over game time.
#include <gmock/gmock.h>

#include "combat/CameraFixture.h"
#include "combat/Combat.h"
#include "combat/FaceCamera.h"
#include "combat/FollowWorldTargetOnScreen.h"
#include "spinner/Spinner.h"
#include "support/DrawingRenderer.h"

namespace camera_test {
namespace {

using Zolva::GameMode;

// Drives the camera code on the hand-built rig of CameraFixture, where activating the root has
// already run the components' start-up. Tests change a mode, fire an event or start a shake, step
// frames where the effect depends on them, and read back priorities, group members, noise gain or
// transforms. The distinct scene priorities tell a camera that was left alone from one that was
// rewritten.
class CameraSelectionTest : public CameraFixture {};

TEST_F(CameraSelectionTest, RegistersItselfWithItsShake) {
    EXPECT_EQ(Zolva::ZolvaBehaviour::CAM.Get(), cam);
    EXPECT_EQ(cam->shake.Get(), shake);
}

TEST_F(CameraSelectionTest, EachModeMakesItsOwnCameraLive) {
    struct Case {
        GameMode mode;
        int merge, combat, custom;
    };
    // The chosen camera gets 10 and the other two mode cameras 1, so it also beats the untouched
    // close-ups, whose highest priority is 8. Combat comes back in the last row to show that a
    // camera lowered by earlier switches is raised again.
    const Case cases[] = {
        {GameMode::Combat, 1, 10, 1},
        {GameMode::Merge, 10, 1, 1},
        {GameMode::Custom, 1, 1, 10},
        {GameMode::Combat, 1, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Zolva::ToString(c.mode));
        cam->SetCam(c.mode);
        EXPECT_EQ(cam->virtualCam_Merge->priority, c.merge);
        EXPECT_EQ(cam->virtualCam_Combat->priority, c.combat);
        EXPECT_EQ(cam->virtualCam_Custom->priority, c.custom);
        // The target-group view and the close-ups keep their scene priorities.
        EXPECT_EQ(cam->virtualCam_Combat_TargetGroup->priority, 4);
        EXPECT_EQ(cam->virtualCam_Custom_Core->priority, 6);
        EXPECT_EQ(cam->virtualCam_Custom_Body->priority, 7);
        EXPECT_EQ(cam->virtualCam_Custom_Tip->priority, 8);
        EXPECT_EQ(Live(), cam->GetCam(c.mode));
    }
    EXPECT_FALSE(engine.log.Contains("Cant find cam"));
}

TEST_F(CameraSelectionTest, AMissingModeCameraIsReportedOnEverySwitch) {
    cam->virtualCam_Custom = nullptr;
    cam->SetCam(GameMode::Merge);
    cam->SetCam(GameMode::Combat);
    // Neither switch asked for Custom, yet both report it: SetCam goes through the cameras of the
    // other modes as well, and a missing one does not stop the requested one from being raised.
    EXPECT_EQ(engine.log.Count("Cant find cam of type Custom"), 2);
    EXPECT_EQ(cam->virtualCam_Combat->priority, 10);
    EXPECT_EQ(cam->GetCam(static_cast<GameMode>(7)), nullptr);
}

TEST_F(CameraSelectionTest, TheCombatGroupFramesEachEnemyUntilItIsDown) {
    auto& combat = Dormant<Zolva::Combat>("Combat");
    auto& first = Dormant<Zolva::Spinner>("Enemy0");
    auto& second = Dormant<Zolva::Spinner>("Enemy1");
    cam->_SetupCombatGroup(combat);
    // The events are invoked by hand because the dormant controller and spinners run no hooks of
    // their own.
    combat.onSpawnEnemy.Invoke(first);
    combat.onSpawnEnemy.Invoke(second);
    engine::TargetGroup& group = *cam->targetGroupCombat;
    ASSERT_EQ(group.members.size(), 2u);
    EXPECT_FLOAT_EQ(group.members[0].weight, 10.0f);
    EXPECT_FLOAT_EQ(group.members[0].radius, 4.0f);
    first.onDeath.Invoke(first);
    EXPECT_EQ(group.FindMember(first.transform()), -1);
    // Removing the first member closes the gap, so the second moves from index 1 to 0. An index
    // into the group must not be kept across a removal.
    EXPECT_EQ(group.FindMember(second.transform()), 0);
    second.onDestroy.Invoke(second);
    EXPECT_TRUE(group.members.empty());
}

TEST_F(CameraSelectionTest, AShakeRunsForItsDurationOfGameTime) {
    float& gain = cam->virtualCam_Combat->noise.amplitudeGain;
    Frames(1);
    EXPECT_FLOAT_EQ(gain, 0.0f) << "no shake: the noise is still";
    // 0.2 s is 12 frames of 1/60 s.
    shake->ApplyShake(3.0f, 0.2f);
    Frames(6);
    EXPECT_FLOAT_EQ(gain, 3.0f);
    shake->ApplyShake(3.0f, 0.2f);  // restarts the time: runs to 0.2 s after this call
    // 6 + 11 = 17 frames since the first call is past its 12, so the gain still holds only because
    // the second call restarted the time.
    Frames(11);
    EXPECT_FLOAT_EQ(gain, 3.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(gain, 0.0f);

    engine.time.timeScale = 0.5f;
    shake->ApplyShake(2.0f, 0.2f);
    // At half speed 0.2 s of game time takes 24 frames. The checks at 23 and 25 stay one frame
    // clear of the end on either side.
    Frames(23);
    EXPECT_FLOAT_EQ(gain, 2.0f) << "game time: twice as many frames at half speed";
    Frames(2);
    EXPECT_FLOAT_EQ(gain, 0.0f);
}

TEST_F(CameraSelectionTest, AMarkerSitsOverItsTargetPlusAnOffsetInScreenSizes) {
    engine::Transform& target = Make("Best").transform();
    target.SetPosition({1.0f, 0.5f, 6.0f});
    engine::GameObject& canvasObject = Make("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;  // its scale is the test's
    engine::GameObject& marker = Make("Marker");
    auto& rect = marker.AddComponent<engine::RectTransform>();
    auto& follow = marker.AddComponent<Zolva::FollowWorldTargetOnScreen>();
    follow.SetCanvasParent(&canvas);
    follow.target = &target;
    follow.offsetNormalized = {0.0f, 0.1f};
    // At scale 2 the projected position is halved, while the offset stays 0.1 * 2688 = 268.8 at
    // both scales.
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        canvasObject.transform().SetLocalScale(glm::vec3(scale));
        Frames(1);
        // Projected after the frame, so that the test uses the camera pose the rig left behind in
        // that frame.
        glm::vec3 s = cam->zolvaCamera->WorldToScreenPoint(target.position());
        // The offset is not divided by the canvas scale.
        EXPECT_NEAR(rect.anchoredPosition().x, s.x / scale, 1e-3f);
        EXPECT_NEAR(rect.anchoredPosition().y, s.y / scale + 0.1f * 2688.0f, 1e-2f);
    }
}

// Only seen: a run that draws no frames leaves the sign heading as it was built (+z).
TEST_F(CameraSelectionTest, FacingTurnsTowardsOrAwayFromTheCameraInFramesThatAreDrawn) {
    struct Case {
        bool drawn, inverted;
        glm::vec3 forward;
    };
    const Case cases[] = {
        {true, false, {0, 0, -1}},
        {true, true, {0, 0, 1}},
        {false, false, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drawn " << c.drawn << ", inverted " << c.inverted);
        if (c.drawn)
            engine.renderer = std::make_unique<testing_support::DrawingRenderer>();
        else
            engine.renderer = std::make_unique<engine::NullRenderer>(engine.log);
        cam->zolvaCamera->transform().SetPosition({0.0f, 0.0f, -10.0f});  // the rig moves it each frame
        engine::GameObject& sign = Make("Sign");
        sign.transform().SetPosition({0.0f, 0.0f, 5.0f});
        // The sign at z 5 looks at a camera at z -10 along -z; inverted, it looks along +z.
        sign.AddComponent<Zolva::FaceCamera>().inverted = c.inverted;
        Frames(1);
        EXPECT_LT(glm::length(sign.transform().forward() - c.forward), 1e-4f);
    }
}

}  // namespace
}  // namespace camera_test

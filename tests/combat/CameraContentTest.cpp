// The authored camera rig: every reference resolves, Cam registers, and each mode's camera
// becomes the one the rendering camera shows.
#include <gmock/gmock.h>

#include <filesystem>

#include "combat/Cam.h"
#include "framework/GameTypes.h"
#include "support/SceneFixture.h"

namespace {

using Zolva::GameMode;

// Loads the camera rig template from the content folder into a scene and checks it as a whole. The
// game's types are registered and the content root is set before the load, which needs both. The
// rig is then reached through the static CAM slot that it fills itself, and switched through the
// modes one by one.
class CameraContentTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        // The slot is static and outlives a test, so it is emptied on both sides; a rig that
        // failed to register would otherwise go unnoticed.
        Zolva::ZolvaBehaviour::CAM = nullptr;
        Zolva::RegisterGameTypes(engine);
        engine.resources.SetContentRoot(std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content");
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Zolva::ZolvaBehaviour::CAM = nullptr;
    }
};

TEST_F(CameraContentTest, TheRigShowsTheCameraOfEachMode) {
    auto* rig = engine.resources.Load<engine::Template>("Rig/CameraRig");
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(engine.scene.LoadRoot(*rig), nullptr);
    Zolva::Cam* cam = Zolva::ZolvaBehaviour::CAM.Get();
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->zolvaCamera, nullptr);
    EXPECT_NE(cam->shake, nullptr);
    EXPECT_NE(cam->targetGroupCombat, nullptr);
    for (GameMode mode : {GameMode::Merge, GameMode::Combat, GameMode::Custom}) {
        SCOPED_TRACE(Zolva::ToString(mode));
        cam->SetCam(mode);
        // The live camera is chosen in the rig's own pass, so a new priority shows only after a
        // frame.
        Frames(1);
        EXPECT_EQ(engine.cameraRig.LiveCamera(), cam->GetCam(mode));
    }
    EXPECT_NE(cam->virtualCam_Custom_Core, nullptr);
    EXPECT_NE(cam->virtualCam_Custom_Body, nullptr);
    EXPECT_NE(cam->virtualCam_Custom_Tip, nullptr);
    // The only complaint: no combat controller outside the main scene.
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 1);
    EXPECT_TRUE(engine.log.Contains("CombatCam : Start : no combat controller"));
}

}  // namespace

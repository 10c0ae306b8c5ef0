// The garage's modes on the real scene: Merge to Custom slides every merge object but the best
// spinner down to -50 in 0.5 s and back again, the customisation window and cameras follow the
// mode, the customisation cameras frame the best spinner, and the part carousel wraps.
#include <gmock/gmock.h>

#include "combat/Cam.h"
#include "custom/Custom.h"
#include "custom/CustomSceneFixture.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridSlot.h"

namespace {

class GarageModeTest : public testing_support::CustomSceneFixture {
protected:
    void SetUp() override {
        StoreUnlocked(R"({"listElementsOwned":[-1,3]})");
        Load();
        merge().mergeGrid()->Add(Zolva::MergeFamily::SpinnerNeutral, 0, 0, 0);
        Frames(2);
    }
    // The local heights of the cells without the best spinner, and the best spinner's world height.
    std::vector<float> OtherCellHeights() {
        std::vector<float> heights;
        for (const auto& row : merge().mergeGrid()->list2DSlots().listArrays)
            for (const auto& slot : row.listCells)
                if (slot != nullptr && slot->gridObject() != merge().bestObject())
                    heights.push_back(slot->transform().localPosition().y);
        return heights;
    }
    float BestHeight() const { return merge().bestSpinner()->transform().position().y; }
    Zolva::Cam& cam() const { return *Zolva::ZolvaBehaviour::CAM; }
};

TEST_F(GarageModeTest, MergeToCustomSlidesTheOtherObjectsDownAndBackInHalfASecond) {
    using testing::Each;
    using testing::FloatNear;
    ASSERT_EQ(garage().currentMode, Mode::Merge);
    ASSERT_THAT(OtherCellHeights(), Each(FloatNear(0.0f, 1e-4f))) << "None to Merge slides nothing";
    const float bestHeight = BestHeight();

    garage().ToggleMode(Mode::Custom);
    Frames(15);  // a quarter of a second
    EXPECT_THAT(OtherCellHeights(), Each(testing::AllOf(testing::Lt(-1.0f), testing::Gt(-49.0f))));
    Frames(16);
    EXPECT_THAT(OtherCellHeights(), Each(FloatNear(-50.0f, 1e-3f)));
    EXPECT_NEAR(BestHeight(), bestHeight, 1e-3f) << "the best spinner stays in view";
    EXPECT_TRUE(home().window_Custom->activeSelf());
    EXPECT_FALSE(home().window_Merge->activeSelf());
    EXPECT_FALSE(merge().isActive);

    garage().ToggleMode(Mode::Merge);
    Frames(31);
    EXPECT_THAT(OtherCellHeights(), Each(FloatNear(0.0f, 1e-3f)));
    EXPECT_NEAR(BestHeight(), bestHeight, 1e-3f);
    EXPECT_FALSE(home().window_Custom->activeSelf());
    EXPECT_TRUE(merge().isActive);
    EXPECT_EQ(liveCamera(), cam().virtualCam_Merge.Get());
}

TEST_F(GarageModeTest, TheGarageAndBackButtonsSwitchTheModeAndNoneLeavesBothOff) {
    OpenCustomisation();
    EXPECT_EQ(garage().currentMode, Mode::Custom);
    EXPECT_EQ(liveCamera(), cam().virtualCam_Custom.Get());
    Click(kBackButton);
    EXPECT_EQ(garage().currentMode, Mode::Merge);

    garage().ToggleMode(Mode::Custom);
    garage().ToggleMode(Mode::None);
    EXPECT_FALSE(home().window_Custom->activeSelf());
    EXPECT_FALSE(merge().isActive);
    EXPECT_EQ(garage().currentMode, Mode::None);
}

// Each view's camera is the only customisation camera at priority 10; the mode cameras are at 1;
// the close-ups aim at the best spinner's parts and stay aimed when a part is replaced.
TEST_F(GarageModeTest, TheCustomisationCamerasFrameTheBestSpinnerAndItsParts) {
    garage().ToggleMode(Mode::Custom);
    Zolva::Spinner& best = *merge().bestSpinner();
    EXPECT_EQ(customManager().transform().position(), best.transform().position());
    struct Case {
        PartType type;
        engine::VirtualCamera* cam;
        engine::Transform* aim;
    };
    const Case cases[] = {
        {PartType::Core, cam().virtualCam_Custom_Core.Get(), best._cFolder.Get()},
        {PartType::Tip, cam().virtualCam_Custom_Tip.Get(), best._bFolder.Get()},
        {PartType::Body, cam().virtualCam_Custom_Body.Get(), best._tFolder.Get()},
        {PartType::None, cam().virtualCam_Custom.Get(), &best.transform()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        customManager().SetCamera(c.type);
        Frames(1);
        EXPECT_EQ(liveCamera(), c.cam);
        EXPECT_EQ(c.cam->lookAt.Get(), c.aim);
        for (engine::VirtualCamera* other :
             {cam().virtualCam_Custom.Get(), cam().virtualCam_Custom_Core.Get(),
              cam().virtualCam_Custom_Body.Get(), cam().virtualCam_Custom_Tip.Get(),
              cam().virtualCam_Merge.Get(), cam().virtualCam_Combat.Get()})
            EXPECT_EQ(other->priority, other == c.cam ? 10 : 1);
    }
    best.Equip(*engine.resources.Load<engine::Template>("Parts/Cores/Counter"));
    Frames(1);
    EXPECT_EQ(cam().virtualCam_Custom_Core->lookAt.Get(), best._cFolder.Get());

    // Leaving lowers every customisation camera: no close-up stays live behind the next view.
    customManager().SetCamera(PartType::Tip);
    garage().ToggleMode(Mode::Merge);
    EXPECT_EQ(cam().virtualCam_Custom_Tip->priority, 1);

    cam().virtualCam_Custom_Core = nullptr;
    engine.log.ClearCapture();
    customManager().SetCamera(PartType::Core);
    EXPECT_TRUE(engine.log.Contains("Cant find cam of type Core"));
}

TEST_F(GarageModeTest, TheCarouselWrapsAtBothEnds) {
    engine::GameObject& root = Make("Carousel");
    root.SetActive(false);
    auto& carousel = root.AddComponent<Zolva::Custom>();
    engine::GameObject& tops = Make("Tops", &root);
    for (const char* name : {"A", "B", "C"}) Make(name, &tops);
    carousel.tPartFolder = &tops.transform();
    root.SetActive(true);
    auto shown = [&] {
        std::string names;
        for (engine::Transform* child : tops.transform().children())
            if (child->gameObject().activeSelf()) names += child->gameObject().name();
        return names;
    };
    EXPECT_EQ(shown(), "A");
    EXPECT_EQ(carousel.tCount, 3);
    carousel.OnTLeft();
    EXPECT_EQ(shown(), "C");
    EXPECT_EQ(carousel.tFolderPos, 2);
    carousel.OnTRight();
    EXPECT_EQ(shown(), "A");
    carousel.OnTRight();
    carousel.OnTRight();
    carousel.OnTRight();
    EXPECT_EQ(shown(), "A") << "Right from the last shows the first";
}

}  // namespace

// The joystick picture on an overlay canvas: transparent until shown, shown under the finger at half
// alpha, the knob following the finger and, with the ActiveJoystick flag, the base following the
// joystick centre; hidden again at alpha 0.
#include <gmock/gmock.h>

#include "input/InputFixture.h"
#include "input/JoyStick.h"

using testing_support::VecNear;
using Zolva::JoyStick;

namespace {

class JoyStickTest : public testing_support::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // Not the reference resolution, so canvas units and screen pixels differ.
        SetScreen(1170, 2532);
        engine::GameObject& canvas = MakeCanvas();
        engine::GameObject& picture = MakeRect("Joystick", canvas, {}).gameObject();
        group = &picture.AddComponent<engine::CanvasGroup>();
        bg = &MakeImage("StickBg", picture, {-300, -500}, {300, 300});
        knob = &MakeImage("Stick", bg->gameObject(), {0, 0}, {120, 120});
        joystick = &picture.AddComponent<JoyStick>();
        joystick->mainCG = group;
        joystick->stickBg = &bg->transform();
        joystick->stick = &knob->transform();
        // A combat controller's part: show on a press, hide on the release.
        input->OnInputManagerClick.AddListener([this] { joystick->ToggleShow(true); });
        input->OnInputManagerClickRelease.AddListener([this] { joystick->ToggleShow(false); });
    }

    // Where the image is drawn: the centre of its laid-out rectangle, screen pixels.
    glm::vec2 DrawnAt(engine::Image* image) {
        engine.ui.Layout();
        return image->GetComponent<engine::RectTransform>()->screenRect().center();
    }

    engine::CanvasGroup* group = nullptr;
    engine::Image* bg = nullptr;
    engine::Image* knob = nullptr;
    JoyStick* joystick = nullptr;
};

TEST_F(JoyStickTest, TransparentUntilTheFirstPressThenHalfAlphaUnderTheFingerUntilTheRelease) {
    Frames(2);
    EXPECT_FALSE(joystick->isShown);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(joystick->visibleAlpha, 0.5f);

    script().Press({300, 700});
    Frames(1);
    EXPECT_TRUE(joystick->isShown);
    EXPECT_EQ(group->alpha(), 0.5f);
    EXPECT_TRUE(VecNear(DrawnAt(bg), {300, 700}));
    EXPECT_TRUE(VecNear(DrawnAt(knob), {300, 700}));

    script().Release();
    Frames(1);
    EXPECT_FALSE(joystick->isShown);
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(JoyStickTest, KnobFollowsTheFingerAndTheBaseFollowsTheCentreOnlyWithTheFlag) {
    struct Case {
        bool activeJoystick;
        glm::vec2 base;
    };
    // The radius is 200 pixels of the reference screen: about 188 on this one.
    const float radius = 200.0f * engine.platform.referenceScale();
    const Case cases[] = {
        {false, {500, 800}},           // the base stays where the finger went down
        {true, {500, 1100 - radius}},  // the base sits on the centre, a radius behind the finger
    };
    Frames(1);  // the canvas is laid out once before the fight's first touch
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activeJoystick ? "flag on" : "flag off");
        SetActiveJoystick(c.activeJoystick);
        script().Press({500, 800});
        script().Move({500, 1000});
        script().Move({500, 1100});
        script().Hold(0.05f);
        Frames(6);
        EXPECT_TRUE(VecNear(DrawnAt(knob), {500, 1100}));
        EXPECT_TRUE(VecNear(DrawnAt(bg), c.base));
        EXPECT_TRUE(VecNear(DrawnAt(bg), input->joystickCenter));
        script().Release();
        Frames(1);
    }
}

TEST_F(JoyStickTest, HiddenWhileTheFingerIsDownThePictureStaysPut) {
    // As when the fight enters its end period with the finger still down.
    script().Press({300, 700});
    Frames(2);
    joystick->ToggleShow(false);
    script().Move({950, 1600});
    script().Hold(0.05f);
    Frames(4);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(VecNear(DrawnAt(knob), {300, 700}));
}

TEST_F(JoyStickTest, MissingPiecesAreNamedAndTheRestStillWorks) {
    engine::GameObject& lone = Make("LoneJoystick");
    JoyStick& partial = lone.AddComponent<JoyStick>();
    partial.stick = &knob->transform();
    Frames(1);
    EXPECT_TRUE(engine.log.Contains("JoyStick : LoneJoystick has no mainCG"));
    EXPECT_TRUE(engine.log.Contains("JoyStick : LoneJoystick has no stickBg"));
    EXPECT_FALSE(engine.log.Contains("LoneJoystick has no stick;"));
    partial.ToggleShow(true);
    EXPECT_TRUE(partial.isShown);
}

}  // namespace

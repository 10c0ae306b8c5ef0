// The spinner's feedback visuals: the charge gauge's colours and border pop (built from the shipped
// gauge template), the drift cone's grow and shrink, the stamp's pop at real-time speed under slow
// motion, the display spinner's colour cycle, and effects that destroy themselves.
#include <gmock/gmock.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/color_space.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "framework/GameTypes.h"
#include "input/InputFixture.h"
#include "spinner/BatteryVisual.h"
#include "spinner/DriftCone.h"
#include "spinner/JokerSpinner.h"
#include "spinner/Stamp.h"
#include "spinner/VFX.h"

using testing_support::VecNear;
using Zolva::BatteryVisual;

namespace {

// Runs the feedback components for set stretches of time and compares their scales, colours and
// rotations with the values expected at that moment. RealSeconds turns real time into frames at 60
// a second, while engine.time.timeScale decides how much game time those frames carry. The gauge
// and the stamp come from templates; the cone, the display spinner and the effect are put together
// by hand. Objects that need references are built inactive and activated last, so that start-up
// sees them filled in.
class VisualTest : public testing_support::UiFixture {
protected:
    // Done in the constructor because the fixtures below override SetUp without calling a base
    // version. The types have to be registered before a template using them is instantiated.
    VisualTest() { Zolva::RegisterGameTypes(engine); }

    // Returns null after recording a failure when the template is not found, so callers check the
    // result before using it.
    engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent = nullptr) {
        auto* t = engine.resources.Load<engine::Template>(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? engine.scene.Instantiate(*t, parent) : nullptr;
    }

    // Frames covering `seconds` of real time.
    void RealSeconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
};

// ---- charge gauge --------------------------------------------------------------------------

class BatteryVisualTest : public VisualTest {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
    // battery and these references without checking them again.
    void SetUp() override {
        engine::GameObject* gauge = Instantiate("UI/BatteryGauge");
        ASSERT_NE(gauge, nullptr);
        battery = gauge->GetComponent<BatteryVisual>();
        ASSERT_NE(battery, nullptr);
        ASSERT_NE(battery->_borderImage, nullptr);
        ASSERT_NE(battery->_progressBar, nullptr);
        // Gives the gauge its first frame, so that the tests see it after start-up.
        Frames(1);
    }

    engine::GameObject& border() const { return battery->_borderImage->gameObject(); }
    glm::vec3 borderScale() const { return border().transform().localScale(); }
    glm::vec4 barColor() const { return battery->_progressBar->color; }

    BatteryVisual* battery = nullptr;
};

TEST_F(BatteryVisualTest, StartsBlueWithTheBorderHidden) {
    EXPECT_EQ(engine.log.errorCount(), 0) << "the gauge template loads cleanly";
    EXPECT_TRUE(VecNear(barColor(), BatteryVisual::kBlueColor));
    EXPECT_FALSE(border().activeSelf());
    EXPECT_TRUE(VecNear(battery->_borderBaseScale, glm::vec3(1.0f)));
}

TEST_F(BatteryVisualTest, FillingTurnsYellowAndPopsTheBorderOnceAndEmptyingTurnsBlue) {
    battery->UpdateBatteryIndicator(0.5f);
    // Half full changes the slider and the mask but neither the colour nor the border; those
    // switch at 1.
    EXPECT_TRUE(VecNear(barColor(), BatteryVisual::kBlueColor));
    EXPECT_FALSE(border().activeSelf());
    EXPECT_FLOAT_EQ(battery->_slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(battery->fillMask->fillAmount, 0.5f);

    battery->UpdateBatteryIndicator(1.0f);
    EXPECT_TRUE(VecNear(barColor(), BatteryVisual::kYellowColor));
    EXPECT_TRUE(border().activeSelf());
    EXPECT_TRUE(VecNear(borderScale(), glm::vec3(0.0f))) << "the pop starts from nothing";
    // The pop runs from 0 to 1.2 in the first 0.2 s, then settles back to 1.
    RealSeconds(0.2f);
    EXPECT_TRUE(VecNear(borderScale(), glm::vec3(1.2f), 0.03f)) << "overshoot after the first 0.2 s";

    // Still full: the pop keeps running instead of starting again.
    battery->UpdateBatteryIndicator(1.2f);
    // A restarted pop would have set the scale back to 0 at once, as the first full update did.
    EXPECT_GT(borderScale().x, 1.0f);
    RealSeconds(0.25f);
    EXPECT_TRUE(VecNear(borderScale(), glm::vec3(1.0f)));
    // A full update after the pop has finished must not start another one either; only dropping
    // below full and filling again may do that.
    battery->UpdateBatteryIndicator(1.2f);
    EXPECT_TRUE(VecNear(borderScale(), glm::vec3(1.0f)));

    battery->UpdateBatteryIndicator(0.0f);
    EXPECT_TRUE(VecNear(barColor(), BatteryVisual::kBlueColor));
    EXPECT_FALSE(border().activeSelf());
    EXPECT_TRUE(VecNear(borderScale(), battery->_borderBaseScale));
    EXPECT_FLOAT_EQ(battery->fillMask->fillAmount, 0.0f);
}

TEST_F(BatteryVisualTest, EmptyingDuringThePopStopsItAtTheBaseScale) {
    battery->UpdateBatteryIndicator(1.0f);
    // Halfway through the 0.2 s growth, so the drop to 0.2 meets a tween that is still running.
    RealSeconds(0.1f);
    battery->UpdateBatteryIndicator(0.2f);
    // Longer than the whole pop, so the border is checked at a time when a full pop would be over.
    RealSeconds(0.5f);
    EXPECT_TRUE(VecNear(borderScale(), battery->_borderBaseScale)) << "no tween left running on the border";
}

TEST_F(BatteryVisualTest, ToggleBarShowsAndHidesTheWholeGauge) {
    battery->ToggleBar(false);
    EXPECT_FALSE(battery->_visual->activeSelf());
    battery->ToggleBar(true);
    EXPECT_TRUE(battery->_visual->activeSelf());
}

// ---- drift cone ----------------------------------------------------------------------------

class DriftConeTest : public VisualTest {
protected:
    void SetUp() override {
        engine::GameObject& root = Make("DriftCone");
        // Inactive while the cones and references are set up, because start-up records each cone's
        // authored scale and then sets the cone to zero.
        root.SetActive(false);
        engine::GameObject& folder = Make("Folder", &root);
        engine::Transform* cones[3];
        for (int i = 0; i < 3; ++i) {
            cones[i] = &Make("Cone" + std::to_string(i), &folder).transform();
            cones[i]->SetLocalScale(kAuthored[i]);
        }
        cone = &root.AddComponent<Zolva::DriftCone>();
        cone->c1 = cones[0];
        cone->c2 = cones[1];
        cone->c3 = cones[2];
        cone->folder = &folder;
        root.SetActive(true);
        Frames(1);
    }

    glm::vec3 Scale() const { return cone->transform().localScale(); }

    // The three scales differ, so mixed-up cones would show. Two of them are uneven, so the
    // flicker has to multiply the authored scale rather than replace it.
    static constexpr glm::vec3 kAuthored[3] = {{1, 2, 1}, {0.5f, 0.5f, 0.5f}, {2, 1, 2}};
    Zolva::DriftCone* cone = nullptr;
};

TEST_F(DriftConeTest, ConesStayAtZeroScaleUntilTurnedOn) {
    EXPECT_TRUE(VecNear(cone->c1Scale, kAuthored[0]));
    EXPECT_TRUE(VecNear(cone->c3Scale, kAuthored[2]));
    Frames(5);
    // The authored scale lives on in c1Scale while the cone itself is held at zero, so it can be
    // brought back later.
    EXPECT_TRUE(VecNear(cone->c1->localScale(), glm::vec3(0.0f)));
    EXPECT_FALSE(cone->active);
}

TEST_F(DriftConeTest, GrowsInWhileTheConesTurnAndFlickerThenShrinksOutAndHides) {
    // The arguments are on or off, the length in seconds and the full size. Growth acts on the
    // component's own transform and starts from scale 1, so after 0.25 of 0.5 s it stands at 1 +
    // 0.5 x (2 - 1) = 1.5.
    cone->Toggle(true, 0.5f, 2.0f);
    EXPECT_TRUE(cone->active);
    EXPECT_TRUE(cone->folder->activeSelf());
    RealSeconds(0.25f);
    EXPECT_TRUE(VecNear(Scale(), glm::vec3(1.5f), 0.01f)) << "halfway from 1 to 2";
    glm::quat turnBefore = cone->c1->localRotation();
    Frames(1);
    // Two equal rotations have a dot product of 1, so any distance from 1 means the cone has
    // turned.
    EXPECT_GT(std::abs(glm::dot(turnBefore, cone->c1->localRotation()) - 1.0f), 1e-6f) << "c1 turns";
    const engine::Ref<engine::Transform>* cones[] = {&cone->c1, &cone->c2, &cone->c3};
    for (int i = 0; i < 3; ++i) {
        // Dividing by the authored scale leaves the flicker factor alone. It lies between 0.8 and
        // 1.2 and is the same on x and y, so a cone keeps its proportions.
        glm::vec3 ratio = (*cones[i])->localScale() / kAuthored[i];
        EXPECT_GE(ratio.x, 0.8f - 1e-4f);
        EXPECT_LE(ratio.x, 1.2f + 1e-4f);
        EXPECT_NEAR(ratio.x, ratio.y, 1e-4f) << "one factor per cone";
    }
    // With the earlier 0.25 s and one frame this passes the 0.5 s length, so the scale has to sit
    // exactly at its target.
    RealSeconds(0.3f);
    EXPECT_TRUE(VecNear(Scale(), glm::vec3(2.0f)));
    EXPECT_FALSE(cone->inTransition);

    cone->Toggle(false, 0.5f, 2.0f);
    RealSeconds(0.25f);
    // Halfway from 2 down to 0.
    EXPECT_TRUE(VecNear(Scale(), glm::vec3(1.0f), 0.01f));
    EXPECT_TRUE(cone->active) << "drawn until the shrink ends";
    RealSeconds(0.3f);
    EXPECT_TRUE(VecNear(Scale(), glm::vec3(0.0f)));
    EXPECT_FALSE(cone->active);
    EXPECT_FALSE(cone->folder->activeSelf());
}

TEST_F(DriftConeTest, AZeroLengthTransitionEndsAtOnceEvenWhilePaused) {
    // No game time passes at scale 0 and the length is 0 too, so progress taken as elapsed time
    // over length would be 0 / 0. The target still has to be reached in one frame.
    engine.time.timeScale = 0.0f;
    cone->Toggle(true, 0.0f, 3.0f);
    Frames(1);
    EXPECT_TRUE(VecNear(Scale(), glm::vec3(3.0f)));
    EXPECT_FALSE(cone->inTransition);
}

// ---- stamp ---------------------------------------------------------------------------------

class StampTest : public VisualTest {
protected:
    // Puts the stamp under a canvas of its own. The pop starts by itself, so a test that needs
    // another time scale sets it before calling this.
    Zolva::Stamp& MakeStamp() {
        engine::GameObject& canvas = MakeCanvas();
        engine::GameObject* object = Instantiate("UI/Stamp", &canvas.transform());
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<Zolva::Stamp>();
    }
    static float ScaleOf(const Zolva::Stamp& s) { return s.transform().localScale().x; }
};

TEST_F(StampTest, PopsFromTwoToOneWithARandomWholeTurnAboutZ) {
    Zolva::Stamp& stamp = MakeStamp();
    Frames(1);
    // A straight line from 2 to 0.8 over 0.3 s would be at about 1.93 after one frame, so 1.8
    // leaves room for easing.
    EXPECT_GT(ScaleOf(stamp), 1.8f) << "one frame into the pop from 2";
    float z = stamp.transform().localEulerAngles().z;
    // The angle is a whole number of degrees; the tolerance absorbs the rounding of the conversion
    // to Euler angles.
    EXPECT_NEAR(z, std::round(z), 1e-2f);
    // Ten frames or about 0.17 s in total, still inside the first step.
    RealSeconds(0.15f);
    EXPECT_GT(ScaleOf(stamp), 0.8f) << "the first step lasts 0.3 s at normal speed";
    EXPECT_LT(ScaleOf(stamp), 2.0f);
    // About 0.47 s in total, past the end of the pop, so the scale is exactly 1 and the tween
    // reference has been cleared.
    RealSeconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(stamp), 1.0f);
    EXPECT_EQ(stamp.tween, nullptr);
}

TEST_F(StampTest, UnderSlowMotionTheFirstStepLastsItsLengthTimesTheTimeScaleInRealTime) {
    engine.time.timeScale = 0.25f;
    Zolva::Stamp& stamp = MakeStamp();
    // 0.3 × 0.25 = 0.075 s of real time: four frames in, the scale is still shrinking towards 0.8.
    Frames(4);
    EXPECT_GT(ScaleOf(stamp), 0.8f);
    Frames(2);
    EXPECT_GT(ScaleOf(stamp), 0.8f) << "past the first step, on the way up to 1.2";
    Frames(3);
    // Nine frames are 0.15 s, so the pop has ended with time to spare.
    EXPECT_FLOAT_EQ(ScaleOf(stamp), 1.0f) << "the whole pop is 0.1 s of real time";
}

// ---- display spinner -----------------------------------------------------------------------

TEST_F(VisualTest, DisplaySpinnerCyclesBothHuesAndTurns) {
    engine::GameObject& root = Make("Joker");
    // Inactive until the colours and lists are in place, because the starting colour is read from
    // the renderers on activation.
    root.SetActive(false);
    engine::GameObject& visual = Make("Visual", &root);
    auto& spike = Make("Spike", &visual).AddComponent<engine::MeshRenderer>();
    auto& body = Make("Body", &visual).AddComponent<engine::MeshRenderer>();
    spike.material().SetEmissionColor({1, 0, 0, 1});            // hue 0
    body.material().SetEmissionColor({0.25f, 0.5f, 0.25f, 1});  // hue 1/3, dull
    auto& joker = root.AddComponent<Zolva::JokerSpinner>();
    joker._visualTransformSelf = &visual.transform();
    joker._listSpikeMeshRenderers = {&spike};
    joker._listBodyMeshRenderers = {&body};
    root.SetActive(true);

    // hsvColor gives the hue in degrees and the other two from 0 to 1. The body's green keeps its
    // hue of 120, while its saturation and value of 0.5 are raised to 0.8 and 1.
    glm::vec3 bodyHsv = glm::hsvColor(glm::vec3(joker._colorBody));
    EXPECT_NEAR(bodyHsv.x, 120.0f, 0.5f);
    EXPECT_NEAR(bodyHsv.y, 0.8f, 1e-4f);
    EXPECT_NEAR(bodyHsv.z, 1.0f, 1e-4f);

    RealSeconds(1.0f);
    // Spikes: 0.5 turn per second; body: 0.55 (wrapping round from 1/3 + 0.55).
    EXPECT_NEAR(glm::hsvColor(glm::vec3(spike.material().emissionColor())).x, 180.0f, 1.5f);
    // 1/3 + 0.55 is 0.883 of a turn, or 318 degrees. One frame moves the hue by about 3.3 degrees,
    // so the tolerance of 1.5 does not cover a frame too many or too few.
    EXPECT_NEAR(glm::hsvColor(glm::vec3(body.material().emissionColor())).x, 318.0f, 1.5f);
    EXPECT_TRUE(VecNear(spike.material().color(), spike.material().emissionColor()));
    EXPECT_TRUE(body.material().IsKeywordEnabled(engine::Material::kEmissionKeyword));
    // glm::angle gives the size of the rotation in radians; the axis is not checked.
    float turned = glm::degrees(glm::angle(visual.transform().localRotation()));
    EXPECT_NEAR(turned, 35.0f, 0.5f) << "0.07 × 500 degrees per second";
}

TEST_F(VisualTest, DisplaySpinnerWithoutRenderersIsReported) {
    engine::GameObject& root = Make("Joker");
    root.AddComponent<Zolva::JokerSpinner>();
    // Neither list is filled, so start-up has to report the object by name.
    Frames(2);
    EXPECT_TRUE(engine.log.Contains("JokerSpinner : Joker needs a spike and a body renderer"));
}

// ---- self-destroying effect ----------------------------------------------------------------

TEST_F(VisualTest, EffectsDestroyThemselvesAfterFiveSecondsOfScaledTime) {
    struct Case {
        float timeScale;
        float aliveAt, goneAt;  // real seconds
    };
    // Five seconds of game time take 5 / 0.5 = 10 real seconds at half speed, so each pair of
    // times lies just before and just after the end.
    const Case cases[] = {{1.0f, 4.9f, 5.1f}, {0.5f, 9.8f, 10.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        engine.time.timeScale = c.timeScale;
        engine::GameObject& effect = Make("Effect");
        effect.AddComponent<Zolva::VFX>().lifeTime = 100.0f;  // replaced by 5 at the first frame
        // Reads as null once the effect is destroyed, so it can be checked on both sides of the
        // end.
        engine::Ref<engine::GameObject> ref(effect);
        RealSeconds(c.aliveAt);
        EXPECT_NE(ref, nullptr);
        // Only the rest of the way: 0.2 s is 12 frames in the first case and 0.4 s is 24 in the
        // second.
        RealSeconds(c.goneAt - c.aliveAt);
        EXPECT_EQ(ref, nullptr);
    }
}

}  // namespace

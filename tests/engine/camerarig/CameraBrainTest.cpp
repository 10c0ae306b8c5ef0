// Which virtual camera the brain shows and how it blends: priority, ties, disabled and destroyed
// cameras, the ease in-out, blend times per pair, scaled and real time, switches mid-blend.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "engine/camerarig/CameraRigFixture.h"

using engine::VirtualCamera;

namespace camerarig_test {
namespace {

class CameraBrainTest : public CameraRigFixture {};

// The sine ease in-out the blends follow.
float EaseInOut(float t) {
    return 0.5f - 0.5f * std::cos(glm::pi<float>() * t);
}

TEST_F(CameraBrainTest, LiveCameraWithTheHighestPriorityIsShown) {
    struct Case {
        const char* what;
        std::vector<int> priorities;  // cameras made in this order
        int disabled;                 // index of a camera disabled before the frame, or -1
        int expected;
    };
    const Case cases[] = {
        {"highest first", {10, 1, 5}, -1, 0},           {"highest last", {1, 5, 10}, -1, 2},
        {"tie: the later enabled", {3, 3}, -1, 1},      {"negative priorities still count", {-5, -2}, -1, 1},
        {"disabled highest is skipped", {10, 1}, 0, 1},
    };
    brain.defaultBlend = 0.0f;  // cut, so the shown position names the camera
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<VirtualCamera*> cams;
        for (size_t i = 0; i < c.priorities.size(); ++i)
            cams.push_back(&Vcam("v" + std::to_string(i), c.priorities[i], {float(i) * 10.0f, 1.0f, 0.0f}));
        if (c.disabled >= 0) cams[c.disabled]->SetEnabled(false);
        Frames(1);
        EXPECT_EQ(brain.activeVirtualCamera(), cams[c.expected]);
        EXPECT_EQ(shown().position(), cams[c.expected]->transform().position());
        for (VirtualCamera* v : cams) engine.scene.Destroy(v->gameObject());
        Frames(1);
    }
}

TEST_F(CameraBrainTest, NewPriorityOrReenablingWinsATie) {
    brain.defaultBlend = 0.0f;
    VirtualCamera& a = Vcam("a", 10);
    VirtualCamera& b = Vcam("b", 10);
    Frames(1);
    EXPECT_EQ(brain.activeVirtualCamera(), &b);
    a.priority = 1;
    Frames(1);
    a.priority = 10;  // back to the tie, but given more recently than b's
    Frames(1);
    EXPECT_EQ(brain.activeVirtualCamera(), &a);
    b.SetEnabled(false);
    b.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(brain.activeVirtualCamera(), &b);
}

TEST_F(CameraBrainTest, FirstViewCutsInAndWithoutCamerasTheCameraStaysPut) {
    shown().SetPosition({7, 7, 7});
    Frames(2);
    EXPECT_EQ(shown().position(), glm::vec3(7, 7, 7));
    EXPECT_EQ(brain.activeVirtualCamera(), nullptr);
    Vcam("a", 10, {1, 2, 3}, {}, 45.0f);
    Frames(1);
    EXPECT_EQ(shown().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(camera.fieldOfView, 45.0f);
    EXPECT_FALSE(brain.IsBlending());
}

TEST_F(CameraBrainTest, PriorityChangeBlendsWithAnEaseInOut) {
    VirtualCamera& a = Vcam("a", 10, {0, 0, 0}, {0, 0, 0}, 40.0f);
    VirtualCamera& b = Vcam("b", 1, {10, 4, 0}, {0, 90, 0}, 80.0f);
    Frames(1);
    ASSERT_EQ(brain.activeVirtualCamera(), &a);
    b.priority = 20;
    float done = 0.0f;
    for (float at : {0.5f, 1.0f, 1.5f, 2.0f}) {  // seconds since the switch, of the default 2 s
        SCOPED_TRACE(at);
        Seconds(at - done);
        done = at;
        float f = EaseInOut(at / 2.0f);
        EXPECT_VEC_NEAR(shown().position(), glm::vec3(10, 4, 0) * f, 1e-3f);
        EXPECT_NEAR(camera.fieldOfView, 40.0f + 40.0f * f, 1e-2f);
        EXPECT_NEAR(shown().eulerAngles().y, 90.0f * f, 0.05f);
        EXPECT_EQ(brain.IsBlending(), at < 2.0f);
    }
    EXPECT_EQ(brain.activeVirtualCamera(), &b);
}

TEST_F(CameraBrainTest, BlendTimeComesFromThePairThenAWildcardThenTheDefault) {
    brain.defaultBlend = 2.0f;
    brain.customBlends = {
        {"", "takedown", 0.5f}, {"merge", "custom", 1.0f}, {"merge", "", 3.0f}, {"a", "b", -1.0f}};
    struct Case {
        const char* from;
        const char* to;
        float expected;
    };
    const Case cases[] = {
        {"merge", "custom", 1.0f},  // exact pair beats the earlier-listed wildcard for "merge"
        {"merge", "combat", 3.0f},  // from-wildcard
        {"combat", "takedown", 0.5f},
        {"merge", "takedown", 0.5f},  // first fitting wildcard
        {"combat", "merge", 2.0f},    // default
        {"a", "b", 0.0f},             // a negative time cuts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_EQ(brain.BlendTime(c.from, c.to), c.expected);
    }
}

TEST_F(CameraBrainTest, BlendRunsInScaledTimeUnlessTheBrainIgnoresTheTimeScale) {
    struct Case {
        bool ignoreTimeScale;
        float expectedFraction;  // of a 2 s blend after 1 s of real time at time scale 0.1
    };
    for (Case c : {Case{false, EaseInOut(0.05f)}, Case{true, EaseInOut(0.5f)}}) {
        SCOPED_TRACE(c.ignoreTimeScale);
        engine.time.timeScale = 1.0f;
        brain.ignoreTimeScale = c.ignoreTimeScale;
        VirtualCamera& a = Vcam("a", 10, {0, 0, 0});
        VirtualCamera& b = Vcam("b", 1, {10, 0, 0});
        brain.defaultBlend = 0.0f;
        Frames(1);  // a cuts in
        brain.defaultBlend = 2.0f;
        engine.time.timeScale = 0.1f;
        b.priority = 20;
        Seconds(1.0f);
        EXPECT_NEAR(shown().position().x, 10.0f * c.expectedFraction, 1e-3f);
        engine.scene.Destroy(a.gameObject());
        engine.scene.Destroy(b.gameObject());
        Frames(1);
    }
}

TEST_F(CameraBrainTest, SwitchMidBlendStartsFromWhatIsOnScreen) {
    Vcam("a", 10, {0, 0, 0});
    VirtualCamera& b = Vcam("b", 1, {10, 0, 0});
    VirtualCamera& c = Vcam("c", 1, {0, 0, 10});
    Frames(1);
    b.priority = 20;
    Seconds(1.0f);
    glm::vec3 middle = shown().position();
    EXPECT_VEC_NEAR(middle, glm::vec3(5, 0, 0), 1e-3f);
    c.priority = 30;
    Frames(1);
    // One frame into an ease-in: still next to where the screen was, no jump back to a.
    EXPECT_VEC_NEAR(shown().position(), middle, 0.01f);
    Seconds(2.0f);
    EXPECT_VEC_NEAR(shown().position(), glm::vec3(0, 0, 10), 1e-4f);
}

TEST_F(CameraBrainTest, OutgoingCameraDestroyedMidBlendStillLands) {
    VirtualCamera& a = Vcam("a", 10, {0, 0, 0});
    VirtualCamera& b = Vcam("b", 1, {10, 0, 0});
    Frames(1);
    b.priority = 20;
    Seconds(1.0f);
    engine.scene.Destroy(a.gameObject());
    // The blend goes on from a's last pose, as if it had stayed.
    Seconds(0.5f);
    EXPECT_NEAR(shown().position().x, 10.0f * EaseInOut(0.75f), 1e-3f);
    Seconds(0.5f);
    EXPECT_VEC_NEAR(shown().position(), glm::vec3(10, 0, 0), 1e-4f);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(CameraBrainTest, BrainWithoutACameraSaysSo) {
    Make("stray").AddComponent<engine::CameraBrain>();
    EXPECT_TRUE(
        engine.log.Contains("CameraBrain.OnEnable: 'stray' has no Camera; only its transform is driven."));
}

}  // namespace
}  // namespace camerarig_test

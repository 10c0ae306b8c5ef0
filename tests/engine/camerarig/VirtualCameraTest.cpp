// What one virtual camera shows: follow offset in world or target space, damping, look-at of a
// target or a group, and noise (still at gain 0, bounded, smooth and repeatable by seed).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camerarig/CameraRigFixture.h"

using engine::FollowSpace;
using engine::Transform;
using engine::VirtualCamera;

namespace camerarig_test {
namespace {

class VirtualCameraTest : public CameraRigFixture {};

TEST_F(VirtualCameraTest, FollowOffsetAndLookAtGiveThePose) {
    struct Case {
        const char* what;
        bool follow, lookAt;
        FollowSpace space;
        glm::vec3 expectedPosition;
        glm::vec3 expectedForward;
    };
    // Target at (1, 0, 3) turned 90 degrees to the right; offset (0, 2, -5): above and behind.
    const Case cases[] = {
        {"world offset", true, true, FollowSpace::World, {1, 2, -2}, glm::normalize(glm::vec3(0, -2, 5))},
        {"offset turns with the target",
         true,
         true,
         FollowSpace::TargetLocal,
         {-4, 2, 3},
         glm::normalize(glm::vec3(5, -2, 0))},
        {"no follow: stays, aims",
         false,
         true,
         FollowSpace::World,
         {3, 3, 3},
         glm::normalize(glm::vec3(-2, -3, 0))},
        {"no look-at: keeps its heading", true, false, FollowSpace::World, {1, 2, -2}, {0, 0, 1}},
    };
    brain.defaultBlend = 0.0f;  // each case cuts in
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform& target = Target("target", {1, 0, 3}, {0, 90, 0});
        VirtualCamera& v = Vcam("v", 10, {3, 3, 3});
        v.followOffset = {0, 2, -5};
        v.followSpace = c.space;
        if (c.follow) v.follow = &target;
        if (c.lookAt) v.lookAt = &target;
        Frames(1);
        EXPECT_VEC_NEAR(shown().position(), c.expectedPosition, 1e-4f);
        EXPECT_VEC_NEAR(shown().forward(), c.expectedForward, 1e-4f);
        EXPECT_NEAR(shown().right().y, 0.0f, 1e-5f);  // aiming never rolls the view
        // The virtual camera's own transform carries the pose, for code that reads or moves it.
        EXPECT_VEC_NEAR(v.transform().position(), c.expectedPosition, 1e-4f);
        engine.scene.Destroy(target.gameObject());
        engine.scene.Destroy(v.gameObject());
        Frames(1);
    }
}

TEST_F(VirtualCameraTest, FollowDampingClosesTheGapExponentially) {
    Transform& target = Target("target", {0, 0, 0});
    VirtualCamera& v = Vcam("v", 10);
    v.follow = &target;
    v.followOffset = {0, 0, -5};
    v.followDamping = 0.5f;
    Frames(1);  // the first shown frame puts the camera on its mark, undamped
    EXPECT_VEC_NEAR(shown().position(), glm::vec3(0, 0, -5), 1e-5f);
    target.SetPosition({10, 0, 0});
    float done = 0.0f;
    for (float at : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(at);
        Seconds(at - done);
        done = at;
        EXPECT_NEAR(shown().position().x, 10.0f * (1.0f - std::exp(-at / 0.5f)), 1e-3f);
    }
}

TEST_F(VirtualCameraTest, LookAtAGroupAimsAtItsWeightedCentre) {
    engine::TargetGroup& group = Make("group").AddComponent<engine::TargetGroup>();
    group.AddMember(Target("player", {0, 0, 10}), 3.0f, 1.0f);
    group.AddMember(Target("enemy", {4, 0, 10}), 1.0f, 1.0f);
    VirtualCamera& v = Vcam("v", 10, {1, 0, 0});
    v.lookAt = &group.transform();
    Frames(1);
    EXPECT_VEC_NEAR(shown().forward(), glm::vec3(0, 0, 1), 1e-5f);  // towards (1, 0, 10)
}

TEST_F(VirtualCameraTest, LookAtOffsetAimsAboveTheTargetAlongWorldAxes) {
    Transform& target = Target("target", {0, 0, 10}, {0, 90, 0});
    VirtualCamera& v = Vcam("v", 10, {0, 0, 0});
    v.lookAt = &target;
    v.lookAtOffset = {0, 10, 0};
    Frames(1);
    EXPECT_VEC_NEAR(shown().forward(), glm::normalize(glm::vec3(0, 1, 1)), 1e-5f);  // towards (0, 10, 10)
}

// Offsets that noise adds to a still camera at the origin, one per frame.
struct NoisyRun {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
};

NoisyRun RunNoise(int seed, float gain, int frames) {
    engine::EngineConfig config;
    config.headless = true;
    engine::Engine e(config);
    engine::GameObject& cam = e.scene.CreateObject("Main Camera");
    cam.AddComponent<engine::Camera>();
    cam.AddComponent<engine::CameraBrain>();
    auto& v = e.scene.CreateObject("v").AddComponent<VirtualCamera>();
    v.noise.seed = seed;
    v.noise.amplitudeGain = gain;
    v.noise.profile.positionAmplitude = {0.5f, 0.25f, 0.1f};
    v.noise.profile.rotationAmplitude = {2.0f, 1.0f, 0.5f};
    v.noise.profile.frequency = 2.0f;
    NoisyRun run;
    for (int i = 0; i < frames; ++i) {
        e.RunFrames(1);
        run.positions.push_back(cam.transform().position());
        run.rotations.push_back(cam.transform().rotation());
    }
    return run;
}

TEST(VirtualCameraNoiseTest, GainZeroLeavesThePoseAlone) {
    NoisyRun run = RunNoise(7, 0.0f, 120);
    for (size_t i = 0; i < run.positions.size(); ++i) {
        EXPECT_EQ(run.positions[i], glm::vec3(0.0f));
        EXPECT_EQ(run.rotations[i], glm::quat(1, 0, 0, 0));
    }
}

TEST(VirtualCameraNoiseTest, GainMovesThePoseWithinItsAmplitudeAndSmoothly) {
    const float gain = 3.0f;
    NoisyRun run = RunNoise(7, gain, 300);
    glm::vec3 bound = glm::vec3(0.5f, 0.25f, 0.1f) * gain;
    float largest = 0.0f;
    for (size_t i = 0; i < run.positions.size(); ++i) {
        glm::vec3 p = run.positions[i];
        EXPECT_TRUE(std::abs(p.x) <= bound.x && std::abs(p.y) <= bound.y && std::abs(p.z) <= bound.z)
            << Str(p);
        EXPECT_LE(AngleBetween(run.rotations[i], glm::quat(1, 0, 0, 0)), (2.0f + 1.0f + 0.5f) * gain);
        largest = std::max(largest, std::abs(p.x));
        // Smooth: at 2 turns a second, a 1/60 s frame moves at most a small part of the amplitude.
        if (i > 0) {
            EXPECT_LE(glm::length(p - run.positions[i - 1]), 0.15f * glm::length(bound));
        }
    }
    EXPECT_GT(largest, 0.3f * bound.x);  // it does move, by a good part of its range
}

TEST(VirtualCameraNoiseTest, SameSeedSameWobbleOtherSeedAnother) {
    NoisyRun a = RunNoise(7, 1.0f, 60);
    NoisyRun b = RunNoise(7, 1.0f, 60);
    NoisyRun c = RunNoise(8, 1.0f, 60);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.rotations, b.rotations);
    EXPECT_NE(a.positions, c.positions);
}

TEST(VirtualCameraNoiseTest, AmplitudeGainScalesTheOffsetsExactly) {
    engine::CameraNoise noise;
    noise.profile.positionAmplitude = {1, 2, 3};
    noise.profile.rotationAmplitude = {4, 5, 6};
    for (double phase : {0.0, 0.3, 1.7, 12.25}) {
        SCOPED_TRACE(phase);
        noise.amplitudeGain = 1.0f;
        engine::NoiseOffset one = noise.Sample(phase);
        noise.amplitudeGain = 3.0f;
        engine::NoiseOffset three = noise.Sample(phase);
        EXPECT_VEC_NEAR(three.position, one.position * 3.0f, 1e-5f);
        EXPECT_VEC_NEAR(three.rotationDegrees, one.rotationDegrees * 3.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace camerarig_test

// Transform tweens: the ends of moves, scales and turns (full turns included), jump arcs, and
// shakes and punches that come back to where they started, reproducibly for one seed.
#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/tween/TweenFixture.h"

using engine::Ease;
using engine::RotateMode;
using engine::Transform;
using engine::Tween;
using engine::TweenManager;

namespace tween_test {
namespace {

class TransformTweensTest : public TweenFixture {};

// Compares component by component, so a failure names the axis. The reported place is in this
// helper, which is why tables of cases add SCOPED_TRACE.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TransformTweensTest, BuildersEndOnTheirValues) {
    struct Case {
        const char* name;
        // The lambdas spell out `-> Tween&` because a deduced return type would drop the reference
        // and return a Tween by value.
        std::function<Tween&(TweenManager&, Transform&)> build;
        std::function<void(const Transform&)> check;
    };
    const Case cases[] = {
        {"world move under a moved, scaled parent",
         [](TweenManager& m, Transform& t) -> Tween& {
             // With the parent at x = 10 and scale 2, world (0, 5, 0) is local (-5, 2.5, 0). A
             // tween that confused the two spaces would end elsewhere.
             return m.Move(t, {0, 5, 0}, 1.0f);
         },
         [](const Transform& t) {
             ExpectNear(t.position(), {0, 5, 0});
         }},
        {"local move of one axis keeps the others",
         [](TweenManager& m, Transform& t) -> Tween& { return m.LocalMoveZ(t, 4.0f, 1.0f); },
         [](const Transform& t) {
             // The object starts at local (1, 2, 3), so x and y must still be 1 and 2.
             ExpectNear(t.localPosition(), {1, 2, 4});
         }},
        {"relative end is an offset",
         [](TweenManager& m, Transform& t) -> Tween& { return m.LocalMoveX(t, 2.0f, 1.0f).SetRelative(); },
         [](const Transform& t) {
             // The start x of 1 plus the offset 2 gives 3; without SetRelative the end would be 2.
             ExpectNear(t.localPosition(), {3, 2, 3});
         }},
        {"uniform scale", [](TweenManager& m, Transform& t) -> Tween& { return m.Scale(t, 0.5f, 1.0f); },
         [](const Transform& t) { ExpectNear(t.localScale(), glm::vec3(0.5f)); }},
        {"one scale axis", [](TweenManager& m, Transform& t) -> Tween& { return m.ScaleY(t, 0.15f, 1.0f); },
         [](const Transform& t) {
             ExpectNear(t.localScale(), {1, 0.15f, 1});
         }},
        {"world turn to a rotation",
         [](TweenManager& m, Transform& t) -> Tween& {
             // Forward is +z without rotation; 90 degrees about y brings it to +x.
             return m.RotateQuaternion(t, engine::EulerToQuat({0, 90, 0}), 1.0f);
         },
         [](const Transform& t) {
             ExpectNear(t.forward(), {1, 0, 0});
         }},
        {"look at a point",
         [](TweenManager& m, Transform& t) -> Tween& {
             // The target lies three units toward -z from the object's current world position,
             // whatever the parent adds to it.
             return m.LookAt(t, t.position() + glm::vec3(0, 0, -3), 1.0f);
         },
         [](const Transform& t) {
             ExpectNear(t.forward(), {0, 0, -1});
         }},
    };
    Transform& parent = Obj("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale(glm::vec3(2.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new child per case, so the end of one tween is not the start of the next.
        Transform& t = Make("t", &parent.gameObject()).transform();
        t.SetLocalPosition({1, 2, 3});
        c.build(tweens, t);
        Play(1.0f);
        c.check(t);
    }
}

TEST_F(TransformTweensTest, OneAxisMoveLeavesOtherAxesToOtherCode) {
    Transform& t = Obj();
    tweens.MoveY(t, 8.0f, 1.0f).SetEase(Ease::Linear);
    Play(0.5f);
    // Other code moves x halfway through and leaves y as it is. A tween that wrote the whole
    // position would pull x back to 0 in the second half.
    t.SetPosition({3, t.position().y, 0});
    Play(0.5f);
    ExpectNear(t.position(), {3, 8, 0});
}

TEST_F(TransformTweensTest, EulerTurnsPlayFullTurnsWhenAskedTo) {
    struct Case {
        RotateMode mode;
        glm::vec3 end;  // degrees, over 1 s from no rotation
        float at;
        glm::vec3 forward;
    };
    // A turn by angle a about y points forward to (sin a, 0, cos a). At 0.375 s of a 720 degree
    // turn the angle is 270, which gives (-1, 0, 0). Checking partway is what tells a full turn
    // from no turn, as both end at (0, 0, 1).
    const Case cases[] = {
        {RotateMode::FastBeyond360, {0, 360, 0}, 0.25f, {1, 0, 0}},
        {RotateMode::FastBeyond360, {0, 360, 0}, 0.5f, {0, 0, -1}},
        {RotateMode::FastBeyond360, {0, 360, 0}, 1.0f, {0, 0, 1}},
        {RotateMode::Fast, {0, 360, 0}, 0.5f, {0, 0, 1}},  // a full turn is no turn the fast way
        {RotateMode::Fast, {0, 270, 0}, 0.5f, {-0.70711f, 0, 0.70711f}},  // -90 is shorter
        {RotateMode::WorldAxisAdd, {0, 720, 0}, 0.125f, {1, 0, 0}},
        {RotateMode::WorldAxisAdd, {0, 720, 0}, 0.25f, {0, 0, -1}},
        {RotateMode::LocalAxisAdd, {0, 720, 0}, 0.375f, {-1, 0, 0}},
        {RotateMode::LocalAxisAdd, {0, 720, 0}, 1.0f, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << " to " << c.end.y << " at " << c.at);
        Transform& t = Obj();
        tweens.LocalRotate(t, c.end, 1.0f, c.mode).SetEase(Ease::Linear);
        Play(c.at);
        ExpectNear(t.forward(), c.forward);
    }
}

TEST_F(TransformTweensTest, FullTurnAddsToAnExistingRotation) {
    Transform& t = Obj();
    // From 90 degrees, half of the added 360 gives 270, so forward is -x; the whole turn returns
    // to 90 and +x. An end taken as an absolute angle would finish at +z instead.
    t.SetLocalEulerAngles({0, 90, 0});
    tweens.Rotate(t, {0, 360, 0}, 1.0f, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
    Play(0.5f);
    ExpectNear(t.forward(), {-1, 0, 0});
    Play(0.5f);
    ExpectNear(t.forward(), {1, 0, 0});
}

TEST_F(TransformTweensTest, JumpHopsAboveTheLineAndLands) {
    struct Case {
        int jumps;
        float at;
        glm::vec3 expected;  // from (0, 0, 0) to (4, 1, 0), power 2, over 1 s
    };
    // A hop at its own progress p adds 2 * 4 * p * (1 - p) to the line. With two jumps, 0.25 s is
    // the middle of the first hop: 0.25 + 2 = 2.25.
    const Case cases[] = {
        {1, 0.5f, {2, 2.5f, 0}},                             // apex: halfway up the line plus the power
        {1, 0.25f, {1, 1.75f, 0}},                           // 0.25 up the line + 2 * 4 * 0.25 * 0.75
        {2, 0.25f, {1, 2.25f, 0}}, {2, 0.5f, {2, 0.5f, 0}},  // touches the line between hops
        {2, 1.0f, {4, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps at " << c.at);
        Transform& t = Obj();
        tweens.Jump(t, {4, 1, 0}, 2.0f, c.jumps, 1.0f).SetEase(Ease::Linear);
        Play(c.at);
        ExpectNear(t.position(), c.expected);
    }
}

float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // The dot product is the cosine of half the angle: a 90 degree turn gives 0.7071, acos 45,
    // doubled 90. abs is needed because q and -q are the same rotation, and min because rounding
    // may push the dot above 1, where acos gives NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST_F(TransformTweensTest, ShakesAndPunchesComeBackToTheStart) {
    using Build = Tween& (*)(TweenManager&, Transform&);
    // None of the starts is a default value, so a tween that returned to zero, to scale 1 or to no
    // rotation would be caught.
    const glm::vec3 p0{1, 2, 3}, s0{2, 2, 2};
    const glm::quat r0 = engine::EulerToQuat({0, 30, 0});
    // How far the transform is from its start: a distance, or degrees for the rotation.
    const std::function<float(const Transform&)> moved = [=](const Transform& t) {
        return glm::length(t.localPosition() - p0);
    };
    const std::function<float(const Transform&)> scaled = [=](const Transform& t) {
        return glm::length(t.localScale() - s0);
    };
    const std::function<float(const Transform&)> turned = [=](const Transform& t) {
        return DegreesBetween(t.localRotation(), r0);
    };
    struct Case {
        const char* name;
        Build build;
        std::function<float(const Transform&)> deviation;
        float strength;  // the largest deviation allowed
    };
    // The limits are lengths over all three axes: a scale punch of 0.5 on each axis has length 0.5
    // * sqrt(3) = 0.866, hence 0.87.
    const Case cases[] = {
        {"shake position",
         [](TweenManager& m, Transform& t) -> Tween& { return m.ShakePosition(t, 1, 0.5f); }, moved, 0.5f},
        {"shake scale", [](TweenManager& m, Transform& t) -> Tween& { return m.ShakeScale(t, 1, 0.3f); },
         scaled, 0.3f},
        // Euler offsets of length 20 turn by at most 20 * sqrt(3) degrees.
        {"shake rotation", [](TweenManager& m, Transform& t) -> Tween& { return m.ShakeRotation(t, 1, 20); },
         turned, 35.0f},
        {"punch position",
         [](TweenManager& m, Transform& t) -> Tween& {
             return m.PunchPosition(t, {0, 1, 0}, 1);
         },
         moved, 1.0f},
        {"punch scale",
         [](TweenManager& m, Transform& t) -> Tween& { return m.PunchScale(t, glm::vec3(0.5f), 1); }, scaled,
         0.87f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Obj();
        // All three properties are set for each case, and all three are checked at the end, so a
        // tween that disturbs a property it does not own fails too.
        t.SetLocalPosition(p0);
        t.SetLocalScale(s0);
        t.SetLocalRotation(r0);
        c.build(tweens, t);
        float largest = 0.0f;
        // Sampled after every frame, since the largest deviation may fall anywhere in the second.
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            largest = std::max(largest, c.deviation(t));
        }
        // Without a lower limit, a tween that did nothing would pass. It is set low because the
        // frames may miss the true peak.
        EXPECT_GT(largest, 0.2f * c.strength);
        EXPECT_LE(largest, c.strength + 1e-3f);
        ExpectNear(t.localPosition(), p0, 1e-5f);
        ExpectNear(t.localScale(), s0, 1e-5f);
        // acos magnifies rounding near 1: a dot product one float step below 1 already reads as
        // about 0.04 degrees.
        EXPECT_LT(DegreesBetween(t.localRotation(), r0), 0.05f);
    }
}

TEST_F(TransformTweensTest, ShakeFadesOutOnlyWhenAsked) {
    for (bool fadeOut : {true, false}) {
        SCOPED_TRACE(fadeOut);
        Transform& t = Obj();
        tweens.ShakePosition(t, 1.0f, 1.0f, 10, 90.0f, fadeOut);
        // The largest distances in the first and last 15 of 60 frames are compared, because a
        // single frame may catch a shake near its center.
        float early = 0.0f, late = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            float d = glm::length(t.localPosition());
            if (i < 15) early = std::max(early, d);  // the first quarter second
            if (i >= 45) late = std::max(late, d);   // the last
        }
        EXPECT_GT(early, 0.8f);
        // Faded, the end must stay below 40% of the early peak; unfaded, it must still come close
        // to the full strength of 1.
        if (fadeOut)
            EXPECT_LT(late, 0.4f * early);
        else
            EXPECT_GT(late, 0.8f);
    }
}

TEST_F(TransformTweensTest, ShakeRepeatsForOneSeed) {
    // Each run builds its own engine from the seed, so no random numbers used by an earlier run
    // can shift the path.
    const auto run = [](uint32_t seed) {
        engine::EngineConfig config = Config();
        config.seed = seed;
        engine::Engine e(config);
        Transform& t = e.scene.CreateObject("shaken").transform();
        e.tweens.ShakePosition(t, 0.5f, glm::vec3(1, 0.5f, 0.25f));
        std::vector<glm::vec3> path;
        for (int i = 0; i < 30; ++i) {
            e.RunFrames(1);
            path.push_back(t.localPosition());
        }
        return path;
    };
    // Compared without tolerance: one seed must give the same path to the last bit. The second
    // check shows that the seed matters, since a fixed path would pass the first.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace tween_test

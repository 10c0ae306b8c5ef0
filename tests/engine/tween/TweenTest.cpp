// The tween clock: eases, delays, loops, speed, real time, completion, and killing by target,
// by hand and by the target's destruction.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/tween/TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Ref;
using engine::Transform;
using engine::Tween;
using testing::ElementsAre;

namespace tween_test {
namespace {

// Checks tween playback against figures worked out by hand. Apart from the curve check and the
// option check, the tests start tweens on fixture objects, advance time with Play or Frames, and
// then read the transforms those tweens write to. Callbacks append to the shared events list, so
// its contents show both which callbacks ran and in what order. Ref handles show when a tween is
// gone, because they then compare equal to nullptr. Options and callbacks have to be set before
// the Play call that is meant to see them.
class TweenTest : public TweenFixture {};

// Walks the enum by number from 0, so it relies on the curves being contiguous with InOutBounce
// last; a curve added after that one would not be visited. The comparison is exact because a tween
// must land on its end value without a rounding remainder.
TEST(EaseTest, EveryCurveStartsAtZeroAndLandsExactlyOnOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(engine::EvaluateEase(static_cast<Ease>(i), 0.0f), 0.0f);
        EXPECT_EQ(engine::EvaluateEase(static_cast<Ease>(i), 1.0f), 1.0f);
    }
}

TEST_F(TweenTest, ValueFollowsItsEaseAndLandsOnTheEnd) {
    struct Case {
        bool setEase;  // false: the default ease
        Ease ease;
        float at;  // seconds into a 1 s tween from 0 to 10
        float expected;
    };
    // Expected x is 10 times the eased fraction. Half way, in-quad gives 0.5 * 0.5 = 0.25, so 2.5,
    // and out-quad gives 1 - 0.25 = 0.75, so 7.5. Out-back overshoots, hence 10.6414 at 0.75 s,
    // yet must still return to 10 at 1 s.
    const Case cases[] = {
        {true, Ease::Linear, 0.5f, 5.0f},       {false, Ease::Linear, 0.5f, 7.5f},  // default: out-quad
        {true, Ease::InQuad, 0.5f, 2.5f},       {true, Ease::InOutSine, 0.5f, 5.0f},
        {true, Ease::OutBack, 0.75f, 10.6414f}, {true, Ease::OutExpo, 1.0f, 10.0f},
        {true, Ease::OutBack, 1.0f, 10.0f},     {true, Ease::InElastic, 1.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.at);
        Transform& t = Obj();
        Tween& tween = tweens.LocalMoveX(t, 10.0f, 1.0f);
        // With setEase false the row's ease is only printed in the trace, and the tween keeps its
        // default.
        if (c.setEase) tween.SetEase(c.ease);
        Play(c.at);
        EXPECT_NEAR(t.localPosition().x, c.expected, 1e-3f);
        // Rows that stop before 1 s leave a live tween, which would otherwise go on playing
        // through the next case.
        tweens.KillAll();
    }
}

TEST_F(TweenTest, CompletionSetsTheEndBeforeCallbacksAndEndsTheTween) {
    Transform& t = Obj();
    float seenAtComplete = 0.0f;
    Ref<Tween> tween = &tweens.LocalMove(t, {1, 2, 3}, 1.0f)
                            .OnStart(Note("start"))
                            .OnComplete([&] {
                                // Reads the target inside the callback: z is 3 here only if the
                                // end value was written before OnComplete ran.
                                seenAtComplete = t.localPosition().z;
                                events.push_back("complete");
                            })
                            .OnKill(Note("kill"));
    Frames(60);  // 60 frames of 1/60 s end a 1 s tween despite rounding
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(seenAtComplete, 3.0f);
    EXPECT_THAT(events, ElementsAre("start", "complete", "kill"));
    EXPECT_TRUE(tween == nullptr);
    EXPECT_EQ(tweens.Count(), 0);
}

// The delay uses up exactly the first 0.5 s, so the tween starts on the second Play with no time
// left to move. It then runs from x = 2, and half of the remaining 8 units gives 2 + 4 = 6. A
// start value read at creation would have given 5.
TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    Transform& t = Obj();
    tweens.LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
    Play(0.25f);
    EXPECT_TRUE(events.empty());
    t.SetLocalPosition({2, 0, 0});  // moved while the tween waits: it starts from here
    Play(0.25f);
    EXPECT_THAT(events, ElementsAre("start"));
    EXPECT_EQ(t.localPosition().x, 2.0f);
    Play(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 6.0f);
}

TEST_F(TweenTest, LoopsRepeatReverseOrAccumulate) {
    struct Case {
        LoopType type;
        int count;
        float midSecondLoop;  // x at 1.25 s of 1 s loops from 0 to 10
        float end;
    };
    // 1.25 s is a quarter into the second loop: Restart is at 2.5 again, Yoyo is on its way back
    // at 10 - 2.5, and Incremental adds to the first loop's end, 10 + 2.5. A Yoyo ends at its
    // start after an even count and at its end after an odd one.
    const Case cases[] = {
        {LoopType::Restart, 2, 2.5f, 10.0f},
        {LoopType::Yoyo, 2, 7.5f, 0.0f},
        {LoopType::Yoyo, 3, 7.5f, 10.0f},
        {LoopType::Incremental, 2, 12.5f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " x" << c.count);
        events.clear();
        Transform& t = Obj();
        tweens.LocalMoveX(t, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.count, c.type)
            .OnStepComplete(Note("step"))
            .OnComplete(Note("complete"));
        Play(1.25f);
        EXPECT_FLOAT_EQ(t.localPosition().x, c.midSecondLoop);
        // Plays exactly the time left, 0.75 s for two loops and 1.75 s for three.
        Play(c.count - 1.25f);
        EXPECT_FLOAT_EQ(t.localPosition().x, c.end);
        // The last loop counts as a step as well, so steps equal the loop count while completion
        // comes once.
        EXPECT_EQ(std::count(events.begin(), events.end(), "step"), c.count);
        EXPECT_EQ(std::count(events.begin(), events.end(), "complete"), 1);
        EXPECT_EQ(tweens.Count(), 0);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    Transform& t = Obj();
    Ref<Tween> tween = &tweens.LocalMoveX(t, 10.0f, 0.5f)
                            .SetEase(Ease::Linear)
                            .SetLoops(-1, LoopType::Yoyo)
                            .OnComplete(Note("complete"))
                            .OnKill(Note("kill"));
    Play(10.25f);  // 20.5 loops: on the way out again
    // Stops the test here if the tween has ended, since the lines below dereference the handle.
    ASSERT_TRUE(tween != nullptr);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.0f);
    EXPECT_EQ(tween->CompletedLoops(), 20);
    EXPECT_TRUE(std::isinf(tween->Duration()));
    // A plain kill leaves x where it is and runs OnKill without OnComplete; the Play that follows
    // shows that nothing moves it any more.
    tween->Kill();
    EXPECT_TRUE(tween == nullptr);
    Play(0.25f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.0f);
    EXPECT_THAT(events, ElementsAre("kill"));
}

// A new factor applies only to time still to come: 0.25 s at 2 gives 0.5, then 0.5 s at 0.5 adds
// 0.25, so x is 7.5. Rescaling all the elapsed time would give 3.75.
TEST_F(TweenTest, SpeedFactorScalesTheTweensTimeEvenWhileRunning) {
    Transform& t = Obj();
    Tween& tween = tweens.LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetSpeed(2.0f);
    Play(0.25f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.0f);
    tween.SetSpeed(0.5f);
    Play(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 7.5f);
}

TEST_F(TweenTest, RealtimeTweenPlaysWhileTimeIsStopped) {
    Transform& scaled = Obj("scaled");
    Transform& real = Obj("real");
    tweens.LocalMoveX(scaled, 10.0f, 1.0f).SetEase(Ease::Linear).OnStart(Note("scaled start"));
    tweens.LocalMoveX(real, 10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // With a scale of 0 the scaled tween does not even start, so its OnStart stays silent, while
    // SetUpdate(true) keeps the other one on real time.
    engine.time.timeScale = 0.0f;
    Play(0.5f);
    EXPECT_EQ(scaled.localPosition().x, 0.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(real.localPosition().x, 5.0f);
    // Half speed gives the scaled tween 0.25 s out of 0.5, so 2.5, while the real-time one reaches
    // its full second.
    engine.time.timeScale = 0.5f;
    Play(0.5f);
    EXPECT_FLOAT_EQ(scaled.localPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(real.localPosition().x, 10.0f);
}

TEST_F(TweenTest, KillByTargetStopsOrCompletesOnlyThatTargetsTweens) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "stop");
        events.clear();
        Transform& a = Obj("a");
        Transform& b = Obj("b");
        tweens.LocalMoveX(a, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("a move done"));
        tweens.Scale(a, 2.0f, 1.0f).SetEase(Ease::Linear).OnKill(Note("a scale killed"));
        tweens.LocalMoveX(b, 10.0f, 1.0f).SetEase(Ease::Linear);
        Play(0.5f);
        // Returns how many tweens it ended. With complete set, they jump to their end values and
        // OnComplete runs; without it they stay half way, at x = 5 and scale 1.5. OnKill runs in
        // both cases.
        EXPECT_EQ(tweens.Kill(a, complete), 2);
        EXPECT_FALSE(tweens.IsTweening(a));
        EXPECT_FLOAT_EQ(a.localPosition().x, complete ? 10.0f : 5.0f);
        EXPECT_FLOAT_EQ(a.localScale().y, complete ? 2.0f : 1.5f);
        if (complete)
            EXPECT_THAT(events, ElementsAre("a move done", "a scale killed"));
        else
            EXPECT_THAT(events, ElementsAre("a scale killed"));
        Play(0.25f);
        EXPECT_FLOAT_EQ(a.localPosition().x, complete ? 10.0f : 5.0f);
        // The other target's tween has played 0.75 s undisturbed.
        EXPECT_FLOAT_EQ(b.localPosition().x, 7.5f);
        tweens.KillAll();
    }
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    engine::GameObject& object = Make("doomed");
    Transform& other = Obj("other");
    Ref<Tween> tween = &tweens.LocalMoveX(object.transform(), 10.0f, 1.0f)
                            .OnUpdate(Note("update"))
                            .OnComplete(Note("complete"))
                            .OnKill(Note("kill"));
    // A value tween has no transform to write to; it is tied to the object it was given and must
    // end with it too.
    Ref<Tween> value = &tweens.Value(object, 0.0f, 1.0f, 1.0f, [&](float) { events.push_back("value"); });
    tweens.LocalMoveX(other, 10.0f, 1.0f);
    Play(0.25f);
    engine.scene.Destroy(object);
    Play(0.25f);  // the destruction happens at the end of this frame
    // Drops what was recorded while the object still existed, so the check below covers only the
    // time after its destruction.
    events.clear();
    Play(1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(tween == nullptr);
    EXPECT_TRUE(value == nullptr);
    EXPECT_EQ(tweens.Count(), 0);
    // The surviving target's tween has had 1.5 s, enough to finish, which is also why the count is
    // 0.
    EXPECT_EQ(other.localPosition().x, 10.0f);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(TweenTest, CallbacksMayKillMakeAndCompleteTweens) {
    Transform& a = Obj("a");
    Transform& b = Obj("b");
    Transform& c = Obj("c");
    Ref<Tween> victim, made;
    tweens.LocalMoveX(a, 10.0f, 0.25f).OnComplete([&] {
        // The handle is captured by reference and assigned further down, which works because the
        // callback does not run before Play. Kill calls the victim's OnKill at once, so "b killed"
        // comes before "a done".
        victim->Kill();  // a tween the walk has not reached yet
        made = &tweens.LocalMoveX(c, 10.0f, 0.5f).SetEase(Ease::Linear);
        events.push_back("a done");
    });
    victim = &tweens.LocalMoveX(b, 10.0f, 1.0f).OnKill(Note("b killed"));
    Play(0.25f);
    EXPECT_THAT(events, ElementsAre("b killed", "a done"));
    // Still 0 because the whole 0.25 s passes in one step and the victim dies before its turn in
    // it.
    EXPECT_EQ(b.localPosition().x, 0.0f);
    // Made during this frame's walk: it starts with the next frame.
    EXPECT_EQ(c.localPosition().x, 0.0f);
    Play(0.25f);
    EXPECT_FLOAT_EQ(c.localPosition().x, 5.0f);
    // Completing itself from its own update finishes cleanly once.
    made->OnUpdate([&] { made->Complete(); }).OnComplete(Note("c done"));
    // This step also brings the tween to its own 0.5 s end, so Complete called from the update and
    // the natural end coincide; "c done" must still appear once.
    Play(0.25f);
    EXPECT_EQ(c.localPosition().x, 10.0f);
    EXPECT_THAT(events, ElementsAre("b killed", "a done", "c done"));
    EXPECT_TRUE(made == nullptr);
}

// A rejected option leaves a usable tween: the chain goes on, speed stays 1 and the loop count
// becomes 1. Zero loops is refused, whereas -1 is the valid count for endless looping.
TEST_F(TweenTest, BadOptionsAreLoggedAndIgnored) {
    Transform& t = Obj();
    Tween& tween = tweens.LocalMoveX(t, 10.0f, 1.0f).SetSpeed(-1.0f).SetLoops(0);
    EXPECT_TRUE(engine.log.Contains("Tween : SetSpeed with a factor of -1"));
    EXPECT_TRUE(engine.log.Contains("Tween : SetLoops with a count of 0; it plays once"));
    EXPECT_EQ(tween.Speed(), 1.0f);
    EXPECT_EQ(tween.Loops(), 1);
}

}  // namespace
}  // namespace tween_test

// Sequences of tweens: placing on the timeline, the order of starts, completions and callbacks,
// loops of the whole timeline, and the ownership and lifetime of the nested tweens.
#include <gmock/gmock.h>

#include "engine/tween/TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Ref;
using engine::Transform;
using engine::Tween;
using engine::TweenSequence;
using testing::ElementsAre;

namespace tween_test {
namespace {

class TweenSequenceTest : public TweenFixture {
protected:
    // Linear easing makes values partway easy to work out by hand, and moving a single axis lets
    // overlapping tweens of one object be told apart.
    Tween& X(Transform& t, float end, float duration) {
        return tweens.LocalMoveX(t, end, duration).SetEase(Ease::Linear);
    }
    Tween& Y(Transform& t, float end, float duration) {
        return tweens.LocalMoveY(t, end, duration).SetEase(Ease::Linear);
    }
};

TEST_F(TweenSequenceTest, AppendJoinAndInsertPlaceTweensAndCallbacksOnOneTimeline) {
    Transform& t = Obj();
    TweenSequence& seq = tweens.CreateSequence();
    // Join starts with the tween appended before it. In seconds: x 0 to 1, y 0 to 0.5, z 0.25 to
    // 0.5, and the second x move 1 to 2.
    seq.Append(X(t, 10.0f, 1.0f).OnStart(Note("x1 start")).OnComplete(Note("x1 done")))
        .Join(Y(t, 10.0f, 0.5f).OnComplete(Note("y done")))
        .Append(X(t, 20.0f, 1.0f).OnStart(Note("x2 start")))  // from where the first one left x
        .Insert(0.25f, tweens.LocalMoveZ(t, 5.0f, 0.25f).SetEase(Ease::Linear).OnStart(Note("z start")))
        .InsertCallback(0.5f, Note("at 0.5"))
        .AppendCallback(Note("end"))
        .OnComplete(Note("sequence done"));
    EXPECT_EQ(tweens.Count(), 1);  // the nested tweens do not run on their own
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);

    Play(0.25f);
    // At 0.25 s x is a quarter of the way, y half, and z is just starting, so it is still 0.
    EXPECT_EQ(t.localPosition(), glm::vec3(2.5f, 5.0f, 0.0f));
    Play(0.25f);
    EXPECT_EQ(t.localPosition(), glm::vec3(5.0f, 10.0f, 5.0f));
    Play(0.75f);
    // At 1.25 s the second move is a quarter of the way from 10 to 20. Had it taken its start
    // value when it was built, with x at 0, this would be 5.
    EXPECT_FLOAT_EQ(t.localPosition().x, 12.5f);
    Play(0.75f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 20.0f);
    // Events at the same moment have a fixed order too: "y done" before "at 0.5", and "x1 done"
    // before "x2 start".
    EXPECT_THAT(events, ElementsAre("x1 start", "z start", "y done", "at 0.5", "x1 done", "x2 start", "end",
                                    "sequence done"));
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenSequenceTest, NestedDelayBecomesItsPlaceAndIntervalsLeaveGaps) {
    Transform& t = Obj();
    TweenSequence& seq = tweens.CreateSequence();
    // The interval of 0.25, the delay of 0.25 and the move of 0.5 add up to 1 s, so x stays at 0
    // for the first half.
    seq.AppendInterval(0.25f).Append(X(t, 10.0f, 0.5f).SetDelay(0.25f)).AppendCallback(Note("end"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    Play(0.5f);
    EXPECT_EQ(t.localPosition().x, 0.0f);
    Play(0.25f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.0f);
    EXPECT_TRUE(events.empty());
    Play(0.25f);
    EXPECT_THAT(events, ElementsAre("end"));
}

TEST_F(TweenSequenceTest, LoopsReplayTheWholeTimeline) {
    struct Case {
        LoopType type;
        // Restart is 0.25 s into a fresh pass: x is halfway at 5 and y is back at 0. Yoyo has gone
        // 0.25 s back from the end: y has fallen from 4 to 2 and x is still 10.
        glm::vec2 atSecondLoopQuarter;  // x, y at 1.25 s
        glm::vec2 end;
        int callbacks;  // the callback at the end of the timeline
    };
    const Case cases[] = {
        // Restart rewinds every tween to its first start value.
        {LoopType::Restart, {5.0f, 0.0f}, {10.0f, 4.0f}, 2},
        // Yoyo plays the timeline backwards; the end callback is crossed once.
        {LoopType::Yoyo, {10.0f, 2.0f}, {0.0f, 0.0f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The event list belongs to the fixture, so callbacks from the previous case would be
        // counted again without this.
        events.clear();
        Transform& t = Obj();
        tweens.CreateSequence()
            .Append(X(t, 10.0f, 0.5f))
            .Append(Y(t, 4.0f, 0.5f))
            .AppendCallback(Note("end"))
            .SetLoops(2, c.type);
        Play(1.25f);
        EXPECT_EQ(glm::vec2(t.localPosition()), c.atSecondLoopQuarter);
        Play(0.75f);
        EXPECT_EQ(glm::vec2(t.localPosition()), c.end);
        EXPECT_EQ(static_cast<int>(events.size()), c.callbacks);
        EXPECT_EQ(tweens.Count(), 0);
    }
}

TEST_F(TweenSequenceTest, SequenceDiesWithAnyOfItsTargets) {
    engine::GameObject& a = Make("a");
    Transform& b = Obj("b");
    Ref<Tween> killed =
        &tweens.CreateSequence().Append(X(a.transform(), 10.0f, 1.0f)).Append(X(b, 10.0f, 1.0f));
    Ref<Tween> destroyed = &tweens.CreateSequence()
                                .Append(X(b, 10.0f, 1.0f))
                                .Join(Y(a.transform(), 10.0f, 1.0f))
                                .OnComplete(Note("complete"))
                                .OnKill(Note("kill"));
    Ref<Tween> owned = &tweens.CreateSequence().AppendInterval(1.0f).SetTarget(b).OnKill(Note("owned kill"));
    Play(0.25f);
    EXPECT_EQ(tweens.Kill(b), 3);  // each holds a tween of b or is tied to b
    // A Ref compares equal to nullptr once its tween is gone, which lets the test look at killed
    // sequences without touching freed objects.
    EXPECT_TRUE(killed == nullptr && owned == nullptr);
    // The first sequence has no kill callback, so two events are left; "complete" is missing
    // because killing does not count as finishing.
    EXPECT_THAT(events, ElementsAre("kill", "owned kill"));
    events.clear();

    destroyed = &tweens.CreateSequence()
                     .Append(X(b, 10.0f, 1.0f))
                     .Join(Y(a.transform(), 10.0f, 1.0f))
                     .OnComplete(Note("complete"))
                     .OnKill(Note("kill"));
    Play(0.25f);
    // The object belongs to the joined tween only, yet the whole sequence must go. Unlike Kill,
    // destroying a target runs neither OnKill nor OnComplete.
    engine.scene.Destroy(a);
    Play(1.0f);
    EXPECT_TRUE(destroyed == nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenSequenceTest, TimelineIsFixedOnceItRunsOrIsNested) {
    Transform& t = Obj();
    // Left outside any sequence, so it has started on its own by the time it is offered to
    // `other`.
    Tween& running = X(t, 10.0f, 1.0f);
    TweenSequence& seq = tweens.CreateSequence();
    seq.Append(X(t, 5.0f, 0.5f));
    Play(0.25f);
    seq.Append(tweens.LocalMoveY(t, 1.0f, 1.0f));
    EXPECT_TRUE(engine.log.Contains(
        "TweenSequence : Append is ignored: the sequence has started, ended or is inside another sequence"));
    TweenSequence& other = tweens.CreateSequence();
    other.Append(running);
    EXPECT_TRUE(engine.log.Contains(
        "TweenSequence : Append is ignored: the tween has started, ended or is already in "
        "a sequence"));
    // A sequence put inside itself is refused as well and logs the third error.
    other.Append(other);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 3);
    // The refused calls leave both timelines as they were: 0.5 s from the one accepted tween, and
    // nothing in `other`.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    EXPECT_EQ(other.Duration(), 0.0f);
}

TEST_F(TweenSequenceTest, NestedSequencePlaysInsideItsParent) {
    Transform& t = Obj();
    TweenSequence& inner = tweens.CreateSequence();
    inner.Append(X(t, 10.0f, 0.5f)).AppendCallback(Note("inner end"));
    // The inner sequence fills 0.5 to 1 s and the y move 1 to 1.5 s. At 0.75 s the inner x move is
    // therefore halfway, at 5.
    tweens.CreateSequence()
        .AppendInterval(0.5f)
        .Append(inner)
        .Append(Y(t, 1.0f, 0.5f))
        .OnComplete(Note("done"));
    Play(0.75f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.0f);
    Play(0.75f);
    EXPECT_EQ(t.localPosition(), glm::vec3(10.0f, 1.0f, 0.0f));
    // The callback of the inner sequence still runs when its parent is what plays it, and it comes
    // before the parent's completion.
    EXPECT_THAT(events, ElementsAre("inner end", "done"));
}

}  // namespace
}  // namespace tween_test

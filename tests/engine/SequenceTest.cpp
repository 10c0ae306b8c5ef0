// Timed sequences: scaled and real waits against the time scale, frame waits, conditions
// checked from the next frame, and the owner's disabling or destruction stopping them for good.
#include <gmock/gmock.h>

#include "engine/sequence/Sequence.h"
#include "support/Recorder.h"
#include "support/SceneFixture.h"

using testing_support::Recorder;

namespace {

// Each test gets a new fixture, so the sequences start from one Recorder component and a zeroed
// counter. Callbacks bump the counter while Frames steps the engine, and the tests then compare
// it, or a recorded frame number, with the expected timing. Tests that loop over cases share one
// owner and must clean up between rounds.
class SequenceTest : public testing_support::SceneFixture {
protected:
    // Make can be called here because the SceneFixture base is built before the members.
    SequenceTest() : owner(Make("owner").AddComponent<Recorder>()) {}

    // Frames run until the call happens (at most `limit`); -1 when it never does.
    int FramesUntil(const int& calls, int limit) {
        // The counter is taken by reference, so a callback that runs inside Frames(1) is seen at
        // once. It must be zero on entry, or the result is 1 whatever the sequence does.
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (calls > 0) return frame;
        }
        return -1;
    }

    Recorder& owner;
    int calls = 0;
};

TEST_F(SequenceTest, WaitsStretchWithTheTimeScaleOrIgnoreIt) {
    struct Case {
        bool realtime;
        float timeScale;
        int framesAtLeast, framesAtMost;  // 60 frames per real second; -1: never within 10 s
    };
    // Half a second is 30 frames at 60 per second, and a scaled wait divides that by the time
    // scale: 30 / 0.5 = 60, 30 / 2 = 15, and at scale 0 it never ends. Real waits stay at 30. The
    // upper bound allows one frame more.
    const Case cases[] = {
        {false, 1.0f, 30, 31}, {false, 0.5f, 60, 61}, {false, 2.0f, 15, 16}, {false, 0.0f, -1, -1},
        {true, 1.0f, 30, 31},  {true, 0.0f, 30, 31},  {true, 0.25f, 30, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.realtime ? "real" : "scaled") << " at scale " << c.timeScale);
        calls = 0;
        engine.time.timeScale = c.timeScale;
        owner.StartSequence().Wait(0.5f, c.realtime).Then([this] { ++calls; });
        int frames = FramesUntil(calls, 600);
        if (c.framesAtLeast < 0) {
            EXPECT_EQ(frames, -1);
        } else {
            EXPECT_GE(frames, c.framesAtLeast);
            EXPECT_LE(frames, c.framesAtMost);
        }
        Frames(5);
        // Not an equality, because the case at scale 0 rightly ends with no call.
        EXPECT_LE(calls, 1) << "the call runs once";
        engine.time.timeScale = 1.0f;
        // At scale 0 the wait is still pending here; left alive, it could run out during the next
        // case and bump that case's counter.
        owner.StopAllSequences();
        Frames(1);
    }
}

TEST_F(SequenceTest, OwnerGoneBeforeTheDelayMeansTheCallNeverRuns) {
    struct Case {
        const char* what;
        std::function<void(Recorder&)> act;
    };
    const Case cases[] = {
        {"disabled", [](Recorder& o) { o.SetEnabled(false); }},
        {"disabled and enabled again",
         [](Recorder& o) {
             o.SetEnabled(false);
             o.SetEnabled(true);
         }},
        {"object deactivated", [](Recorder& o) { o.gameObject().SetActive(false); }},
        {"object reactivated",
         [](Recorder& o) {
             o.gameObject().SetActive(false);
             o.gameObject().SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        owner.StartSequence().Wait(0.5f).Then([this] { ++calls; });
        // Ten frames are about 0.17 s, so the 0.5 s wait is still pending when the owner is
        // changed.
        Frames(10);
        c.act(owner);
        // Both switches are turned back on, so a sequence that was merely paused would resume and
        // be caught. The 60 frames that follow are longer than the whole delay.
        owner.SetEnabled(true);
        owner.gameObject().SetActive(true);
        Frames(60);
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(engine.sequences.Count(), 0u) << "stopped sequences are dropped";
}

TEST_F(SequenceTest, DestroyedOwnerNeverCalls) {
    for (bool destroyObject : {false, true}) {
        SCOPED_TRACE(destroyObject ? "object destroyed" : "component destroyed");
        Recorder& doomed = Make("doomed").AddComponent<Recorder>();
        int doomedCalls = 0;
        doomed.StartSequence().WaitRealtime(0.2f).Then([&] { ++doomedCalls; });
        // Three frames are 0.05 s, well inside the 0.2 s wait.
        Frames(3);
        if (destroyObject)
            engine.scene.Destroy(doomed.gameObject());
        else
            engine.scene.Destroy(doomed);
        Frames(60);
        EXPECT_EQ(doomedCalls, 0);
    }
}

TEST_F(SequenceTest, WaitFramesResumesThatManyFramesLater) {
    for (int n : {0, 1, 3}) {
        SCOPED_TRACE(n);
        calls = 0;
        long startFrame = -1, callFrame = -1;
        // Starting from within an update lets both frame numbers be read inside the frame loop, so
        // n = 0 means the call comes in the very frame that started it.
        owner.onUpdate = [&](Recorder& self) {
            // The update runs every frame, but only the first one may start a sequence.
            if (startFrame >= 0) return;
            startFrame = engine.time.frameCount;
            self.StartSequence().WaitFrames(n).Then([&] {
                ++calls;
                callFrame = engine.time.frameCount;
            });
        };
        Frames(n + 2);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(callFrame - startFrame, n);
        // The handler refers to variables of this loop round, so it is cleared before they go out
        // of scope.
        owner.onUpdate = nullptr;
    }
}

TEST_F(SequenceTest, WaitUntilIsFirstCheckedOnTheNextFrame) {
    int checks = 0;
    bool ready = true;  // already true: still waits for the next frame
    auto startWait = [&] {
        checks = 0;
        owner.StartSequence()
            .WaitUntil([&] {
                ++checks;
                return ready;
            })
            .Then([this] { ++calls; });
    };
    startWait();
    Frames(1);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(calls, 1);

    ready = false;
    startWait();
    Frames(4);
    // Four frames give three checks, because the frame right after the start makes none.
    EXPECT_EQ(checks, 3) << "once per frame from the second frame";
    ready = true;
    Frames(1);
    // The counter was not reset, so 2 means one call from each wait.
    EXPECT_EQ(calls, 2);
}

TEST_F(SequenceTest, StepsRunInOrderAndABuiltSequenceWaitsForStart) {
    std::vector<int> order;
    engine::Sequence& built = owner.MakeSequence().Then([&] { order.push_back(1); }).WaitFrames(1).Then([&] {
        order.push_back(2);
    });
    // These frames would run both steps if building alone were enough to start the sequence.
    Frames(3);
    EXPECT_TRUE(order.empty());
    built.Start();
    Frames(1);
    EXPECT_EQ(order, std::vector<int>{1});
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(SequenceTest, SequenceStartedByACallWaitsForTheNextFrame) {
    long inner = -1, outer = -1;
    owner.StartSequence().Then([&] {
        outer = engine.time.frameCount;
        owner.StartSequence().Then([&] { inner = engine.time.frameCount; });
    });
    Frames(2);
    // If neither call ran, both values would still be -1 and the comparison would fail, so this
    // also proves that both ran.
    EXPECT_EQ(inner, outer + 1);
}

}  // namespace

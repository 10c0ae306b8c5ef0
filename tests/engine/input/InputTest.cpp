// The pointer and the pan gesture over whole engine frames: coordinate conversion, down/up flags
// on the frames they happen, taps, holds in real time, and the pan's began/executing/ended reports.
#include <gmock/gmock.h>

#include "support/Recorder.h"
#include "support/SceneFixture.h"

using engine::PanGestureState;
using engine::PanPhase;
using testing::ElementsAre;

namespace {

// The conversion is y = height - y with x passed through, so 2688 - 0 = 2688 for the top-left
// corner and 1170 - 100.25 = 1069.75 for the last case. The inputs are exactly representable
// floats, which is why plain equality is enough here.
TEST(ScreenFromWindowTest, FlipsYAgainstTheWindowHeight) {
    struct Case {
        float x, y;
        int height;
        glm::vec2 screen;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 2688, {0.0f, 2688.0f}},         // top-left corner of the window
        {1248.0f, 2688.0f, 2688, {1248.0f, 0.0f}},   // bottom-right corner
        {624.0f, 1344.0f, 2688, {624.0f, 1344.0f}},  // the centre stays put
        {10.5f, 100.25f, 1170, {10.5f, 1069.75f}},   // x untouched, fractions kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ScreenFromWindow(c.x, c.y, c.height), c.screen) << c.x << ", " << c.y;
    }
}

struct FrameFlags {
    bool held, down, up;
    int touches;
    friend bool operator==(const FrameFlags&, const FrameFlags&) = default;
    friend std::ostream& operator<<(std::ostream& os, const FrameFlags& f) {
        return os << "{held " << f.held << ", down " << f.down << ", up " << f.up << ", touches " << f.touches
                  << "}";
    }
};

class InputTest : public testing_support::SceneFixture {
protected:
    // Shorthand for the fixture engine's own input, so steps queued through it play when Frames
    // advances that engine.
    engine::Input& input = engine.input;
    std::vector<std::string> hooks;  // what recorders write down

    // The pointer flags after each of `frames` frames.
    std::vector<FrameFlags> RunAndRecord(int frames) {
        // Sampling after every single frame matters: the down and up flags last one frame, so
        // running several frames in one go would lose them.
        std::vector<FrameFlags> out;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            out.push_back({input.GetMouseButton(0), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0),
                           input.touchCount()});
        }
        return out;
    }
};

// The touch count follows the held state: it is 1 on the press frame and while held, and already 0
// on the release frame, where only the up flag is set.
constexpr FrameFlags kUp{false, false, false, 0};
constexpr FrameFlags kPressed{true, true, false, 1};
constexpr FrameFlags kHeld{true, false, false, 1};
constexpr FrameFlags kReleased{false, false, true, 0};

TEST_F(InputTest, DownAndUpFlagsHoldOnlyOnTheirFrames) {
    // The wait takes up the first frame, which therefore reads kUp. Press, move and release then
    // take a frame each, giving frames 1, 2 and 3, and the fifth frame shows that the up flag has
    // cleared.
    input.scripted.Wait(1.0f / 60.0f);
    input.scripted.Press({100, 200});
    input.scripted.Move({150, 200});
    input.scripted.Release();
    EXPECT_THAT(RunAndRecord(5), ElementsAre(kUp, kPressed, kHeld, kReleased, kUp));
    EXPECT_EQ(input.mousePosition(), glm::vec2(150, 200));  // kept after the release
}

TEST_F(InputTest, TapGivesDownAndUpOnConsecutiveFrames) {
    // One call queues both the press and the release. They must land on separate frames, or a
    // script reading the flags once per frame would miss one of them.
    input.scripted.Tap({300, 400});
    EXPECT_THAT(RunAndRecord(3), ElementsAre(kPressed, kReleased, kUp));
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    using E = engine::WindowPointerEvent;
    // Events pushed to the window count only once it is the chosen source; the other tests here
    // play the scripted one.
    input.UseSource(engine::InputSourceKind::Window);
    // All four events are queued before the first frame runs. The motion costs no frame of its
    // own, otherwise a kHeld would stand between the first kPressed and kReleased. The up and the
    // second down are each put off to a later frame, so no click is lost.
    input.window.Push({.kind = E::Kind::Down, .position = {10, 20}}, 2688);
    input.window.Push({.kind = E::Kind::Motion, .position = {30, 20}}, 2688);
    input.window.Push({.kind = E::Kind::Up, .position = {30, 20}}, 2688);
    input.window.Push({.kind = E::Kind::Down, .position = {50, 20}}, 2688);
    EXPECT_THAT(RunAndRecord(4), ElementsAre(kPressed, kReleased, kPressed, kHeld));
}

TEST_F(InputTest, DeltaIsZeroOnThePressFrameThenFollowsTheMoves) {
    // Places the pointer at a known spot first, so the press is a jump of (500, 800). That jump
    // must read as a zero delta, as when a finger lands somewhere new; only the later move counts:
    // 650 - 500 = 150 and 790 - 800 = -10.
    input.scripted.Move({0, 0});
    input.scripted.Press({500, 800});
    input.scripted.Move({650, 790});
    std::vector<glm::vec2> deltas;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        deltas.push_back(input.mouseDelta());
    }
    EXPECT_THAT(deltas, ElementsAre(glm::vec2(0, 0), glm::vec2(0, 0), glm::vec2(150, -10)));
}

TEST_F(InputTest, HoldLastsItsSecondsOfRealTimeWhateverTheFrameRateOrTimeScale) {
    struct Case {
        float dt;
        float timeScale;
        int heldFrames;  // the press frame and the held ones; the release frame reads up
    };
    // The expected count is the hold divided by the frame time: 0.5 / (1/60) = 30, 0.5 / 0.02 =
    // 25, 0.5 / (1/30) = 15. The press frame is included, because the hold is measured from it.
    const Case cases[] = {
        {1.0f / 60.0f, 1.0f, 30},
        {1.0f / 60.0f, 0.2f, 30},  // slow motion does not stretch a hold
        {0.02f, 1.0f, 25},         // 25 x 0.02f falls just short of 0.5 in float
        {1.0f / 30.0f, 1.0f, 15},
    };
    for (const Case& c : cases) {
        // The frame time is part of the configuration an engine is built with, so each case needs
        // an engine of its own instead of the fixture's.
        engine::EngineConfig config = Config();
        config.headlessDeltaTime = c.dt;
        engine::Engine e(config);
        e.time.timeScale = c.timeScale;
        e.input.scripted.Press({100, 100});
        e.input.scripted.Hold(0.5f);
        e.input.scripted.Release();
        int held = 0;
        // Sixty frames are twice the longest expected hold, so a hold that ran too long would show
        // up as a larger count instead of being cut off.
        for (int i = 0; i < 60; ++i) {
            e.RunFrames(1);
            held += e.input.GetMouseButton(0) ? 1 : 0;
        }
        EXPECT_EQ(held, c.heldFrames) << "dt " << c.dt << ", time scale " << c.timeScale;
    }
}

TEST_F(InputTest, PanBeginsOnThePressExecutesEachHeldFrameAndEndsOnTheRelease) {
    struct Report {
        long frame;
        PanGestureState state;
    };
    std::vector<Report> reports;
    // The engine's frame number is stored with each report, so the checks below can tell a skipped
    // or doubled frame from a correct total.
    input.pan.stateUpdated.AddListener([&](const PanGestureState& s) {
        reports.push_back({engine.time.frameCount, s});
    });
    // At 60 frames a second each 0.25 s hold is 15 frames: the press plays on frame 0, the move on
    // frame 15 and the release on frame 30.
    ASSERT_TRUE(
        input.scripted.LoadScript("press 100 100\nhold 0.25\nmove 160 100\nhold 0.25\nrelease\n", "pan"));
    std::vector<PanPhase> polled;
    // One frame more than the gesture lasts, so that polled[31] can show the return to idle.
    for (int i = 0; i < 32; ++i) {
        Frames(1);
        polled.push_back(input.pan.state().phase);
    }

    // One began, 29 executing and one ended. Since reporting starts on frame 0 and happens once
    // per frame, the index of a report is also its frame number. The check must be fatal because
    // fixed indexes are read below.
    ASSERT_EQ(reports.size(), 31u);
    EXPECT_EQ(reports.front().frame, 0);
    EXPECT_EQ(reports.front().state.phase, PanPhase::Began);
    int executing = 0;
    for (size_t i = 1; i + 1 < reports.size(); ++i) {
        executing += reports[i].state.phase == PanPhase::Executing ? 1 : 0;
        EXPECT_EQ(reports[i].frame, static_cast<long>(i));  // once per frame, none skipped
    }
    EXPECT_EQ(executing, 29);  // frames 1..29; 0.5 s at 60 fps, less the press frame
    // The frame on which the move plays; its delta is the whole step from x 100 to x 160.
    const Report& moved = reports[15];
    EXPECT_EQ(moved.state.delta, glm::vec2(60, 0));
    EXPECT_EQ(moved.state.position, glm::vec2(160, 100));
    const Report& ended = reports.back();
    EXPECT_EQ(ended.frame, 30);
    EXPECT_EQ(ended.state.phase, PanPhase::Ended);
    EXPECT_EQ(ended.state.startPosition, glm::vec2(100, 100));
    EXPECT_EQ(ended.state.position, glm::vec2(160, 100));
    // The release brings no movement, so the last report has a zero delta while its position stays
    // where the move left it.
    EXPECT_EQ(ended.state.delta, glm::vec2(0, 0));
    // Polling sees the same phases; frames without a report read idle.
    EXPECT_EQ(polled[0], PanPhase::Began);
    EXPECT_EQ(polled[29], PanPhase::Executing);
    EXPECT_EQ(polled[30], PanPhase::Ended);
    EXPECT_EQ(polled[31], PanPhase::Idle);
    EXPECT_FALSE(input.pan.IsActive());
}

TEST_F(InputTest, PanReportsAfterStartAndBeforeUpdateOfTheSameFrame) {
    // The recorder writes at tear-down too: the log must outlive the engine's shutdown.
    std::vector<std::string>& log = hooks;
    Make("a").AddComponent<testing_support::Recorder>(&log, "a");
    // The listener writes to the same log as the recorder, so the order of the entries is the
    // order of the calls within the frame.
    input.pan.stateUpdated.AddListener([&](const PanGestureState& s) {
        log.push_back(s.phase == PanPhase::Began ? "pan.Began" : "pan.other");
    });
    input.scripted.Press({1, 1});
    // Drops whatever was written while the component was being added, leaving just the entries of
    // the one frame under test.
    log.clear();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("a.Start", "pan.Began", "a.Update", "a.LateUpdate", "a.OnEndOfFrame"));
}

}  // namespace

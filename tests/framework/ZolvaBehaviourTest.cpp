// The behaviour base: how the hub's registry slot is filled, the quitting/destroyed flag,
// delayed callbacks against the time scale, and the on-screen keyboard's completion.
#include <gmock/gmock.h>

#include "framework/ZolvaBehaviour.h"
#include "services/ZolvaManager.h"
#include "support/GameSlots.h"
#include "support/SceneFixture.h"

using Zolva::ZolvaBehaviour;
using Zolva::GameUtils::ZolvaManager;

namespace {

// A behaviour with nothing of its own except a hook on destruction, so the tests exercise
// ZolvaBehaviour itself. Adding one to the scene is also what makes the base fill the hub slot.
class Probe : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(Probe)

    // Reports the flag as the destroy hook leaves it (the component is gone right after).
    std::function<void(bool)> onDestroyed;

protected:
    void OnDestroy() override {
        // The base runs first because it settles the flag; reading the flag before this call would
        // report its state from before the destruction.
        ZolvaBehaviour::OnDestroy();
        if (onDestroyed) onDestroyed(isDestroyingNotQuitting());
    }
};

class ZolvaBehaviourTest : public testing_support::SceneFixture {
protected:
    // The registry is process-wide: every test starts from empty slots.
    static void ClearRegistry() { testing_support::ClearGameSlots(); }
    void SetUp() override { ClearRegistry(); }
    // The slots are cleared after the scene is torn down, so whatever the teardown still writes to
    // them is gone too.
    void TearDown() override {
        SceneFixture::TearDown();
        ClearRegistry();
    }

    Probe& MakeProbe(const std::string& name = "probe") { return Make(name).AddComponent<Probe>(); }
    ZolvaManager& MakeHub() { return Make("ZolvaManager").AddComponent<ZolvaManager>(); }

    // Raised by the callbacks under test. A test that loops over cases sets it back to 0 for each
    // one.
    int calls = 0;
    // Frames run until the call happens (at most `limit`); -1 when it never does.
    int FramesUntilCalled(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (calls > 0) return frame;
        }
        return -1;
    }
};

TEST_F(ZolvaBehaviourTest, HubSlotIsFilledByTheFirstComponentCreatedAfterTheHub) {
    MakeProbe("early");
    EXPECT_EQ(ZolvaBehaviour::ZOLVAMANAGER, nullptr) << "no hub yet";
    ZolvaManager& hub = MakeHub();
    EXPECT_EQ(ZolvaBehaviour::ZOLVAMANAGER, nullptr) << "the hub does not write the slot itself";
    MakeProbe("late");
    EXPECT_EQ(ZolvaBehaviour::zolvaManager().Get(), &hub);
}

// The setter is tried on an empty slot and on a filled one. The slot stays null after the first
// write, the probe then fills it with the first hub, and the second write doesn't replace that
// hub.
TEST_F(ZolvaBehaviourTest, WritingTheHubPropertyHasNoEffect) {
    ZolvaManager& hub = MakeHub();
    ZolvaBehaviour::SetZolvaManager(&hub);
    EXPECT_EQ(ZolvaBehaviour::ZOLVAMANAGER, nullptr);
    MakeProbe();
    ZolvaManager& second = Make("second").AddComponent<ZolvaManager>();  // removes itself at the frame's end
    ZolvaBehaviour::SetZolvaManager(&second);
    EXPECT_EQ(ZolvaBehaviour::ZOLVAMANAGER.Get(), &hub);
}

// Nothing here resets the slot: it compares equal to null because the object it refers to is gone
// once the frame has run.
TEST_F(ZolvaBehaviourTest, HubSlotComparesEmptyOnceTheHubIsDestroyed) {
    ZolvaManager& hub = MakeHub();
    MakeProbe();
    ASSERT_EQ(ZolvaBehaviour::ZOLVAMANAGER.Get(), &hub);
    engine.scene.Destroy(hub.gameObject());
    Frames(1);
    EXPECT_EQ(ZolvaBehaviour::ZOLVAMANAGER, nullptr);
}

// With the five registering classes still to come, only the empty registry can be checked:
// the hub alone does not make the registry ready.
TEST_F(ZolvaBehaviourTest, IsInitIsFalseWithOnlyTheHub) {
    EXPECT_FALSE(ZolvaBehaviour::IsInit());
    MakeHub();
    MakeProbe();
    // Without a filled slot the check below would only repeat the empty-registry case above.
    ASSERT_NE(ZolvaBehaviour::ZOLVAMANAGER, nullptr);
    EXPECT_FALSE(ZolvaBehaviour::IsInit());
}

TEST_F(ZolvaBehaviourTest, DestroyedWhileQuittingKeepsTheFlagClear) {
    struct Case {
        const char* what;
        bool quit;  // else destroyed during play
        bool expected;
    };
    for (Case c : {Case{"during play", false, true}, Case{"while quitting", true, false}}) {
        SCOPED_TRACE(c.what);
        Probe& probe = MakeProbe();
        // Starts as the opposite of the expected flag, so a hook that never reports can't pass by
        // luck.
        bool seen = !c.expected;
        bool destroyed = false;
        // The hook holds references to locals of this pass, so the probe has to be destroyed
        // before the pass ends; the frame run below sees to that.
        probe.onDestroyed = [&](bool flag) {
            seen = flag;
            destroyed = true;
        };
        Frames(1);
        if (c.quit) {
            engine.Quit();
        } else {
            engine.scene.Destroy(probe);
        }
        Frames(1);
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(seen, c.expected);
    }
}

// With the time scale at 0 a scaled wait would never advance, so the second case passes only if
// the delay counts real time. Half a second at 1/60 s a frame is 30 frames, and one more is
// allowed.
TEST_F(ZolvaBehaviourTest, InvokeCallbackWaitsHalfASecondOfScaledOrRealTime) {
    struct Case {
        bool unscaleTIme;
        float timeScale;  // real time runs on while the game is frozen
    };
    for (Case c : {Case{false, 1.0f}, Case{true, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "unscaled " << c.unscaleTIme << " scale " << c.timeScale);
        Probe& probe = MakeProbe();
        calls = 0;
        engine.time.timeScale = c.timeScale;
        probe.InvokeCallback(
            0.5f, [this] { ++calls; }, c.unscaleTIme);
        int frames = FramesUntilCalled(600);
        EXPECT_GE(frames, 30);  // frames of 1/60 s
        EXPECT_LE(frames, 31);
        // Put back before the next case, which sets its own scale.
        engine.time.timeScale = 1.0f;
        engine.scene.Destroy(probe);
        Frames(1);
    }
}

// The 300 frozen frames are five real seconds, ten times the delay, yet none of it counts: the
// full 30 frames are still needed after the scale is raised. The last 60 frames show that the
// callback doesn't repeat.
TEST_F(ZolvaBehaviourTest, ScaledCallbackRunsOnceTheTimeScaleIsRaised) {
    Probe& probe = MakeProbe();
    engine.time.timeScale = 0.0f;
    probe.InvokeCallback(
        0.5f, [this] { ++calls; }, false);
    Frames(300);
    EXPECT_EQ(calls, 0);
    engine.time.timeScale = 1.0f;
    int frames = FramesUntilCalled(60);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    Frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(ZolvaBehaviourTest, CallbackNeverRunsWhenTheComponentIsDisabledOrDestroyedFirst) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        Probe& probe = MakeProbe();
        calls = 0;
        probe.InvokeCallback(
            0.5f, [this] { ++calls; }, true);
        // Ten frames are about 0.17 s, so the 0.5 s wait is still pending when the probe is
        // disabled or destroyed. The 60 frames afterwards run well past its end.
        Frames(10);
        if (destroy)
            engine.scene.Destroy(probe);
        else
            probe.SetEnabled(false);
        Frames(60);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(ZolvaBehaviourTest, BuiltCallbackWaitsForStart) {
    Probe& probe = MakeProbe();
    // Unlike InvokeCallback, this hands back the sequence without starting it. The delay of 0.1 s
    // is 6 frames, so 30 idle frames would reveal a wait that had started by itself.
    engine::Sequence& s = probe._InvokeCallback(0.1f, [this] { ++calls; });
    Frames(30);
    EXPECT_EQ(calls, 0);
    s.Start();
    Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(ZolvaBehaviourTest, KeyboardCallsBackOnlyWhenTheInputIsConfirmed) {
    using Status = engine::ScreenKeyboard::Status;
    struct Case {
        Status finish;
        bool called;
    };
    for (Case c : {Case{Status::Done, true}, Case{Status::Canceled, false}, Case{Status::LostFocus, false}}) {
        SCOPED_TRACE(static_cast<int>(c.finish));
        engine.platform.SetKeyboardSupported(true);
        Probe& probe = MakeProbe();
        std::vector<std::string> received;
        probe.OpenKeyboard([&](const std::string& text) { received.push_back(text); }, "start");
        engine::ScreenKeyboard* keyboard = engine.platform.currentKeyboard();
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard->text(), "start");
        Frames(3);
        // The text changes before the keyboard finishes, so a callback given the opening text
        // "start", or one made early, fails the exact match below.
        keyboard->SetText("typed");
        keyboard->Finish(c.finish);
        Frames(3);
        if (c.called)
            EXPECT_THAT(received, testing::ElementsAre("typed"));
        else
            EXPECT_TRUE(received.empty());
        engine.scene.Destroy(probe);
        Frames(1);
    }
}

TEST_F(ZolvaBehaviourTest, KeyboardWithoutPlatformSupportDoesNothing) {
    Probe& probe = MakeProbe();
    bool called = false;
    probe.OpenKeyboard([&](const std::string&) { called = true; }, "start");
    EXPECT_EQ(engine.platform.currentKeyboard(), nullptr);
    EXPECT_EQ(engine.sequences.Count(), 0u) << "no wait is started";
    Frames(10);
    EXPECT_FALSE(called);
}

// The scale is 1 at the fixture's initial size, and 624 by 1344 gives 0.5 both ways, which puts
// the reference at 1248 by 2688.
TEST_F(ZolvaBehaviourTest, ScreenScaleIsAgainstTheReferencePortrait) {
    Probe& probe = MakeProbe();
    EXPECT_FLOAT_EQ(probe.ScreenScaleW(), 1.0f);
    engine.platform.SetScreenSize(624, 1344);
    EXPECT_FLOAT_EQ(probe.ScreenScaleW(), 0.5f);
    EXPECT_FLOAT_EQ(probe.ScreenScaleH(), 0.5f);
}

}  // namespace

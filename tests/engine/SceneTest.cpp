// Lifecycle semantics of the scene: hook order within a frame, creation during Update,
// activation, execution order, deferred destruction and liveness.
#include <gmock/gmock.h>

#include "support/DrawingRenderer.h"
#include "support/Recorder.h"
#include "support/SceneFixture.h"

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using testing_support::Recorder;

namespace {

// Pins down when the scene calls each component hook, by having Recorder components write
// "tag.Hook" lines into the fixture's log and comparing that log with an exact list. Tests build
// objects, run frames through Tick or Frames, and often clear the log between steps so that only
// the frame of interest is compared. Other tests follow Ref handles to see when objects really
// die, or check the clock and the lookup by name and path.
class SceneTest : public testing_support::SceneFixture {
protected:
    std::vector<std::string> log;
    // Hooks of one tag, in order, without the per-frame noise of other tags.
    std::vector<std::string> Of(const std::string& tag) const {
        std::vector<std::string> out;
        // Only entries that begin with the tag and its dot count, so tag "a" does not pick up
        // "ab.Update". The prefix is cut off: "a.Update" is returned as "Update".
        for (const std::string& e : log)
            if (e.rfind(tag + ".", 0) == 0) out.push_back(e.substr(tag.size() + 1));
        return out;
    }
};

TEST_F(SceneTest, OneFrameRunsHooksInFrameOrder) {
    Make("a").AddComponent<Recorder>(&log, "a");
    // Drops the Awake and OnEnable lines that adding the component has already written.
    log.clear();
    engine.Tick(0.02f);  // the physics step comes before Start, so it waits for the next frame
    EXPECT_THAT(log, ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.OnEndOfFrame"));
    log.clear();
    engine.Tick(0.02f);
    EXPECT_THAT(log, ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnEndOfFrame"));
}

TEST_F(SceneTest, AwakeAndOnEnableRunAtCreationStartBeforeFirstUpdate) {
    Make("a").AddComponent<Recorder>(&log, "a");
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));
    Frames(2);
    // FixedUpdate is missing from the first frame because physics runs ahead of Start, and a
    // component gets no step before it has started.
    EXPECT_THAT(Of("a"), ElementsAre("Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnEndOfFrame",
                                     "FixedUpdate", "Update", "LateUpdate", "OnEndOfFrame"));
}

TEST_F(SceneTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    // Made without a log, so the spawner's own hooks leave no lines in the exact lists below.
    Recorder& spawner = Make("spawner").AddComponent<Recorder>();
    bool spawned = false;
    spawner.onUpdate = [&](Recorder& self) {
        // onUpdate runs again in the second frame. Without this flag a second child with the same
        // tag would add its Awake and OnEnable to the log.
        if (spawned) return;
        spawned = true;
        self.GetEngine().scene.CreateObject("child").AddComponent<Recorder>(&log, "b");
        log.push_back("spawned");
    };
    Frames(1);
    // Awake at once; nothing else in the frame that made it.
    EXPECT_THAT(log, ElementsAre("b.Awake", "b.OnEnable", "spawned"));
    log.clear();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("b.Start", "b.Update", "b.LateUpdate", "b.OnEndOfFrame"));
}

TEST_F(SceneTest, LateUpdateAndEndOfFrameWaitForStart) {
    // A component made during Update must not get LateUpdate before its Start either.
    Recorder& spawner = Make("spawner").AddComponent<Recorder>();
    spawner.onUpdate = [&](Recorder& self) {
        // frameCount is still 0 during the first frame's Update, so only that frame creates an
        // object.
        if (self.GetTime().frameCount == 0) self.GetEngine().scene.CreateObject("c").AddComponent<Recorder>(&log, "c");
    };
    Frames(2);
    // Two frames ran but only one set of frame hooks appears: the frame that made the object gave
    // it Awake and OnEnable, and the next gave it the rest.
    EXPECT_THAT(Of("c"), ElementsAre("Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnEndOfFrame"));
}

TEST_F(SceneTest, InactiveObjectAwakesWhenFirstActivated) {
    auto& o = Make("o");
    o.SetActive(false);
    // Adding to an inactive object runs no hook. Awake is held back until the first activation,
    // even if frames pass in between.
    o.AddComponent<Recorder>(&log, "o");
    Frames(2);
    EXPECT_TRUE(log.empty());
    o.SetActive(true);
    EXPECT_THAT(log, ElementsAre("o.Awake", "o.OnEnable"));
    o.SetActive(false);
    o.SetActive(true);
    // Awake runs once in a component's life, so the second activation brings only OnEnable.
    EXPECT_THAT(Of("o"), ElementsAre("Awake", "OnEnable", "OnDisable", "OnEnable"));
}

TEST_F(SceneTest, DeactivatingParentDisablesChildren) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent);
    child.AddComponent<Recorder>(&log, "c");
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched. Only the combined state changes, which is why
    // reactivating the parent is enough to bring the child back.
    EXPECT_TRUE(child.activeSelf());
    // Removes the lines from creation and from the deactivation itself, so that anything left
    // after the frame would be a hook that ran while inactive.
    log.clear();
    Frames(1);
    EXPECT_TRUE(log.empty()) << "no hooks run under an inactive parent";
    parent.SetActive(true);
    EXPECT_THAT(log, ElementsAre("c.OnEnable"));
}

TEST_F(SceneTest, UpdateFollowsExecutionOrderThenHierarchy) {
    // Orders are set by type name, so the name here must match what the class returns from
    // TypeName. A lower number runs earlier.
    engine.scene.SetExecutionOrder("Late", 10);
    engine.scene.SetExecutionOrder("Early", -10);
    struct Late : Recorder {
        using Recorder::Recorder;
        const char* TypeName() const override { return "Late"; }
    };
    struct Early : Recorder {
        using Recorder::Recorder;
        const char* TypeName() const override { return "Early"; }
    };
    Make("1").AddComponent<Late>(&log, "late");
    Make("2").AddComponent<Recorder>(&log, "mid1");
    Make("3").AddComponent<Early>(&log, "early");
    Make("4").AddComponent<Recorder>(&log, "mid2");
    Frames(1);
    log.clear();
    Frames(1);
    std::vector<std::string> updates;
    // The dot matters: "a.LateUpdate" and "a.FixedUpdate" also end in "Update" but not in
    // ".Update".
    for (const auto& e : log)
        if (e.ends_with(".Update")) updates.push_back(e);
    // The two plain recorders have no order set and fall between -10 and 10. Between themselves
    // they keep the order of their objects, "2" before "4".
    EXPECT_THAT(updates, ElementsAre("early.Update", "mid1.Update", "mid2.Update", "late.Update"));
}

// An Update that only shows things runs in its place when frames are drawn, and not at all
// when they are not; its other hooks run either way.
TEST_F(SceneTest, AnUpdateThatOnlyShowsRunsOnlyWhenFramesAreDrawn) {
    struct Shows : Recorder {
        using Recorder::Recorder;
        bool UpdateOnlyShows() const override { return true; }
    };
    Make("1").AddComponent<Recorder>(&log, "a");
    Make("2").AddComponent<Shows>(&log, "shown");
    Make("3").AddComponent<Recorder>(&log, "b");
    Frames(1);
    log.clear();
    Frames(1);
    EXPECT_THAT(Of("shown"), AllOf(Contains("LateUpdate"), Not(Contains("Update"))));
    EXPECT_THAT(Of("a"), Contains("Update"));
    // The renderer is swapped while the components are live, so the next frame must take up the
    // skipped Update without anything being added again.
    engine.renderer = std::make_unique<testing_support::DrawingRenderer>();
    log.clear();
    Frames(1);
    std::vector<std::string> updates;
    for (const auto& e : log)
        if (e.ends_with(".Update")) updates.push_back(e);
    EXPECT_THAT(updates, ElementsAre("a.Update", "shown.Update", "b.Update"));
}

TEST_F(SceneTest, SceneLoadAwakesByExecutionOrder) {
    engine.scene.SetExecutionOrder("First", -100);
    struct First : Recorder {
        using Recorder::Recorder;
        const char* TypeName() const override { return "First"; }
    };
    // The root's recorder is added before the hub's, so running Awake at once would log the root
    // first. LoadRoot holds the hooks back until the whole tree is built and then goes by
    // execution order.
    engine::CodeTemplate scene("Main", [&](engine::GameObject& root) {
        root.AddComponent<Recorder>(&log, "root");
        engine.scene.CreateObject("hub", &root.transform()).AddComponent<First>(&log, "hub");
    });
    engine.scene.LoadRoot(scene);
    EXPECT_THAT(log, ElementsAre("hub.Awake", "hub.OnEnable", "root.Awake", "root.OnEnable"));
}

TEST_F(SceneTest, DestroyIsDeferredToEndOfFrameWithChildren) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent);
    Recorder& r = child.AddComponent<Recorder>(&log, "c");
    // A Ref compares equal to null once its target is destroyed, so it can be checked after the
    // object is gone, which a plain reference could not.
    engine::Ref<engine::GameObject> parentRef(parent);
    engine::Ref<Recorder> childRef(r);
    Frames(1);
    engine.scene.Destroy(parent);
    EXPECT_NE(parentRef, nullptr) << "still alive until the end of the frame";
    EXPECT_NE(childRef, nullptr);
    log.clear();
    Frames(1);
    EXPECT_EQ(parentRef, nullptr);
    EXPECT_EQ(childRef, nullptr);
    // The child still gets a full frame after Destroy was called on its parent. OnDisable and
    // OnDestroy come only after OnEndOfFrame.
    EXPECT_THAT(log, ElementsAre("c.FixedUpdate", "c.Update", "c.LateUpdate", "c.OnEndOfFrame", "c.OnDisable",
                                 "c.OnDestroy"));
    EXPECT_EQ(engine.scene.objectCount(), 0u);
}

TEST_F(SceneTest, DestroyWithDelayWaitsScaledTime) {
    auto& o = Make("o");
    engine::Ref<engine::GameObject> ref(o);
    engine.scene.Destroy(o, 0.5f);
    Frames(29);  // 29/60 s < 0.5 s
    EXPECT_NE(ref, nullptr);
    // Brings the total to 31 frames, about 0.517 s. Checking at 29 and 31 avoids the exact
    // 30-frame mark, where rounding could decide either way.
    Frames(2);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(SceneTest, DestroyingAComponentKeepsTheObject) {
    auto& o = Make("o");
    Recorder& r = o.AddComponent<Recorder>(&log, "o");
    engine::Ref<Recorder> ref(r);
    engine.scene.Destroy(r);
    Frames(1);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    // Only the component went, so its object still counts.
    EXPECT_EQ(engine.scene.objectCount(), 1u);
}

TEST_F(SceneTest, RefOfAComponentIsNullOnceItsObjectIsDestroyed) {
    auto& o = Make("o");
    // The handle is held as the base type, so this also covers a Ref that does not name the
    // component's own class.
    engine::Ref<engine::Component> c(o.AddComponent<Recorder>());
    engine::Ref<engine::Transform> t(o.transform());
    engine.scene.Destroy(o);
    Frames(1);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(t, nullptr);
    EXPECT_FALSE(c);
}

TEST_F(SceneTest, DisabledComponentGetsNoUpdateButStillAwakes) {
    auto& o = Make("o");
    auto component = std::make_unique<Recorder>(&log, "o");
    // Disabled before it joins the object. Doing it afterwards would let OnEnable run on joining
    // and a later OnDisable follow.
    component->SetEnabled(false);
    o.AddComponent(std::move(component));
    Frames(2);
    EXPECT_THAT(log, ElementsAre("o.Awake"));
    o.GetComponent<Recorder>()->SetEnabled(true);
    Frames(1);
    // Start was not used up by the two disabled frames. It waits for the first frame in which the
    // component is enabled.
    EXPECT_THAT(Of("o"), ElementsAre("Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnEndOfFrame"));
}

TEST_F(SceneTest, QuitRunsQuitHooksThenDestroysEverything) {
    Make("a").AddComponent<Recorder>(&log, "a");
    Frames(1);
    log.clear();
    engine.Quit();
    // Quit lets one more frame finish and then shuts down. The log below holds a single frame, so
    // the other two calls run no hooks.
    Frames(3);
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_THAT(log, ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnEndOfFrame", "a.OnApplicationQuit",
                                 "a.OnDisable", "a.OnDestroy"));
}

TEST_F(SceneTest, PhysicsStepsFollowScaledTime) {
    Make("a").AddComponent<Recorder>(&log, "a");
    // A frame of zero length gets Start out of the way without adding any time towards a physics
    // step.
    engine.Tick(0.0f);  // started
    struct Case {
        float timeScale;
        float frameSeconds;
        int frames;
        int expectedSteps;
    };
    // The counts follow from a step of 0.02 s: ten frames of 0.01 s make 0.1 s, which is 5 steps,
    // and ten of 0.02 s at half scale make the same 0.1 s. At scale 0 no scaled time passes, so
    // there are none.
    for (Case c : {Case{1.0f, 0.02f, 10, 10}, Case{1.0f, 0.01f, 10, 5}, Case{0.5f, 0.02f, 10, 5}, Case{0.0f, 0.02f, 10, 0}}) {
        engine.time.timeScale = c.timeScale;
        log.clear();
        for (int i = 0; i < c.frames; ++i) engine.Tick(c.frameSeconds);
        EXPECT_EQ(std::count(log.begin(), log.end(), "a.FixedUpdate"), c.expectedSteps)
            << "scale " << c.timeScale << " dt " << c.frameSeconds;
    }
}

TEST_F(SceneTest, TimeClampsLongFramesAndScalesDelta) {
    engine.time.timeScale = 0.5f;
    // The 2 s frame is cut to 0.333 s first and scaled afterwards: 0.333 * 0.5 = 0.1665. Scaling
    // first would give 1 s, and cutting that would leave 0.333 for deltaTime.
    engine.Tick(2.0f);
    EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 0.333f);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 0.1665f);
    EXPECT_EQ(engine.time.frameCount, 1);
}

TEST_F(SceneTest, FindByNameAndPath) {
    auto& a = Make("A");
    auto& b = Make("B", &a);
    Make("C", &b);
    auto& c2 = Make("C", &a);
    // Two objects are called "C". A bare name finds the one under B, which comes first both depth
    // first and by creation.
    EXPECT_EQ(engine.scene.Find("C"), &b.transform().GetChild(0)->gameObject());
    // A path goes down one child per part, so the deeper C under B does not match "A/C".
    EXPECT_EQ(engine.scene.Find("A/C"), &c2);
    EXPECT_EQ(engine.scene.Find("A/B/C")->transform().parent(), &b.transform());
    EXPECT_EQ(engine.scene.Find("nope"), nullptr);
}

}  // namespace

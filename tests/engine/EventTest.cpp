// Events: listeners run in subscription order, those of a destroyed owner are skipped, and
// listeners added while the event runs wait for the next Invoke.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "support/Recorder.h"
#include "support/SceneFixture.h"

using testing::ElementsAre;
using testing_support::Recorder;

namespace {

// Follows an Event<int> through subscription, Invoke and the destruction of listener owners. Note
// makes a listener that appends its name and the value to heard, so "a" called with 7 leaves "a7",
// and comparing the whole list shows order, omissions and repeats at once. Tests that destroy an
// owner run a frame before the next Invoke, since destruction takes effect only then.
class EventTest : public testing_support::SceneFixture {
protected:
    std::vector<std::string> heard;
    engine::Event<int> onValue;

    std::function<void(int)> Note(const std::string& who) {
        // The name is captured by value because the listener runs long after the argument is gone.
        return [this, who](int v) { heard.push_back(who + std::to_string(v)); };
    }
};

TEST_F(EventTest, ListenersRunInSubscriptionOrderWithTheArguments) {
    Recorder& owner = Make("owner").AddComponent<Recorder>();
    onValue.AddListener(Note("a"));
    // A listener tied to an owner takes its turn among those without one; there is no separate
    // order for the two kinds.
    onValue.AddListener(owner, Note("b"));
    onValue.AddListener(Note("c"));
    onValue.Invoke(7);
    onValue.Invoke(8);
    EXPECT_THAT(heard, ElementsAre("a7", "b7", "c7", "a8", "b8", "c8"));
}

TEST_F(EventTest, ListenerOfADestroyedOwnerIsSkipped) {
    struct Case {
        const char* what;
        bool destroyObject;  // else only the component
    };
    for (Case c : {Case{"component", false}, Case{"object", true}}) {
        SCOPED_TRACE(c.what);
        heard.clear();
        // The event is shared by both cases, so the kept listener of the first would otherwise be
        // heard again in the second.
        onValue.RemoveAllListeners();
        engine::GameObject& doomed = Make("doomed");
        Recorder& gone = doomed.AddComponent<Recorder>();
        Recorder& kept = Make("kept").AddComponent<Recorder>();
        onValue.AddListener(gone, Note("gone"));
        onValue.AddListener(kept, Note("kept"));
        if (c.destroyObject)
            engine.scene.Destroy(doomed);
        else
            engine.scene.Destroy(gone);
        onValue.Invoke(1);  // destruction waits for the end of the frame
        Frames(1);
        onValue.Invoke(2);
        EXPECT_THAT(heard, ElementsAre("gone1", "kept1", "kept2"));
        EXPECT_EQ(onValue.ListenerCount(), 1u) << "the dead listener is dropped";
    }
}

TEST_F(EventTest, ListenerAddedDuringInvokeRunsFromTheNextInvoke) {
    bool added = false;
    onValue.AddListener([&](int v) {
        heard.push_back("first" + std::to_string(v));
        // Without this guard every Invoke would subscribe one more late listener.
        if (!added) {
            added = true;
            onValue.AddListener(Note("late"));
        }
    });
    onValue.Invoke(1);
    EXPECT_THAT(heard, ElementsAre("first1"));
    onValue.Invoke(2);
    EXPECT_THAT(heard, ElementsAre("first1", "first2", "late2"));
}

TEST_F(EventTest, OwnerDestroyedByAnEarlierListenerStillHearsThisFrame) {
    // Destruction is deferred, so the owner is alive for the rest of this Invoke.
    Recorder& owner = Make("owner").AddComponent<Recorder>();
    engine::Ref<Recorder> ref(owner);
    onValue.AddListener([&](int) {
        // The Ref tests false once the owner is gone, so the second Invoke does not try to destroy
        // it again.
        if (ref) engine.scene.Destroy(*ref);
    });
    // Subscribed after the destroying listener, so it runs when Destroy has already been called
    // and still records "owner1".
    onValue.AddListener(owner, Note("owner"));
    onValue.Invoke(1);
    Frames(1);
    onValue.Invoke(2);
    EXPECT_THAT(heard, ElementsAre("owner1"));
}

}  // namespace

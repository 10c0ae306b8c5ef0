// The scene keeps its per-hook lists in execution order then hierarchy order in place: whatever
// objects are made, moved, reordered, switched off or destroyed between frames, Update walks
// exactly the components the hierarchy says, in its order. Only components that override a hook
// are walked for it, and a subclass that declares no type of its own is walked for every hook.
// An Update that only shows things is walked only while frames are drawn.
#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <set>

#include "support/DrawingRenderer.h"
#include "support/SceneFixture.h"

namespace {

// Notes its id into the test's list at each Update.
class Ticker : public engine::Component {
    ENGINE_COMPONENT(Ticker)
public:
    int id = 0;
    std::vector<int>* updates = nullptr;
    void Update() override { updates->push_back(id); }
};

class EarlyTicker : public Ticker {
    ENGINE_COMPONENT(EarlyTicker)
};

class LateTicker : public Ticker {
    ENGINE_COMPONENT(LateTicker)
};

class ShownTicker : public Ticker {
    ENGINE_COMPONENT(ShownTicker)
public:
    bool UpdateOnlyShows() const override { return true; }
};

// No Update of its own.
class Quiet : public engine::Component {
    ENGINE_COMPONENT(Quiet)
public:
    int lateUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};

// Declares no type of its own: walked for every hook, so its Update runs.
class QuietWithUpdate : public Quiet {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class SceneOrderTest : public testing_support::SceneFixture {
protected:
    SceneOrderTest() {
        engine.scene.SetExecutionOrder("EarlyTicker", -5);
        engine.scene.SetExecutionOrder("LateTicker", 7);
    }

    // What Update must walk now: active objects depth first, their enabled tickers in order,
    // then stably by execution order.
    std::vector<int> Expected() const {
        std::vector<const Ticker*> tickers;
        std::vector<const engine::Transform*> stack(engine.scene.roots().rbegin(), engine.scene.roots().rend());
        while (!stack.empty()) {
            const engine::Transform* t = stack.back();
            stack.pop_back();
            if (!t->gameObject().activeInHierarchy()) continue;
            for (const auto& c : t->gameObject().components())
                if (auto* ticker = dynamic_cast<const Ticker*>(c.get());
                    ticker && ticker->enabled() && (engine.renderer->drawsFrames() || !ticker->UpdateOnlyShows()))
                    tickers.push_back(ticker);
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
        }
        auto order = [this](const Ticker* t) { return engine.scene.ExecutionOrderOf(t->TypeName()); };
        std::stable_sort(tickers.begin(), tickers.end(), [&](auto* a, auto* b) { return order(a) < order(b); });
        std::vector<int> ids;
        for (const Ticker* t : tickers) ids.push_back(t->id);
        return ids;
    }

    engine::GameObject& Spawn(std::mt19937& random, engine::Transform* parent) {
        engine::GameObject& o = engine.scene.CreateObject("o" + std::to_string(nextId), parent);
        int kinds = std::uniform_int_distribution<int>(1, 3)(random);
        for (int k = 0; k < kinds; ++k) {
            switch (std::uniform_int_distribution<int>(0, 4)(random)) {
                case 0: Track(o.AddComponent<Ticker>()); break;
                case 1: Track(o.AddComponent<EarlyTicker>()); break;
                case 2: Track(o.AddComponent<LateTicker>()); break;
                case 3: Track(o.AddComponent<ShownTicker>()); break;
                default: o.AddComponent<Quiet>(); break;
            }
        }
        return o;
    }

    void Track(Ticker& ticker) {
        ticker.id = nextId++;
        ticker.updates = &updates;
    }

    std::vector<engine::GameObject*> Live() const {
        std::vector<engine::GameObject*> out;
        std::vector<engine::Transform*> stack(engine.scene.roots().begin(), engine.scene.roots().end());
        while (!stack.empty()) {
            engine::Transform* t = stack.back();
            stack.pop_back();
            if (!t->gameObject().IsDestroyScheduled()) out.push_back(&t->gameObject());
            for (engine::Transform* c : t->children()) stack.push_back(c);
        }
        return out;
    }

    std::vector<int> updates;
    int nextId = 1;
};

TEST_F(SceneOrderTest, UpdateFollowsTheHierarchyThroughEveryKindOfChange) {
    std::mt19937 random(11);
    for (int i = 0; i < 20; ++i) Spawn(random, nullptr);
    for (int frame = 0; frame < 300; ++frame) {
        // Halfway, a type's execution order changes under live components.
        if (frame == 150) engine.scene.SetExecutionOrder("LateTicker", -9);
        std::vector<engine::GameObject*> live = Live();
        auto any = [&]() -> engine::GameObject& {
            return *live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)];
        };
        for (int op = 0; op < 4 && !live.empty(); ++op) {
            engine::GameObject& o = any();
            switch (std::uniform_int_distribution<int>(0, 7)(random)) {
                case 0: Spawn(random, &o.transform()); break;
                case 1: Spawn(random, nullptr); break;
                case 2: {
                    engine::GameObject& to = any();
                    o.transform().SetParent(std::bernoulli_distribution(0.2)(random) ? nullptr : &to.transform());
                    break;
                }
                case 3: o.transform().SetSiblingIndex(std::uniform_int_distribution<int>(0, 4)(random)); break;
                case 4: if (live.size() > 10) engine.scene.Destroy(o); break;
                case 5: o.SetActive(!o.activeSelf()); break;
                case 6:  // frames start or stop being drawn
                    if (engine.renderer->drawsFrames())
                        engine.renderer = std::make_unique<engine::NullRenderer>(engine.log);
                    else
                        engine.renderer = std::make_unique<testing_support::DrawingRenderer>();
                    break;
                default:
                    if (!o.components().empty()) o.components().front()->SetEnabled(!o.components().front()->enabled());
                    break;
            }
        }
        std::vector<int> expected = Expected();
        updates.clear();
        Frames(1);
        ASSERT_EQ(updates, expected) << "frame " << frame;
    }
    // The list of every component, which only drawing asks for (so its joiners waited the whole
    // run while others came and went), holds exactly the live components.
    std::set<const engine::Component*> live;
    for (engine::GameObject* o : Live())
        for (const auto& c : o->components()) live.insert(c.get());
    const std::vector<engine::Component*>& every = engine.scene.OrderedComponents();
    EXPECT_EQ(every.size(), live.size());
    EXPECT_EQ(std::set<const engine::Component*>(every.begin(), every.end()), live);
}

TEST_F(SceneOrderTest, ManyObjectsMadeInOnePlaceKeepTheirOrder) {
    std::mt19937 random(3);
    engine::GameObject& first = Spawn(random, nullptr);
    Spawn(random, nullptr);
    // Each new child goes between the last one and the next root, until that room runs out and
    // the scene labels its objects again.
    for (int i = 0; i < 6000; ++i) Spawn(random, &first.transform());
    std::vector<int> expected = Expected();
    updates.clear();
    Frames(1);
    EXPECT_EQ(updates, expected);
}

TEST_F(SceneOrderTest, OnlyComponentsWithAHookAreWalkedForIt) {
    Quiet& quiet = Make("quiet").AddComponent<Quiet>();
    QuietWithUpdate& both = Make("both").AddComponent<QuietWithUpdate>();
    Frames(3);
    EXPECT_EQ(quiet.lateUpdates, 3);
    EXPECT_EQ(both.lateUpdates, 3);
    EXPECT_EQ(both.updates, 3);
}

}  // namespace

// Instantiate of a live object: names, placement, children and reflected fields are copied;
// references into the copied tree point into the copy, references outside are kept, and
// Awake runs for the copy with its references already in place. Every case runs on a tree that
// refers outside itself and on one that does not (it is copied without going through JSON).
#include <gmock/gmock.h>

#include <glm/gtx/string_cast.hpp>

#include "engine/scene/Reflector.h"
#include "support/SceneFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

// CloneProbe carries the kinds of field a copy has to handle and notes in Awake what it could see
// at that moment. CloneTest builds a tree with four probes, one of them disabled and one on an
// inactive object, and each test instantiates that tree and compares the copy with the original.
// The bool parameter decides whether the root's probe also refers to arena, which lies outside the
// tree.
class CloneProbe : public engine::Component {
public:
    ENGINE_COMPONENT(CloneProbe)

    void Reflect(engine::Reflector& r) override {
        r("count", count);
        r("speed", speed);
        r("label", label);
        r("offset", offset);
        r("tip", tip);
        r("target", target);
        r("partner", partner);
        r("tiers", tiers);
        r("points", points);
    }
    void Awake() override {
        ++awakeCalls;
        // Records the reference as it stands during Awake. If it were filled in only afterwards,
        // tip would look right later but this would stay null.
        tipAtAwake = tip.Get();
    }

    int count = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec3 offset{0.0f};
    Ref<Transform> tip;       // inside the tree
    Ref<GameObject> target;   // outside the tree
    Ref<CloneProbe> partner;  // a component inside the tree
    std::vector<int> tiers;
    std::vector<Ref<Transform>> points;  // inside and outside mixed

    // This and tipAtAwake are left out of Reflect, so a copy starts from the defaults. Were the
    // counter reflected, the copy would take over the original's 1 and reach 2 on waking.
    int awakeCalls = 0;
    Transform* tipAtAwake = nullptr;
};

// Never registered: the cloner cannot make one.
class Unregistered : public engine::Component {
    ENGINE_COMPONENT(Unregistered)
};

// The parameter: whether the tree refers to an object outside it.
class CloneTest : public testing_support::SceneFixture, public testing::WithParamInterface<bool> {
protected:
    CloneTest() {
        // Instantiate can make a new CloneProbe only once the type is registered.
        engine.components.Register<CloneProbe>();
        arena = &Make("arena");
        root = &Make("Spinner");
        root->transform().SetLocalPosition({1, 2, 3});
        root->transform().SetLocalEulerAngles({0, 30, 0});
        root->transform().SetLocalScale(glm::vec3(2.0f));
        root->SetLayer(3);
        body = &Make("body", root);
        body->transform().SetLocalPosition({0, 1, 0});
        tip = &Make("tip", body);
        tip->SetLayer(5);
        Make("slot", root);
        secondSlot = &Make("slot", root);  // same name as its sibling: found by index
        sleeping = &Make("sleeping", root);
        sleeping->SetActive(false);

        // Added before the disabled probe, so it is component 0 of body and the one that
        // GetComponent is expected to return there.
        partner = &body->AddComponent<CloneProbe>();
        partner->label = "partner";
        auto disabled = std::make_unique<CloneProbe>();
        // Switched off before it is added, so it joins the tree already disabled.
        disabled->SetEnabled(false);
        body->AddComponent(std::move(disabled));
        sleeping->AddComponent<CloneProbe>();

        // The root is active, so this probe wakes as it is added, while its fields are still
        // empty. Only a copy can have tip set during Awake.
        probe = &root->AddComponent<CloneProbe>();
        probe->count = 7;
        probe->speed = 2.5f;
        probe->label = "top";
        probe->offset = {0.5f, -1.0f, 4.0f};
        probe->tip = &tip->transform();
        probe->partner = partner;
        probe->tiers = {3, 1, 4};
        // The inside reference is present in both variants and comes first, so index 0 means the
        // same in each; the outside one is appended at index 1.
        probe->points = {Ref<Transform>(secondSlot->transform())};
        if (refersOutside) {
            probe->target = arena;
            probe->points.emplace_back(arena->transform());
        }
    }

    // A member initialiser runs before the constructor body, which already reads this value.
    const bool refersOutside = GetParam();

    GameObject* arena = nullptr;
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* tip = nullptr;
    GameObject* secondSlot = nullptr;
    GameObject* sleeping = nullptr;
    CloneProbe* probe = nullptr;
    CloneProbe* partner = nullptr;
};

TEST_P(CloneTest, CopiesNamesPlacementAndChildren) {
    GameObject* copy = engine.scene.Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    // The suffix goes on the root alone. The children keep their names, so paths such as body/tip
    // work in the copy too.
    EXPECT_EQ(copy->name(), "Spinner(Clone)");
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(copy->transform().localEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(copy->transform().localScale(), glm::vec3(2.0f));

    std::vector<std::string> names;
    for (Transform* c : copy->transform().children()) names.push_back(c->gameObject().name());
    // The order of siblings matters as well as their names, because the two slots can be told
    // apart only by position.
    EXPECT_THAT(names, testing::ElementsAre("body", "slot", "slot", "sleeping"));
    Transform* copiedTip = copy->transform().Find("body/tip");
    ASSERT_NE(copiedTip, nullptr);
    EXPECT_NE(copiedTip, &tip->transform());
    EXPECT_EQ(copiedTip->gameObject().layer(), 5);
    EXPECT_EQ(copy->transform().Find("body")->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_FALSE(copy->transform().Find("sleeping")->gameObject().activeSelf());
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_P(CloneTest, CopiesFieldsRemappingReferencesInsideAndKeepingThoseOutside) {
    GameObject* copy = engine.scene.Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<CloneProbe>();
    ASSERT_NE(c, nullptr);
    Transform* copiedTip = copy->transform().Find("body/tip");
    GameObject& copiedBody = copy->transform().Find("body")->gameObject();
    // The children are body 0, slot 1, slot 2 and sleeping 3. Looking up "slot" by name could not
    // say which of the two was found.
    Transform* copiedSecondSlot = copy->transform().GetChild(2);

    EXPECT_EQ(c->count, 7);
    EXPECT_EQ(c->speed, 2.5f);
    EXPECT_EQ(c->label, "top");
    EXPECT_EQ(c->offset, glm::vec3(0.5f, -1.0f, 4.0f));
    EXPECT_THAT(c->tiers, testing::ElementsAre(3, 1, 4));
    EXPECT_EQ(c->tip.Get(), copiedTip) << "inside: the copy's own child";
    // In the self-contained variant target was never set, so null has to stay null.
    EXPECT_EQ(c->target.Get(), refersOutside ? arena : nullptr) << "outside: kept";
    // A reference to a component must lead to the matching component on the copied body, not just
    // to the right object.
    EXPECT_EQ(c->partner.Get(), copiedBody.GetComponent<CloneProbe>());
    EXPECT_EQ(c->partner->label, "partner");
    ASSERT_EQ(c->points.size(), refersOutside ? 2u : 1u);
    EXPECT_EQ(c->points[0].Get(), copiedSecondSlot) << "the second of two same-named siblings";
    if (refersOutside) {
        EXPECT_EQ(c->points[1].Get(), &arena->transform());
    }

    // The original is untouched.
    EXPECT_EQ(probe->tip.Get(), &tip->transform());
    // Remapping may write only to the copy; the original's references must still lead into its own
    // tree.
    EXPECT_EQ(probe->partner.Get(), partner);
}

TEST_P(CloneTest, AwakeRunsForTheCopyWithReferencesInPlace) {
    GameObject* copy = engine.scene.Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<CloneProbe>();
    EXPECT_EQ(c->awakeCalls, 1);
    EXPECT_EQ(c->tipAtAwake, copy->transform().Find("body/tip"));
    EXPECT_EQ(probe->awakeCalls, 1) << "the original does not wake again";

    GameObject& copiedBody = copy->transform().Find("body")->gameObject();
    // Both probes on body are copied in their order, so index 0 is the enabled one and index 1 the
    // disabled one.
    ASSERT_EQ(copiedBody.components().size(), 2u);
    EXPECT_TRUE(copiedBody.components()[0]->enabled());
    EXPECT_FALSE(copiedBody.components()[1]->enabled()) << "a disabled component stays disabled";
    auto* asleep = copy->transform().Find("sleeping")->gameObject().GetComponent<CloneProbe>();
    ASSERT_NE(asleep, nullptr);
    // The component exists on the copy, but its Awake is held back just as on the original.
    EXPECT_FALSE(asleep->HasAwoken()) << "an inactive object waits for its activation";
}

TEST_P(CloneTest, CopyUnderAParentKeepsTheLocalPlacement) {
    GameObject& holder = Make("holder");
    holder.transform().SetLocalPosition({10, 0, 0});
    GameObject* copy = engine.scene.Instantiate(*root, &holder.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &holder.transform());
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1, 2, 3));
    // The holder is only shifted by 10 in x, so local 1 becomes world 11. Keeping the world
    // placement instead would have left the position at (1, 2, 3) and made the local x -9.
    EXPECT_EQ(copy->transform().position(), glm::vec3(11, 2, 3));
}

TEST_P(CloneTest, CopyOfACopyRemapsIntoTheNewestCopy) {
    GameObject* first = engine.scene.Instantiate(*root);
    ASSERT_NE(first, nullptr);
    // The source is now itself a copy, so its inside references lead into the first copy's tree
    // and have to be moved on to the second.
    GameObject* second = engine.scene.Instantiate(*first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<CloneProbe>()->tip.Get(), second->transform().Find("body/tip"));
    // The arena lies outside both copies, so the reference to it passes through two rounds
    // unchanged.
    EXPECT_EQ(second->GetComponent<CloneProbe>()->target.Get(), refersOutside ? arena : nullptr);
}

TEST_P(CloneTest, AnUnregisteredComponentIsReportedAndLeftOut) {
    // Placed on a child and not on the root, which shows that one component that cannot be made
    // does not stop the copying of the tree around it.
    body->AddComponent<Unregistered>();
    GameObject* copy = engine.scene.Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(engine.log.Contains("Unregistered")) << "the error names the type";
    // One component gives exactly one error, and Instantiate still returns a copy.
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 1);
    EXPECT_EQ(copy->transform().Find("body")->gameObject().GetComponent<Unregistered>(), nullptr);
    EXPECT_NE(copy->GetComponent<CloneProbe>(), nullptr) << "the rest is still copied";
}

// Bool yields false and true, so each TEST_P above runs once for either kind of tree.
INSTANTIATE_TEST_SUITE_P(Trees, CloneTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // These become part of the test names, where GoogleTest accepts only
                             // letters, digits and underscores.
                             return info.param ? "RefersOutside" : "SelfContained";
                         });

}  // namespace

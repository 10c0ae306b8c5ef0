// A recorded tree builds again as the same tree: names, placement, active flags, layers, every
// reflected field (lists, nested records, null lists), references pointed into the copy; a tree
// with a reference outside itself is not recorded. The shipped templates are checked in
// tests/app/TemplatePlaybackTest.cpp.
#include <gmock/gmock.h>

#include <optional>

#include "engine/scene/Reflector.h"
#include "engine/scene/TreeJson.h"
#include "engine/scene/TreeRecording.h"
#include "support/SceneFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::TreeRecording;

namespace {

// A plain record that is not a component. The probe holds it both as a single field and as list
// elements, so nested reflection is exercised in both places.
struct Shape {
    float radius = 1.0f;
    std::string kind = "box";
    void Reflect(engine::Reflector& r) {
        r("radius", radius);
        r("kind", kind);
    }
};

// Carries one field of each kind a recording has to cope with: plain values, vectors, records,
// lists, a list that may be null, and references to a transform, an object and another component.
class RecordProbe : public engine::Component {
public:
    ENGINE_COMPONENT(RecordProbe)

    void Reflect(engine::Reflector& r) override {
        r("count", count);
        r("on", on);
        r("label", label);
        r("offset", offset);
        r("turn", turn);
        r("shape", shape);
        r("shapes", shapes);
        r("maybe", maybe);
        r("tip", tip);
        r("body", body);
        r("partner", partner);
        r("points", points);
    }

    int count = 0;
    bool on = false;
    std::string label;
    glm::vec2 offset{0.0f};
    // The glm constructor takes w first, so this is the identity rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Shape shape;
    std::vector<Shape> shapes;
    // The optional keeps a null list distinct from an empty one.
    std::optional<std::vector<int>> maybe;
    Ref<Transform> tip;
    Ref<GameObject> body;
    Ref<RecordProbe> partner;
    std::vector<Ref<Transform>> points;
};

// Builds a tree of six objects: Top holds body, two objects named slot, and sleeping, while tip
// sits under body. The probe on Top refers to objects and a component deeper in the tree, and each
// test records this tree as it stands or after changing one field.
class TreeRecordingTest : public testing_support::SceneFixture {
protected:
    TreeRecordingTest() {
        // Record and Build are both handed this registry; without the entry Record returns null,
        // as the last test shows.
        engine.components.Register<RecordProbe>();
        root = &Make("Top");
        root->transform().SetLocalPosition({1, 2, 3});
        root->transform().SetLocalEulerAngles({10, 30, 0});
        root->transform().SetLocalScale({2, 1, 0.5f});
        root->SetLayer(3);
        GameObject& body = Make("body", root);
        GameObject& tip = Make("tip", &body);
        tip.SetLayer(5);
        Make("slot", root);
        // It shares its name with the sibling before it, so a reference to it can't be told apart
        // by name alone.
        GameObject& second = Make("slot", root);
        Make("sleeping", root).SetActive(false);
        RecordProbe& partner = body.AddComponent<RecordProbe>();
        partner.label = "partner";
        // A disabled component shows that the enabled flag is carried over too.
        partner.SetEnabled(false);
        RecordProbe& p = root->AddComponent<RecordProbe>();
        p.count = 7;
        p.on = true;
        p.label = "top";
        p.offset = {0.5f, -1.0f};
        // Built from three angles in radians, so no component of the rotation is trivially zero.
        p.turn = glm::quat(glm::vec3(0.1f, 0.2f, 0.3f));
        p.shape = {2.5f, "ring"};
        p.shapes = {{1.0f, "a"}, {3.0f, "b"}};
        p.maybe = std::vector<int>{4, 2};
        p.tip = &tip.transform();
        p.body = &body;
        p.partner = &partner;
        p.points = {Ref<Transform>(second.transform()), Ref<Transform>(tip.transform())};
        probe = &p;
    }

    // The tree as JSON (references as paths inside it), the root's name left out.
    static std::string Dump(const GameObject& root) {
        nlohmann::ordered_json tree = engine::WriteTree(root);
        tree.erase("name");
        return tree.dump();
    }

    GameObject* root = nullptr;
    RecordProbe* probe = nullptr;
};

TEST_F(TreeRecordingTest, ACopyIsTheSameTreeWithItsReferencesInsideIt) {
    std::unique_ptr<TreeRecording> recording = TreeRecording::Record(*root, engine.components);
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->objectCount(), 6u);
    GameObject& holder = Make("holder");
    // Starts false, so the check below passes only if Build sets it.
    bool exact = false;
    GameObject* copy = recording->Build(engine.scene, &holder.transform(), engine.components, &engine.resources, exact);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(exact);
    EXPECT_EQ(copy->transform().parent(), &holder.transform());
    // Both trees go through the same writer, and references are written as paths inside their own
    // tree, so equal text means equal structure even though the pointers differ.
    EXPECT_EQ(Dump(*copy), Dump(*root));

    auto* c = copy->GetComponent<RecordProbe>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->turn, probe->turn);  // the very rotation, not one through Euler angles
    // Expected targets are looked up in the copy; a reference still pointing into the original
    // tree would fail.
    EXPECT_EQ(c->tip.Get(), copy->transform().Find("body/tip"));
    EXPECT_EQ(c->body.Get(), &copy->transform().Find("body")->gameObject());
    ASSERT_NE(c->partner.Get(), nullptr);
    EXPECT_EQ(&c->partner->gameObject(), c->body.Get());
    EXPECT_FALSE(c->partner->enabled());
    ASSERT_EQ(c->points.size(), 2u);
    // Found by position because the name slot is ambiguous: body is child 0, the first slot 1, and
    // the second slot 2.
    EXPECT_EQ(c->points[0].Get(), copy->transform().GetChild(2));
    EXPECT_FALSE(copy->transform().Find("sleeping")->gameObject().activeSelf());
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(TreeRecordingTest, ANullListStaysNull) {
    probe->maybe.reset();
    std::unique_ptr<TreeRecording> recording = TreeRecording::Record(*root, engine.components);
    ASSERT_NE(recording, nullptr);
    bool exact = false;
    GameObject* copy = recording->Build(engine.scene, nullptr, engine.components, &engine.resources, exact);
    ASSERT_NE(copy, nullptr);
    // A list that came back empty instead of null would have a value and fail here.
    EXPECT_FALSE(copy->GetComponent<RecordProbe>()->maybe.has_value());
}

TEST_F(TreeRecordingTest, AReferenceOutsideTheTreeOrAnUnknownTypeIsNotRecorded) {
    // Made without a parent, so it is a root of its own and not below Top.
    GameObject& outside = Make("outside");
    probe->body = &outside;
    EXPECT_EQ(TreeRecording::Record(*root, engine.components), nullptr);
    // A null reference doesn't prevent recording. That the same tree now records also shows that
    // the outside reference caused the refusal above.
    probe->body = nullptr;
    EXPECT_NE(TreeRecording::Record(*root, engine.components), nullptr);
    // An empty registry: the tree was recordable a moment ago, so only the unregistered
    // RecordProbe type can make this attempt return null.
    engine::ComponentRegistry other;
    EXPECT_EQ(TreeRecording::Record(*root, other), nullptr);
}

}  // namespace

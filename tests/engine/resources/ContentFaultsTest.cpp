// Content that must be refused with a message instead of crashing the checker or a run: templates
// that include each other, trees nested without end, fields of the wrong JSON type, and numbers
// that do not fit the field they are read into.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "engine/resources/AssetRef.h"
#include "engine/resources/ContentCheck.h"
#include "engine/scene/TreeJson.h"
#include "engine/storage/TempDir.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

namespace {

using testing::HasSubstr;

// Writes faulty JSON into a temporary content root, runs the content check over it, and in most
// tests then builds or loads the same content as a run would. Counter and Tuning supply the fields
// to be misread; the names in their Reflect are the JSON keys. Check returns only the number of
// errors, so the wording of each fault is looked up in the captured log. Tests that loop over
// cases set the content root again and clear the log before each check, or messages from the
// previous case could satisfy the next one.
class Counter : public engine::Component {
    ENGINE_COMPONENT(Counter)
public:
    // Not zero, so a refused value that leaves the default (7) can be told from one that was read
    // as 0.
    int count = 7;
    float speed = 1.0f;
    bool on = false;
    glm::vec3 offset{0.0f};
    void Reflect(engine::Reflector& r) override {
        r("count", count);
        r("speed", speed);
        r("on", on);
        r("offset", offset);
    }
};

class Tuning : public engine::DataAsset {
    ENGINE_DATA_ASSET(Tuning)
public:
    engine::TextAnchor anchor = engine::TextAnchor::UpperLeft;
    // Refers to its own type, which is what lets two of these assets form a ring.
    engine::AssetRef<Tuning> next;
    void Reflect(engine::Reflector& r) override {
        r("anchor", anchor);
        r("next", next);
    }
};

class ContentFaultsTest : public testing_support::SceneFixture {
protected:
    // Both types have to be registered before content naming them is read. The member dir is
    // already built when this body runs, so its path can serve as the root.
    ContentFaultsTest() {
        engine.components.Register<Counter>();
        engine.resources.RegisterDataType<Tuning>();
        engine.resources.SetContentRoot(dir.Path());
    }

    // The path is given as content refers to it, without folder or extension: "Loop" becomes
    // Resources/Loop.json under the root. Writing the same path again replaces the earlier text.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = std::filesystem::path(dir.Path()) / "Resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed and flushed at the end of this statement, so the text
        // is on disk before anything reads it.
        std::ofstream(file) << text;
    }

    // The printed report is dropped with the local stream. Here engine is the fixture's object,
    // while engine:: still names the namespace, since lookup before :: ignores variables.
    long Check() {
        std::ostringstream out;
        return engine::CheckContent(engine, out).errors;
    }

    // Instantiates the template at `path` the way a run does; nullptr when it cannot be built.
    engine::GameObject* Spawn(const std::string& path) {
        engine::Template* t = engine.resources.Load<engine::Template>(path);
        return t ? engine.scene.Instantiate(*t) : nullptr;
    }

    engine::test::TempDir dir;
};

TEST_F(ContentFaultsTest, TemplatesThatIncludeEachOtherAreRefusedNamingTheChain) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        const char* start;
        const char* chain;
    };
    const Case cases[] = {
        {"itself", {{"Loop", R"({"name": "Loop", "children": [{"template": "Loop"}]})"}}, "Loop", "Loop -> Loop"},
        {"two",
         {{"A", R"({"name": "A", "children": [{"template": "B"}]})"},
          {"B", R"({"name": "B", "children": [{"name": "x", "children": [{"template": "A"}]}]})"}},
         "A",
         "A -> B -> A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [path, text] : c.files) Write(path, text);
        // The root is set anew for each case because the files beneath it have changed while its
        // path has not.
        engine.resources.SetContentRoot(dir.Path());
        engine.log.ClearCapture();
        // Only a lower bound: the number of reports for one cycle is left open, and the chain is
        // matched as text instead.
        EXPECT_GT(Check(), 0);
        EXPECT_TRUE(engine.log.Contains(std::string("templates include each other: ") + c.chain));
        // A run builds what it can and reports the rest.
        engine.log.ClearCapture();
        EXPECT_NE(Spawn(c.start), nullptr);
        EXPECT_TRUE(engine.log.Contains("templates include each other"));
        // The check goes through the whole folder, so Loop.json from the first case would
        // otherwise still raise its own errors in the second.
        std::filesystem::remove_all(std::filesystem::path(dir.Path()) / "Resources");
    }
}

TEST_F(ContentFaultsTest, TreeNestedWithoutEndIsCutAtTheDepthLimit) {
    constexpr int kLevels = 50000;
    std::string text;
    // Each turn opens one object and its children array. With the innermost {} that makes 50001
    // nested objects, closed by as many "]}" as were opened.
    for (int i = 0; i < kLevels; ++i) text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < kLevels; ++i) text += "]}";
    Write("Deep", text);
    // One error for the whole tree: the cut is reported once, not for each of the thousands of
    // levels below it.
    EXPECT_EQ(Check(), 1);
    EXPECT_TRUE(engine.log.Contains("field 'children': objects nest deeper than 64 levels"));
    engine::GameObject* root = Spawn("Deep");
    ASSERT_NE(root, nullptr);
    int depth = 1;
    // Follows first children only, which is enough because each level has at most one. The count
    // starts at 1 for the root, so the limit includes the root.
    for (engine::Transform* t = &root->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, engine::kMaxTreeDepth);
}

TEST_F(ContentFaultsTest, FieldsOfTheWrongTypeNameFileObjectAndField) {
    Write("Named", R"({"name": 5, "components": [{"type": "Counter", "count": "three"}],
                       "children": [{"template": "Other", "name": ["x"]}, {"name": {"a": 1}}]})");
    Write("Other", R"({"name": "Other"})");
    // Four errors but three distinct messages: one for the root's name, one for count, and the
    // same text twice for the two children, whose names are an array and an object.
    EXPECT_EQ(Check(), 4);
    for (const char* message : {
             "Named.json: object under '' field 'name': expected a string",
             "Named.json: object 'GameObject' component 'Counter' field 'count': expected a whole number",
             "Named.json: object under 'GameObject' field 'name': expected a string",
         })
        EXPECT_TRUE(engine.log.Contains(message)) << message;
    engine::GameObject* root = Spawn("Named");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "GameObject");
    // The override ["x"] is refused, so the name from Other.json stands instead of the general
    // default.
    EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "Other");
    EXPECT_EQ(root->GetComponent<Counter>()->count, 7);
}

TEST_F(ContentFaultsTest, NumbersThatDoNotFitTheirFieldAreRefused) {
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    // The values sit just past a limit or would turn into something plausible if cut down:
    // -2147483649 is one below the smallest int, 18446744073709551615 would become -1 in 32 bits,
    // and 4294967297 (2^32 + 1) would become 1, which reads as true.
    const Case cases[] = {
        {"count", "99999999999", "99999999999 is out of range: expected a whole number"},
        {"count", "-2147483649", "is out of range: expected a whole number"},
        {"count", "18446744073709551615", "is out of range: expected a whole number"},
        {"count", "1e300", "is out of range: expected a whole number"},
        {"count", "2.5", "is out of range: expected a whole number"},
        {"speed", "1e300", "1e+300 is out of range: expected a number of at most 3.4e38"},
        {"speed", "-1e39", "is out of range: expected a number of at most 3.4e38"},
        {"on", "4294967297", "expected true or false"},
        {"offset", "[0, 1e300, 0]", "expected an array of 3 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        Write("Numbers", std::string(R"({"name": "N", "components": [{"type": "Counter", ")") + c.field +
                             "\": " + c.value + "}]}");
        // Loads are cached by path and Numbers.json has just been rewritten under the same one, so
        // the root is set again before it is read.
        engine.resources.SetContentRoot(dir.Path());
        engine.log.ClearCapture();
        EXPECT_EQ(Check(), 1);
        EXPECT_TRUE(engine.log.Contains(std::string("Numbers.json: object 'N' component 'Counter' field '") +
                                        c.field + "': "));
        EXPECT_TRUE(engine.log.Contains(c.message)) << engine.log.Captured().at(0).text;
        // The field keeps its default.
        Counter* counter = Spawn("Numbers")->GetComponent<Counter>();
        EXPECT_EQ(counter->count, 7);
        EXPECT_EQ(counter->speed, 1.0f);
        EXPECT_FALSE(counter->on);
        EXPECT_EQ(counter->offset, glm::vec3(0.0f));
    }
    // The largest int and a float just under the 3.4e38 limit must still pass, so the range checks
    // may not refuse values at the edge.
    Write("Numbers", R"({"name": "N", "components": [{"type": "Counter", "count": 2147483647, "speed": 3.0e38}]})");
    engine.resources.SetContentRoot(dir.Path());
    EXPECT_EQ(Check(), 0);
}

TEST_F(ContentFaultsTest, EnumNumbersOutsideTheEnumAndDataAssetCyclesAreRefused) {
    Write("Enum", R"({"type": "Tuning", "anchor": 1000})");
    Write("Ring1", R"({"type": "Tuning", "next": "Ring2"})");
    Write("Ring2", R"({"type": "Tuning", "next": "Ring1"})");
    Write("Fine", R"({"type": "Tuning", "anchor": 4, "next": null})");
    // The cycle is also seen from the reference that closes it.
    EXPECT_EQ(Check(), 4);
    EXPECT_TRUE(engine.log.Contains("Enum.json: data asset 'Tuning' field 'anchor': 1000 is not a value of TextAnchor"));
    EXPECT_TRUE(engine.log.Contains("data assets refer to each other: Ring1 -> Ring2 -> Ring1"));
    // Differs from the default UpperLeft, so it proves that the number 4 was read and converted.
    EXPECT_EQ(engine.resources.Load<Tuning>("Fine")->anchor, engine::TextAnchor::MiddleCenter);
}

TEST_F(ContentFaultsTest, EmptyContentFolderFailsTheCheck) {
    // Nothing has been written, not even the Resources folder. Finding no files counts as an
    // error, so a wrong content path can't pass as a good result.
    EXPECT_EQ(Check(), 1);
    EXPECT_TRUE(engine.log.Contains("check-content: no content files under " + dir.Path()));
}

}  // namespace

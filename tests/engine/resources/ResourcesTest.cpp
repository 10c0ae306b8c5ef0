// Loading by path, the cache, unsafe paths, content templates with nested templates and
// references, data assets, and the content check's reports.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/resources/AssetRef.h"
#include "engine/resources/ContentCheck.h"
#include "support/SceneFixture.h"

namespace {

using testing::HasSubstr;

// Loads templates and data assets from fixture folders and checks what is built from them. Each
// test first calls UseContent, which picks the folder and registers the two types that the
// fixtures name. Probe carries a number, a text, a reference and a list, so one component shows
// whether each kind of field arrives; ProbeData does the same for a data asset that points to a
// template. Many checks compare addresses, since the cache must hand out the same object for the
// same path. Failures are looked up in the captured log.
class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)
public:
    int count = 0;
    std::string label;
    engine::Ref<Probe> target;
    std::vector<int> items;
    void Reflect(engine::Reflector& r) override {
        r("count", count);
        r("label", label);
        r("target", target);
        r("items", items);
    }
};

class ProbeData : public engine::DataAsset {
    ENGINE_DATA_ASSET(ProbeData)
public:
    float speed = 1.0f;
    // Links a data asset to a template, so reading the asset also has to find another file.
    engine::AssetRef<engine::Template> box;
    void Reflect(engine::Reflector& r) override {
        r("speed", speed);
        r("box", box);
    }
};

class ResourcesTest : public testing_support::SceneFixture {
protected:
    // The folder is one under tests/fixtures. It must be called before the first load or check, as
    // the fixtures hold Probe components and ProbeData assets.
    void UseContent(const char* folder) {
        engine.resources.SetContentRoot(std::string(SPINFORGE_SOURCE_DIR) + "/tests/fixtures/" + folder);
        engine.components.Register<Probe>();
        engine.resources.RegisterDataType<ProbeData>();
    }
};

TEST_F(ResourcesTest, UnsafePathsAreRefusedWithTheirName) {
    UseContent("content_ok");
    // Steps out of the root at the start and in the middle, an absolute path, a backslash, a drive
    // letter and the empty path.
    for (const char* path : {"../secret", "Things/../../x", "/etc/passwd", "Things\\Box", "C:/x", ""}) {
        engine.log.ClearCapture();
        EXPECT_EQ(engine.resources.Load<engine::Template>(path), nullptr) << path;
        // The quotes are part of the search, so the empty path is matched as '' and not by any
        // text at all.
        EXPECT_TRUE(engine.log.Contains(std::string("'") + path + "'")) << path;
    }
    EXPECT_TRUE(engine::Resources::IsSafePath("Things/Box"));
}

TEST_F(ResourcesTest, LoadIsCachedAndMissingIsNull) {
    UseContent("content_ok");
    engine::Template* a = engine.resources.Load<engine::Template>("Things/Box");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(engine.resources.Load<engine::Template>("Things/Box"), a);
    EXPECT_EQ(engine.resources.Load<engine::Template>("Things/Nothing"), nullptr);
    EXPECT_EQ(engine.resources.Load<engine::Template>("Things/Tuning"), nullptr) << "a data asset is no template";
    // A missing file and one of another kind are ordinary null results here; the caller decides
    // whether they matter.
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(ResourcesTest, TemplateBuildsFieldsPlacementAndReferences) {
    UseContent("content_ok");
    engine::GameObject* box = engine.scene.Instantiate(*engine.resources.Load<engine::Template>("Things/Box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->layer(), 3);
    EXPECT_NEAR(box->transform().position().y, 2.0f, 1e-6f);
    // Position alone would not show that the rotation was applied; a forward vector along x does.
    EXPECT_NEAR(box->transform().forward().x, 1.0f, 1e-5f);
    Probe* p = box->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->label, "box");
    EXPECT_EQ(p->items, (std::vector<int>{1, 2}));
    ASSERT_NE(p->target, nullptr);
    EXPECT_EQ(p->target->count, 7);
    // The reference must point at the Probe on the new object's own first child. Its count of 7
    // also tells it from the box's own Probe, which holds 3.
    EXPECT_EQ(&p->target->gameObject(), &box->transform().GetChild(0)->gameObject());
}

TEST_F(ResourcesTest, NestedTemplateIsBuiltInPlaceWithOverrides) {
    UseContent("content_ok");
    engine::GameObject* crate = engine.scene.Instantiate(*engine.resources.Load<engine::Template>("Things/Crate"));
    ASSERT_NE(crate, nullptr);
    engine::Transform* inner = crate->transform().Find("Inner");
    ASSERT_NE(inner, nullptr);
    // Box places itself at y = 2 in the test above, so 5 can only come from the override in the
    // outer template.
    EXPECT_NEAR(inner->localPosition().y, 5.0f, 1e-6f);
    Probe* outer = crate->GetComponent<Probe>();
    ASSERT_NE(outer->target, nullptr);
    // The outer object's reference reaches a Probe that holds 7, the count that Box's child
    // carries in the test above.
    EXPECT_EQ(outer->target->count, 7);
    // The nested template's own reference stays inside its copy.
    EXPECT_EQ(&inner->gameObject().GetComponent<Probe>()->target->gameObject(), &inner->GetChild(0)->gameObject());
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(ResourcesTest, DataAssetReadsFieldsAndAssetReferences) {
    UseContent("content_ok");
    auto* data = engine.resources.Load<ProbeData>("Things/Tuning");
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->speed, 2.5f);
    // The same address as a direct load: the reference goes through the shared cache and makes no
    // second template.
    EXPECT_EQ(data->box.Get(), engine.resources.Load<engine::Template>("Things/Box"));
    // The name is the last part of the path, without the folder.
    EXPECT_EQ(data->name(), "Tuning");
    // LoadAll filters by the requested type: the same folder gives one data asset here and two
    // templates on the next line.
    EXPECT_EQ(engine.resources.LoadAll<ProbeData>("Things").size(), 1u);
    EXPECT_EQ(engine.resources.LoadAll<engine::Template>("Things").size(), 2u);
}

// Parsed at first use, a template builds as one parsed at load; what is no template loads (only
// its file is read) and is found, and logged, when first used.
TEST_F(ResourcesTest, TemplatesParsedOnUseBuildAsAtLoadAndFaultsShowAtFirstUse) {
    UseContent("content_ok");
    engine.resources.SetTemplatesParsedOnUse(true);
    engine::GameObject* crate = engine.scene.Instantiate(*engine.resources.Load<engine::Template>("Things/Crate"));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetComponent<Probe>()->target->count, 7);  // its nested Box, parsed as it is built
    EXPECT_EQ(engine.resources.Load<engine::Template>("Things/Box")->name(), "Box");
    EXPECT_EQ(engine.resources.Load<engine::Template>("Things/Nothing"), nullptr);
    EXPECT_EQ(engine.resources.LoadAll<engine::Template>("Things").size(), 2u) << "the data asset is left out";
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);

    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("onuse_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Resources");
    engine.resources.SetContentRoot(root);
    struct Case {
        const char* path;
        const char* text;
    };
    // Text cut off in the middle, a list where an object is needed, and a valid data asset that is
    // no template.
    const Case cases[] = {
        {"Cut", R"({"name": "Cut", "children": [)"},
        {"List", R"([{"name": "A"}])"},
        {"Data", R"({"type": "ProbeData", "speed": 1})"},
    };
    for (const Case& c : cases) {
        std::ofstream(root / "Resources" / (std::string(c.path) + ".json")) << c.text;
        engine.log.ClearCapture();
        engine::Template* t = engine.resources.Load<engine::Template>(c.path);
        // Not null although the content is unusable, which also shows that parsing on use stays
        // switched on after the change of root.
        ASSERT_NE(t, nullptr) << c.path;
        EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0) << c.path;
        // Building is the first use, so the fault appears here: the result is null and the message
        // names the file.
        EXPECT_EQ(engine.scene.Instantiate(*t), nullptr) << c.path;
        EXPECT_TRUE(engine.log.Contains(std::string(c.path) + ".json is not valid JSON, or no template")) << c.path;
        // The name comes from the path: the list and the data asset have no name of their own at
        // the top level to offer.
        EXPECT_EQ(t->name(), c.path) << c.path;
    }
    std::filesystem::remove_all(root);
}

TEST_F(ResourcesTest, UnloadUnusedKeepsReferencedAssets) {
    UseContent("content_ok");
    engine::Ref<engine::Template> kept(engine.resources.Load<engine::Template>("Things/Box"));
    // The returned pointer is not kept, so no Ref in this test holds this template when the unused
    // ones are dropped.
    engine.resources.Load<engine::Template>("Things/Crate");
    engine.resources.UnloadUnusedAssets();
    EXPECT_NE(kept, nullptr);
    // An equal address means the cached object was found again instead of being read anew.
    EXPECT_EQ(engine.resources.Load<engine::Template>("Things/Box"), kept.Get());
}

TEST_F(ResourcesTest, ShippedFixtureChecksClean) {
    UseContent("content_ok");
    std::ostringstream out;
    engine::ContentCheckResult r = engine::CheckContent(engine, out);
    EXPECT_EQ(r.errors, 0) << out.str();
    // Pins the number of files in content_ok, so adding or removing a fixture there means changing
    // this number.
    EXPECT_EQ(r.files, 13);
}

TEST_F(ResourcesTest, CheckNamesFileObjectAndFieldOfEveryProblem) {
    UseContent("content_bad");
    std::ostringstream out;
    engine::ContentCheckResult r = engine::CheckContent(engine, out);
    const char* expected[] = {
        "Broken.json: object 'Broken' component 'Probe' field 'colour': unknown field",
        "Broken.json: object 'Broken' component 'Probe' field 'target': broken reference '#Missing/Child'",
        "Broken.json: object 'Broken' component 'Nope': unknown component type",
        "Broken.json: object under 'Broken' field 'template': unsafe resource path '../outside'",
        "BadData.json: data asset 'ProbeData' field 'speed': expected a number",
        "BadData.json: data asset 'ProbeData' field 'box': no template at 'Things/NotThere'",
    };
    for (const char* e : expected) EXPECT_TRUE(engine.log.Contains(e)) << e;
    // Equal to the number of messages listed above, so a further error that nobody expected also
    // fails the test.
    EXPECT_EQ(r.errors, 6);
}

struct Holder : engine::Component {
    ENGINE_COMPONENT(Holder)
    engine::AssetRef<engine::Template> t;
    void Reflect(engine::Reflector& r) override { r("t", t); }
};

TEST_F(ResourcesTest, CloneKeepsAssetReferences) {
    UseContent("content_ok");
    engine.components.Register<Holder>();
    Holder& h = Make("o").AddComponent<Holder>();
    // The path is set by hand, as no JSON is read here; Resolve then turns it into a pointer.
    h.t.path = "Things/Box";
    ASSERT_NE(h.t.Resolve(engine.resources), nullptr);
    engine::GameObject* copy = engine.scene.Instantiate(h.gameObject());
    ASSERT_NE(copy, nullptr);
    // Resolve is not called on the copy, so the pointer itself must have been carried over by the
    // clone.
    EXPECT_EQ(copy->GetComponent<Holder>()->t.Get(), h.t.Get());
}

}  // namespace

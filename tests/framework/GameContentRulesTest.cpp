// The game's own content rules: a copy of the shipped content with one fault at a time must fail
// the check with a message naming the file, the object and the field; the shipped content passes.
#include <gmock/gmock.h>

#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/storage/TempDir.h"
#include "framework/GameContentRules.h"
#include "framework/GameTypes.h"
#include "support/GameSlots.h"
#include "support/SceneFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Fixture on an engine that knows the game's types. The slots belong to no engine and can outlive
// a fixture, so they are emptied before the types are registered, before each check and on the way
// out.
class GameContentRulesTest : public testing_support::SceneFixture {
protected:
    GameContentRulesTest() {
        testing_support::ClearGameSlots();
        Zolva::RegisterGameTypes(engine);
    }
    ~GameContentRulesTest() override { testing_support::ClearGameSlots(); }

    // Errors of the check over `root`, with the game's rules.
    long Check(const fs::path& root) {
        // Each check points the engine at its own folder and empties the slots, so several can run
        // in one test. The report written to out is dropped; the tests read the messages from the
        // engine's log.
        engine.resources.SetContentRoot(root);
        testing_support::ClearGameSlots();
        std::ostringstream out;
        return engine::CheckContent(engine, out, Zolva::GameContentRules(engine)).errors;
    }

    static fs::path Shipped() { return fs::path(SPINFORGE_SOURCE_DIR) / "content"; }
};

// Edits one JSON file of a content copy.
void EditJson(const fs::path& file, const std::function<void(ordered_json&)>& edit) {
    // The file must exist and hold valid JSON, since parse throws otherwise. ordered_json keeps
    // the keys in their order, so an edit does not shuffle the rest.
    ordered_json j = ordered_json::parse(std::ifstream(file));
    edit(j);
    // The temporary stream closes at the end of this statement, so the new text is written out
    // before the check reads the file.
    std::ofstream(file) << j.dump(2);
}

TEST_F(GameContentRulesTest, ShippedContentPasses) {
    // The text after << is evaluated when the comparison fails, so a pass with nothing captured
    // does not call front() on an empty list.
    EXPECT_EQ(Check(Shipped()), 0) << engine.log.Captured().front().text;
}

TEST_F(GameContentRulesTest, ContentTheGameCannotUseFailsNamingThePlace) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& root)> fault;
        const char* message;
    };
    // Takes the tier as JSON text rather than an int, so a case can write 99999999999, past the
    // 32-bit limit of 2147483647, and reach the range check.
    auto enemyTier = [](const char* tier) {
        return [tier](const fs::path& root) {
            EditJson(root / "Resources/Maps/Map0.json", [tier](ordered_json& j) {
                j["components"][0]["enemyList"][0]["tier"] = ordered_json::parse(tier);
            });
        };
    };
    const Case cases[] = {
        {"no main scene", [](const fs::path& root) { fs::remove(root / "scenes/Main.json"); },
         "scenes/Main.json: missing; the game cannot start without it"},
        {"enemy tier 50", enemyTier("50"),
         "Maps/Map0.json: object 'Map0' component 'Map' field 'enemyList': enemy 0 asks for tier 50"},
        {"enemy tier -3", enemyTier("-3"), "field 'enemyList': enemy 0 asks for tier -3"},
        {"enemy tier past 32 bits", enemyTier("99999999999"),
         "Maps/Map0.json: object 'Map0' component 'Map' field 'enemyList[0]' field 'tier': "
         "99999999999 is out of range"},
        {"empty tier list",
         [](const fs::path& root) {
             EditJson(root / "Resources/MergeDatas/SpinnerNeutral.json",
                      [](ordered_json& j) { j["listTemplateTier"] = ordered_json::array(); });
         },
         "MergeDatas/SpinnerNeutral.json: data asset 'SO_MergeFamily' field 'listTemplateTier': empty"},
        {"enum number outside the enum",
         [](const fs::path& root) {
             EditJson(root / "Resources/MergeDatas/SpinnerNeutral.json",
                      [](ordered_json& j) { j["mergeFamilyType"] = 1000; });
         },
         "MergeDatas/SpinnerNeutral.json: data asset 'SO_MergeFamily' field 'mergeFamilyType': 1000 is not a "
         "value of MergeFamily"},
        {"map without its Map",
         [](const fs::path& root) {
             EditJson(root / "Resources/Maps/Map3.json", [](ordered_json& j) { j.erase("components"); });
         },
         "Maps/Map3.json: object 'Map3': no Map component at the root"},
        {"missing Map0", [](const fs::path& root) { fs::remove(root / "Resources/Maps/Map0.json"); },
         "Maps/Map0.json: missing or without a Map; scenes/Main.json plays 10 numbered maps"},
        {"enemy power without a part",
         [](const fs::path& root) {
             // The braces make an array of one name. None is read as power -2, the number the
             // expected message reports.
             EditJson(root / "Resources/Maps/Map0.json",
                      [](ordered_json& j) { j["components"][0]["enemyList"][0]["powerList"] = {"None"}; });
         },
         "Maps/Map0.json: object 'Map0' component 'Map' field 'enemyList[0]' field 'powerList': power -2 has no "
         "part in Powers/PowerCatalogue.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::TempDir dir;
        // A fresh copy for each case, so one fault is present at a time and the shipped files stay
        // untouched.
        fs::copy(Shipped(), dir.Path(), fs::copy_options::recursive);
        c.fault(dir.Path());
        // Without this, a message logged by an earlier case could satisfy the Contains below.
        engine.log.ClearCapture();
        EXPECT_GT(Check(dir.Path()), 0);
        EXPECT_TRUE(engine.log.Contains(c.message));
    }
}

TEST_F(GameContentRulesTest, CheckContentExitsWithOneOnAnEmptyFolder) {
    engine::test::TempDir dir;
    std::string command = std::string("'") + SPINFORGE_BINARY + "' --check-content --content '" + dir.Path() +
                          "' >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // system returns a wait status, whose exit code has meaning after a normal exit. Asking for
    // exactly 1 also tells a failed check from a binary the shell could not find, which gives 127.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace

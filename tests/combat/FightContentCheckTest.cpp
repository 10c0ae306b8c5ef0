// The content check on the fight's own rules: the shipped content passes, and a copy of it
// damaged in the ways that leave a fight without enemies (or a blast without a range) is
// rejected, each problem named by file, object, component and field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/resources/ContentCheck.h"
#include "framework/GameTypes.h"
#include "support/GameSlots.h"
#include "support/SceneFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Runs the engine's content check on a content folder and judges it by its error count and its log
// lines. One test checks the source tree's own content; the other copies that folder to a
// temporary directory, damages six JSON files there and expects a message for each. CopyContent
// has to run before Edit, because Edit resolves its file names against `copy`, and Check goes last
// so that it sees the edited files.
class FightContentCheckTest : public testing_support::SceneFixture {
protected:
    FightContentCheckTest() {
        testing_support::ClearGameSlots();
        Zolva::RegisterGameTypes(engine);
    }
    ~FightContentCheckTest() override {
        testing_support::ClearGameSlots();
        // A test that makes no copy leaves `copy` empty, and then nothing is deleted.
        if (!copy.empty()) fs::remove_all(copy);
    }

    engine::ContentCheckResult Check(const fs::path& root) {
        engine.resources.SetContentRoot(root);
        std::ostringstream out;
        return engine::CheckContent(engine, out);
    }

    // A copy of the shipped content to damage.
    void CopyContent() {
        // The process id keeps test processes that run side by side out of each other's folder.
        copy = fs::temp_directory_path() / ("spinforge_fight_content_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id has to go first, because fs::copy
        // reports an error on files that already exist.
        fs::remove_all(copy);
        fs::copy(fs::path(SPINFORGE_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
    }

    void Edit(const std::string& file, const std::function<void(ordered_json&)>& change) {
        fs::path path = copy / file;
        ordered_json data;
        {
            // The inner scope closes the input stream before the same path is opened for writing
            // below.
            std::ifstream in(path);
            data = ordered_json::parse(in);
        }
        change(data);
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before Check reads it.
        std::ofstream(path) << data.dump(2);
    }

    // The first component of `type` on the template root.
    static ordered_json& RootComponent(ordered_json& tree, const std::string& type) {
        for (ordered_json& c : tree["components"])
            if (c["type"] == type) return c;
        // Throwing makes the test fail at the edit instead of letting a change land nowhere.
        throw std::runtime_error("no " + type);
    }

    fs::path copy;
};

TEST_F(FightContentCheckTest, TheShippedContentPasses) {
    engine::ContentCheckResult result = Check(fs::path(SPINFORGE_SOURCE_DIR) / "content");
    EXPECT_EQ(result.errors, 0);
}

TEST_F(FightContentCheckTest, ContentThatLeavesAFightWithoutEnemiesIsRejected) {
    CopyContent();
    Edit("Resources/Maps/Map0.json",
         [](ordered_json& t) { RootComponent(t, "Map")["enemyList"] = ordered_json::array(); });
    // Entries count from 0, so this is the second enemy, the one the message calls "enemy 1".
    Edit("Resources/Maps/Map1.json",
         [](ordered_json& t) { RootComponent(t, "Map")["enemyList"][1]["tier"] = 20; });
    Edit("Resources/Maps/Map2.json", [](ordered_json& t) {
        ordered_json& points = t["children"][1]["children"];
        points[2]["position"] = points[1]["position"];
    });
    // Only the first two spawn points stay, while the player and 3 enemies need four.
    Edit("Resources/Maps/Map3.json", [](ordered_json& t) {
        ordered_json& points = t["children"][1]["children"];
        points.erase(points.begin() + 2, points.end());
    });
    Edit("Resources/Parts/Cores/Blast.json",
         [](ordered_json& t) { RootComponent(t, "SCore")["_blastRangeFar"] = 0; });
    Edit("scenes/Main.json", [](ordered_json& scene) {
        // The lambda captures itself by reference so that it can recurse, which reaches Combat
        // components at any depth of the scene.
        std::function<void(ordered_json&)> visit = [&visit](ordered_json& node) {
            if (node.contains("components"))
                for (ordered_json& c : node["components"])
                    if (c["type"] == "Combat") c["spawnType"] = "Budget";
            if (node.contains("children"))
                for (ordered_json& child : node["children"]) visit(child);
        };
        visit(scene);
    });
    engine::ContentCheckResult result = Check(copy);

    const char* expected[] = {
        "Maps/Map0.json: object 'Map0' component 'Map' field 'enemyList': empty while useEnemyList is true",
        "Maps/Map1.json: object 'Map1' component 'Map' field 'enemyList': enemy 1 asks for tier 20, which "
        "the "
        "SpinnerEnemy family has no template for",
        "Maps/Map2.json: object 'Map2' component 'Map' field 'spawns': spawn points 1 and 2 are on the same "
        "spot",
        "Maps/Map3.json: object 'Map3' component 'Map' field 'spawns': 2 spawn points for the player and 3 "
        "enemies",
        "Parts/Cores/Blast.json: object 'Blast' component 'SCore' field '_blastRangeFar': must be above 0",
        "component 'Combat' field 'spawnType': the retired Budget spawn type spawns no enemy",
    };
    for (const char* e : expected) EXPECT_TRUE(engine.log.Contains(e)) << e;
    // A lower bound, so one damaged field may raise more than one error.
    EXPECT_GE(result.errors, 6);
}

}  // namespace

// The garage across program runs: a grid seeded through MergeGrid.Add in the real scene is
// stored in the data folder, sqlite3 and a stock JSON parser read it as the saved record, the
// autoplay bot merges it before its fight and fights with the merged spinner, and the next run
// starts from the same grid.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/SqlitePreferenceStore.h"
#include "framework/MainSceneFixture.h"
#include "merge/MergeDemoScript.h"
#include "merge/MergeGrid.h"

namespace {

namespace fs = std::filesystem;
using Zolva::MergeFamily;

class GarageRunTest : public testing_support::MainSceneFixture {
protected:
    GarageRunTest() {
        root = fs::temp_directory_path() / ("spinforge_garage_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~GarageRunTest() override { fs::remove_all(root); }

    // Output of a shell command.
    static std::string Capture(const std::string& command) {
        std::string text;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return text;
        char buffer[4096];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        ::pclose(pipe);
        return text;
    }
    std::string Program(const std::string& args) const {
        return Capture("'" + std::string(SPINFORGE_BINARY) + "' --content '" + SPINFORGE_SOURCE_DIR +
                       "/content' --headless --seed 1 --log-level error --data-dir '" + root.string() + "' " + args +
                       " 2>/dev/null");
    }
    nlohmann::json Dump(const std::string& args, const std::string& name) const {
        const fs::path file = root / name;
        Program(args + " --dump-state '" + file.string() + "'");
        std::ifstream in(file);
        return nlohmann::json::parse(in, nullptr, false);
    }

    fs::path root;
};

TEST_F(GarageRunTest, TheBotMergesBeforeItsFightAndTheGridOutlivesTheRun) {
    const std::string db = (root / engine::SqlitePreferenceStore::FILE_NAME).string();
    engine.SetPreferenceStore(std::make_unique<engine::SqlitePreferenceStore>(db, engine.log));
    Load();
    Zolva::MergeGrid& grid = *Zolva::MergeDemoScript::Of(Zolva::ZolvaBehaviour::GAME)->mergeGrid();
    // The first launch put a tier-0 spinner at (2, 2); three more make two merges, then one.
    grid.Add(MergeFamily::SpinnerNeutral, 0, 0, 0);
    grid.Add(MergeFamily::SpinnerNeutral, 0, 4, 0);
    grid.Add(MergeFamily::SpinnerNeutral, 0, 1, 3);
    Frames(2);
    engine.Shutdown();

    // The stored text is the record: one row per grid row, one element per cell.
    const std::string text = Capture("sqlite3 '" + db + "' \"SELECT value FROM prefs WHERE key='MergeGrid01'\"");
    nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(record.is_discarded()) << text;
    const auto& rows = record["matrixSave"]["listArrays"];
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2]["listCells"][2], nlohmann::json::parse(R"({"isEmpty":false,"objectSave":{"tier":0,"famillyType":2}})"));
    EXPECT_EQ(rows[3]["listCells"][1]["objectSave"]["famillyType"], 2);
    EXPECT_EQ(rows[0]["listCells"][3]["isEmpty"], true);

    nlohmann::json played = Dump("--autoplay --levels 1", "played.json");
    ASSERT_FALSE(played.is_discarded());
    int spinners = 0;
    for (const auto& row : played["garage"]["grid"])
        for (const auto& cell : row) spinners += cell.is_null() ? 0 : 1;
    EXPECT_EQ(spinners, 1) << played["garage"]["grid"].dump();
    EXPECT_EQ(played["garage"]["bestSpinner"]["tier"], 2);
    EXPECT_EQ(played["garage"]["playerSpinner"]["tier"], 2) << "the fight used the merged spinner";
    EXPECT_THAT(played["garage"]["playerSpinner"]["body"].get<std::string>(), testing::StartsWith("BodyNeutral_T2"));
    EXPECT_EQ(played["levels"].size(), 1u);

    nlohmann::json again = Dump("--frames 5", "again.json");
    EXPECT_EQ(again["garage"]["grid"], played["garage"]["grid"]);
}

// Fifteen levels of the bot: as each level starts, the chest has delivered more, more merges are
// made and the best spinner climbs; a restart on the same folder finds the grid (bubbles are never
// saved) and the chest's waiting objects as the run left them.
TEST_F(GarageRunTest, FifteenLevelsFeedTheGridAndARestartKeepsGridAndChest) {
    nlohmann::json played = Dump("--autoplay --levels 15", "fifteen.json");
    ASSERT_FALSE(played.is_discarded());
    const auto& levels = played["levels"];
    ASSERT_EQ(levels.size(), 15u);
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GE(levels[i]["delivered"], levels[i - 1]["delivered"]);
        EXPECT_GE(levels[i]["merges"], levels[i - 1]["merges"]);
        EXPECT_GE(levels[i]["bestTier"], levels[i - 1]["bestTier"]);
    }
    EXPECT_GT(levels.back()["delivered"].get<int>(), 20);
    EXPECT_GT(levels.back()["merges"].get<int>(), 10);
    EXPECT_GE(levels.back()["bestTier"].get<int>(), levels.front()["bestTier"].get<int>() + 3);

    nlohmann::json restarted = Dump("--frames 1", "restarted.json");
    nlohmann::json grid = played["garage"]["grid"];
    for (auto& row : grid)
        for (auto& cell : row)
            if (cell.is_string() && cell.get<std::string>().rfind("bubble:", 0) == 0) cell = nullptr;
    EXPECT_EQ(restarted["garage"]["grid"], grid);
    EXPECT_EQ(restarted["garage"]["chest"]["waiting"], played["garage"]["chest"]["waiting"]);
    EXPECT_FALSE(played["garage"]["chest"]["waiting"].empty()) << "the last win's spinners wait for the next visit";
}

}  // namespace

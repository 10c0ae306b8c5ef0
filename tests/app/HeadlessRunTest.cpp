// The program's headless main job, run as a subprocess from a fresh data folder: the autoplay
// lines and summary, the same lines for the same seed, no error in a normal run, the state
// dump's shape, a bad script, and a window run without a display.
#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Consent.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::ProgramOutcome;

// A fresh folder under the system's temporary folder, removed with the fixture.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               ("spinforge_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the program with `args`; stderr goes to a file in the folder.
    // `env` is put before the command ("NAME=value ").
    Outcome Run(const std::string& args, const std::string& env = "") const {
        return testing_support::RunProgram(args, root / "stderr.txt", env);
    }

    std::string DataDir(const std::string& name) const { return "'" + (root / name).string() + "'"; }

    std::string Stderr() const {
        std::ifstream in(root / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path root;
};

const std::regex kLevelLine(
    R"(level (\d+)  map (\S+)  result (win|lose|left)  enemies down (\d+)/(\d+)  game time (\d+\.\d\d) s)"
    R"(  best tier (-?\d+)  delivered (\d+)  merges (\d+))");

TEST_F(HeadlessRunTest, AutoplayPrintsALinePerLevelAndASummaryTheSameForTheSameSeed) {
    const std::string args = "--headless --autoplay --levels 2 --seed 1 --data-dir ";
    Outcome first = Run(args + DataDir("a"));
    ASSERT_EQ(first.exitCode, 0) << Stderr();
    ASSERT_EQ(first.lines.size(), 3u);
    std::smatch m;
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(std::regex_match(first.lines[i], m, kLevelLine)) << first.lines[i];
    EXPECT_THAT(first.lines[2], testing::StartsWith("summary: 2 levels played, "));

    Outcome second = Run(args + DataDir("b"));
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.lines, first.lines);
}

TEST_F(HeadlessRunTest, AutoplayWithoutADataFolderLeavesTheSavedProgressAlone) {
    const std::string args = "--headless --autoplay --levels 2 --seed 3";
    const std::string home = "XDG_DATA_HOME='" + (root / "home").string() + "' ";
    Outcome first = Run(args, home);
    ASSERT_EQ(first.exitCode, 0) << Stderr();
    EXPECT_EQ(Run(args, home).lines, first.lines) << "each run starts from level 1";
    EXPECT_FALSE(fs::exists(root / "home" / "spinforge"));
}

TEST_F(HeadlessRunTest, TheStateDumpHoldsTheLevelTheStoreAndTheLastFight) {
    fs::path dump = root / "state.json";
    Outcome run = Run("--headless --autoplay --levels 2 --seed 2 --data-dir " + DataDir("d") +
                      " --dump-state '" + dump.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << Stderr();
    std::ifstream in(dump);
    nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(state.is_object());

    ASSERT_TRUE(state["levels"].is_array());
    ASSERT_EQ(state["levels"].size(), 2u);
    int wins = 0;
    for (const auto& level : state["levels"]) wins += level["result"] == "win";
    EXPECT_EQ(state["level"], 1 + wins);
    EXPECT_EQ(state["state"], "Home");

    // The store's level key (no prefix, version 1) holds the same level.
    ASSERT_TRUE(state["store"].is_object());
    EXPECT_EQ(state["store"]["LEVEL1"], state["level"]) << state["store"].dump();

    const nlohmann::json& fight = state["lastFight"];
    ASSERT_TRUE(fight.is_object());
    EXPECT_EQ(fight["level"], state["levels"][1]["level"]);
    EXPECT_EQ(fight["result"], state["levels"][1]["result"]);
    for (const char* field :
         {"map", "enemiesDown", "enemies", "gameSeconds", "combatState", "place", "stamps"})
        EXPECT_TRUE(fight.contains(field)) << field;
    EXPECT_LE(fight["enemiesDown"].get<int>(), fight["enemies"].get<int>());

    // The printed lines tell the same levels.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(run.lines[1], m, kLevelLine));
    EXPECT_EQ(std::stoi(m[1]), fight["level"].get<int>());
    EXPECT_EQ(m[2].str(), fight["map"].get<std::string>());
}

// From level 7 the maps field enemies with blast cores.
TEST_F(HeadlessRunTest, AutoplayLogsNothingAtErrorLevel) {
    for (const char* seed : {"4", "6"}) {
        SCOPED_TRACE(seed);
        Outcome run = Run(std::string("--headless --autoplay --level 7 --levels 6 --log-level error --seed ") + seed +
                          " --data-dir " + DataDir(std::string("e") + seed));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(Stderr(), "");
    }
}

// Without a display a shown window would draw into memory forever: the program says so and
// fails, while the hidden window of a screenshot still draws.
TEST_F(HeadlessRunTest, WithoutADisplayAWindowRunSaysSoInOneLineAndFails) {
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null ";
    Outcome window = Run("--frames 30 --data-dir " + DataDir("w"), noDisplay);
    EXPECT_EQ(window.exitCode, 1);
    std::string said = Stderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_THAT(said, testing::HasSubstr("no display"));
    EXPECT_THAT(said, testing::HasSubstr("--headless --autoplay"));

    fs::path picture = root / "shot.png";
    Outcome shot = Run("--headless --frames 5 --screenshot '" + picture.string() + "' --data-dir " + DataDir("s"),
                       noDisplay);
    EXPECT_EQ(shot.exitCode, 0) << Stderr();
    EXPECT_TRUE(fs::exists(picture));
}

TEST_F(HeadlessRunTest, AScriptWithABadLineIsRefusedBeforeAnyFrame) {
    fs::path script = root / "bad.txt";
    std::ofstream(script) << "press 10 10\nhold soon\nrelease\n";
    Outcome run = Run("--headless --script '" + script.string() + "' --data-dir " + DataDir("s"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(Stderr(), testing::HasSubstr("line 2"));
}

TEST_F(HeadlessRunTest, AScriptPlaysToItsEndAndTheDumpShowsWhereItLeftTheGame) {
    fs::path script = root / "play.txt";
    std::ofstream(script)
        << "click " << testing_support::kConsentAccept
        << "\nclick MainCanvas/MenuHome/ButtonPlay\n# the next touch starts the fight\ntap 624 1000\n"
           "wait 0.5\n";
    fs::path dump = root / "state.json";
    Outcome run = Run("--headless --script '" + script.string() + "' --data-dir " + DataDir("p") +
                      " --dump-state '" + dump.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << Stderr();
    std::ifstream in(dump);
    nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["state"], "Playing");
    EXPECT_EQ(state["subState"], "Combat");
    // The fight is still on: the dump shows it as it stands.
    const nlohmann::json& fight = state["lastFight"];
    EXPECT_EQ(fight["result"], "playing");
    EXPECT_EQ(fight["level"], 1);
    EXPECT_EQ(fight["combatState"], "Fight");
    EXPECT_EQ(fight["enemiesDown"], 0);
    EXPECT_TRUE(run.lines.empty());
}

}  // namespace

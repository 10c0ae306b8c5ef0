// Whole runs of the program on saved progress in trouble: a damaged store is kept aside and the
// game starts anew and says so; a folder that cannot be written is played in memory and said so;
// a second game on the same folder is refused; hand-edited levels never wrap round.
#include <gmock/gmock.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/TempDir.h"
#include "support/ProgramRun.h"
#include "support/StoreFiles.h"

// Runs the real program on a data folder inside a temporary directory and judges it from outside:
// exit code, error text, summary line, JSON state dump and the SQLite file itself. PlayOneLevel
// runs the program to its end and hands back its output, which LevelsOf and Won then read. Start
// returns while its child still runs, so two games can overlap, and ExitCodeOf later collects that
// child. A test that needs a particular store must write it before the run, and those that loop
// wipe the data folder each round so that nothing carries over.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing_support::ProgramOutcome;

class SavedProgressRunTest : public ::testing::Test {
protected:
    // Lets other users pass through the directory; the run made under another user id could not
    // reach the data folder otherwise.
    SavedProgressRunTest() { chmod(dir.Path().c_str(), 0755); }

    fs::path Data() const { return fs::path(dir.Path()) / "data"; }
    std::string Db() const { return (Data() / engine::SqlitePreferenceStore::FILE_NAME).string(); }
    fs::path DumpFile() const { return fs::path(dir.Path()) / "out" / "state.json"; }

    // One autoplay level on the data folder, with the state dump; `prefix` runs it as another user.
    ProgramOutcome PlayOneLevel(const std::string& prefix = "") const {
        // The dump lies outside the data folder, so it can still be written when that folder is
        // read-only.
        fs::create_directories(DumpFile().parent_path());
        // Set by chmod because the mode given at creation is cut down by the umask; the
        // unprivileged user must be able to create the dump here.
        chmod(DumpFile().parent_path().c_str(), 0777);
        return testing_support::RunProgram("--headless --autoplay --levels 1 --seed 1 --data-dir '" + Data().string() +
                                               "' --dump-state '" + DumpFile().string() + "'",
                                           fs::path(dir.Path()) / "stderr.txt", prefix);
    }

    // Parsing does not throw: a missing or malformed file gives a discarded value, and looking up
    // a key in that throws instead. A key absent from a valid dump reads as null, whose size is 0,
    // so the notice counts fail cleanly.
    nlohmann::json Dump() const {
        std::ifstream in(DumpFile());
        return nlohmann::json::parse(in, nullptr, false);
    }

    // "level A -> B" of the summary line, or {0, 0}.
    static std::pair<int, int> LevelsOf(const ProgramOutcome& run) {
        // The pattern must match the whole line. The optional minus sign lets a level that wrapped
        // below zero be reported as such rather than as a missing summary.
        static const std::regex kSummary(R"(.*; level (-?\d+) -> (-?\d+);.*)");
        std::smatch m;
        for (const std::string& line : run.lines)
            if (std::regex_match(line, m, kSummary)) return {std::stoi(m[1]), std::stoi(m[2])};
        return {0, 0};
    }

    // Either result is accepted by the tests; this one decides whether the level should have gone
    // up by one.
    static bool Won(const ProgramOutcome& run) {
        return !run.lines.empty() && run.lines[0].find("result win") != std::string::npos;
    }

    engine::test::TempDir dir;
};

TEST_F(SavedProgressRunTest, DamagedStoreIsKeptAsideAndTheGameStartsAnewAndSaysSo) {
    using testing_support::Damage;
    for (Damage damage : {Damage::NotADatabase, Damage::Truncated, Damage::FailsIntegrityCheck}) {
        SCOPED_TRACE(ToString(damage));
        fs::remove_all(Data());
        fs::create_directories(Data());
        testing_support::WriteDamagedStore(Db(), damage);
        // Taken before the run, to prove later that the copy set aside is the damaged file byte
        // for byte.
        const std::string before = testing_support::ReadFile(Db());

        ProgramOutcome run = PlayOneLevel();
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_THAT(run.errors, HasSubstr("cannot be read"));
        auto [from, to] = LevelsOf(run);
        EXPECT_EQ(from, 1);
        EXPECT_EQ(to, Won(run) ? 2 : 1);

        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(Data()))
            if (entry.path().filename().string().starts_with("prefs-damaged-")) kept.push_back(entry.path());
        // Exactly one copy is expected, because the folder was emptied at the top of the round;
        // the checks below index it.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(testing_support::ReadFile(kept[0]), before);
        // The new store sits at the usual path and holds the level the summary gave, so a win
        // reads "2" and a loss "1".
        EXPECT_EQ(testing_support::RunSqliteTool(Db(), "SELECT value FROM prefs WHERE key = 'LEVEL1'"),
                  std::to_string(to) + "\n");
        nlohmann::json told = Dump()["saveNotices"];
        ASSERT_EQ(told.size(), 1u) << told.dump();
        EXPECT_THAT(told[0].get<std::string>(), HasSubstr("could not be read"));
        EXPECT_THAT(told[0].get<std::string>(), HasSubstr(kept[0].filename().string()));
    }
}

TEST_F(SavedProgressRunTest, FolderThatCannotBeWrittenIsPlayedInMemoryAndSaysSo) {
    fs::create_directories(Data());
    testing_support::WriteFullStore(Db(), 3);
    const std::string before = testing_support::ReadFile(Db());
    chmod(Db().c_str(), 0444);
    // Comes after the store is written, since nothing can be created in the folder from here on.
    chmod(Data().c_str(), 0555);
    // Root writes anywhere: the run is made as the unprivileged user instead.
    const std::string asUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";

    ProgramOutcome run = PlayOneLevel(asUser);
    // Restored before the first ASSERT, which would leave the test at once with a folder its owner
    // cannot empty.
    chmod(Data().c_str(), 0755);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_THAT(run.errors, HasSubstr("progress is kept in memory for this session only"));
    // The level read from the file goes on in memory.
    auto [from, to] = LevelsOf(run);
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, Won(run) ? 4 : 3);
    EXPECT_EQ(Dump()["level"], to);
    nlohmann::json told = Dump()["saveNotices"];
    ASSERT_EQ(told.size(), 1u) << told.dump();
    EXPECT_THAT(told[0].get<std::string>(), HasSubstr("Progress cannot be saved"));
    // The level may have gone from 3 to 4 in memory, yet the file keeps its old bytes.
    EXPECT_EQ(testing_support::ReadFile(Db()), before);
}

TEST_F(SavedProgressRunTest, HandEditedLevelsAreClampedAndNeverWrapRound) {
    // The largest int, where one more would wrap to -2147483648, and a number too big for 32 bits,
    // which plain truncation would turn into 1215752191.
    for (const char* stored : {"2147483647", "99999999999"}) {
        SCOPED_TRACE(stored);
        fs::remove_all(Data());
        fs::create_directories(Data());
        testing_support::WriteFullStore(Db());
        testing_support::RunSqliteTool(Db(), std::string("UPDATE prefs SET value = ") + stored + " WHERE key = 'LEVEL1'");
        ProgramOutcome run = PlayOneLevel();
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // Win or lose, the level stays at the limit.
        EXPECT_EQ(LevelsOf(run), std::make_pair(2147483647, 2147483647));
        EXPECT_EQ(Dump()["level"], 2147483647);
    }
}

// Starts the program without waiting; its process id.
pid_t Start(const std::vector<std::string>& args) {
    std::vector<std::string> all = {SPINFORGE_BINARY, "--content", std::string(SPINFORGE_SOURCE_DIR) + "/content",
                                    "--log-level", "error"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, so they are taken only after its last
    // insertion, which could move them.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    posix_spawn(&pid, SPINFORGE_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Blocks until the child ends and reaps it; a child killed by a signal gives -1.
int ExitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SavedProgressRunTest, SecondGameOnTheSameFolderIsRefused) {
    pid_t first = Start({"--headless", "--autoplay", "--levels", "100", "--data-dir", Data().string()});
    // Waits up to 500 x 10 ms, about 5 s, for the store to appear, the sign that the first game
    // has got as far as using the folder.
    for (int i = 0; i < 500 && !fs::exists(Db()); ++i) usleep(10000);
    ASSERT_TRUE(fs::exists(Db()));
    ProgramOutcome second = PlayOneLevel();
    kill(first, SIGKILL);
    ExitCodeOf(first);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_THAT(second.errors, HasSubstr("another Spin Forge is already running with the data folder '" +
                                         Data().string() + "'"));
}

TEST_F(SavedProgressRunTest, TwoGamesStartedTogetherOnANewFolderLeaveOneRunningAndASoundStore) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(Data());
        // Both would run for minutes: whatever the machine's load, they overlap, so one must give way.
        const std::vector<std::string> args = {"--headless", "--frames", "1000000", "--data-dir", Data().string()};
        pid_t pids[2] = {Start(args), Start(args)};
        int refused = -1, status = 0;
        for (int wait = 0; wait < 3000 && refused < 0; ++wait) {
            // With WNOHANG, waitpid gives 0 for a game still running and its id once it has ended.
            // The search stops at the first one found, so `status` stays that game's.
            for (int i = 0; i < 2 && refused < 0; ++i)
                if (waitpid(pids[i], &status, WNOHANG) == pids[i]) refused = i;
            if (refused < 0) usleep(10000);
        }
        ASSERT_GE(refused, 0) << "neither game gave way";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        pid_t running = pids[1 - refused];
        // The loser may exit before the winner has created its store.
        for (int wait = 0; wait < 500 && !fs::exists(Db()); ++wait) usleep(10000);
        EXPECT_EQ(waitpid(running, &status, WNOHANG), 0) << "the other game stopped too";
        kill(running, SIGKILL);
        // Reaped before the store is checked and the next round deletes the folder, so no process
        // still has it open.
        ExitCodeOf(running);
        EXPECT_EQ(testing_support::RunSqliteTool(Db(), "PRAGMA integrity_check"), "ok\n");
    }
}

}  // namespace

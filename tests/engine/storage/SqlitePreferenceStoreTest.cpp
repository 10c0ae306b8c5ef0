// The SQLite store's own promises: durability across sessions and kills, a file the sqlite3 tool
// reads, per-frame commits, and errors that are logged instead of escaping.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/TempDir.h"

namespace engine {
namespace {

// Output of the stock sqlite3 tool running sql on the file; sql must not contain double quotes.
std::string RunSqliteTool(const std::string& path, const std::string& sql) {
    const std::string command = "sqlite3 -batch '" + path + "' \"" + sql + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    std::string output;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

// "k<frame>_<index>"; built by appending, which g++ 12 compiles without a false -Wrestrict.
std::string FrameKey(int frame, int index) {
    std::string key = "k";
    key += std::to_string(frame);
    key += '_';
    key += std::to_string(index);
    return key;
}

// The bytes of a regular file; empty for anything else.
std::string ReadFile(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) return "";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Changes an environment variable for one scope and puts the former value back.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : _name(name) {
        if (const char* value = std::getenv(name)) _former = value;
    }
    ~ScopedEnv() { Set(_former); }
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(_name, value->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::optional<std::string> _former;
};

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetStderrEnabled(false);
        log.StartCapture();
    }
    std::unique_ptr<SqlitePreferenceStore> Open(const std::string& file) {
        return std::make_unique<SqlitePreferenceStore>(file, log);
    }
    std::unique_ptr<SqlitePreferenceStore> Open() { return Open(path); }

    test::TempDir dir;
    std::string path = dir.File(SqlitePreferenceStore::FILE_NAME);
    Log log;
};

TEST_F(SqlitePreferenceStoreTest, CommittedValuesSurviveReopening) {
    const std::map<std::string, void (*)(SqlitePreferenceStore&)> commits = {
        {"EndFrame", [](SqlitePreferenceStore& store) { store.EndFrame(); }},
        {"Save", [](SqlitePreferenceStore& store) { store.Save(); }},
        {"closing", [](SqlitePreferenceStore&) {}},
    };
    for (const auto& [name, commit] : commits) {
        SCOPED_TRACE(name);
        const std::string file = dir.File(name + ".db");
        {
            auto store = Open(file);
            store->SetInt("LEVEL1", 3);
            store->SetFloat("volume", 0.25f);
            store->SetString("PSEUDO1", "Ann");
            commit(*store);
        }
        auto store = Open(file);
        EXPECT_EQ(store->GetInt("LEVEL1", 1), 3);
        EXPECT_EQ(store->GetFloat("volume", 1.0f), 0.25f);
        EXPECT_EQ(store->GetString("PSEUDO1", "Player"), "Ann");
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SqlitePreferenceStoreTest, DeletionsSurviveReopening) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
    }
    Open()->DeleteKey("a");
    EXPECT_EQ(Open()->Keys(), std::vector<std::string>{"b"});
    Open()->DeleteAll();
    EXPECT_TRUE(Open()->Keys().empty());
}

TEST_F(SqlitePreferenceStoreTest, AFrameIsCommittedWholeAtEndFrame) {
    auto store = Open();
    for (int i = 0; i < 3; ++i) store->SetInt(FrameKey(0, i), i);
    EXPECT_EQ(RunSqliteTool(path, "SELECT count(*) FROM prefs"), "0\n");
    store->EndFrame();
    EXPECT_EQ(RunSqliteTool(path, "SELECT count(*) FROM prefs"), "3\n");
    EXPECT_EQ(RunSqliteTool(path, "PRAGMA journal_mode"), "wal\n");
}

TEST_F(SqlitePreferenceStoreTest, FileIsReadableWithTheSqliteTool) {
    auto store = Open();
    store->SetInt("LEVEL1", 3);
    store->SetFloat("volume", 0.5f);
    store->SetString("PSEUDO1", "it's me");
    store->EndFrame();
    EXPECT_EQ(RunSqliteTool(path, "SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
              "LEVEL1|int|integer|3\n"
              "PSEUDO1|string|text|it's me\n"
              "volume|float|real|0.5\n");
}

TEST_F(SqlitePreferenceStoreTest, UnusableFileIsLoggedAndTheStoreStaysClosed) {
    const std::string garbage = dir.File("garbage.db");
    std::ofstream(garbage) << std::string(4096, 'g');
    const std::string damaged = dir.File("damaged.db");
    {
        SqlitePreferenceStore store(damaged, log);
        for (int i = 0; i < 500; ++i) store.SetString(FrameKey(0, i), std::string(100, 'v'));
    }
    // Overwrites the second page (part of the table) and leaves the header intact.
    {
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096);
        file << std::string(4096, '\xff');
    }
    const std::map<std::string, std::string> files = {
        {"missing folder", dir.File("no/such/folder/prefs.db")},
        {"a folder", dir.Path()},
        {"not a database", garbage},
        {"damaged database", damaged},
    };
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        log.ClearCapture();
        const std::string before = ReadFile(file);
        {
            SqlitePreferenceStore store(file, log);
            EXPECT_FALSE(store.IsOpen());
            store.SetInt("a", 1);
            store.DeleteKey("a");
            store.EndFrame();
            store.Save();
            EXPECT_EQ(store.GetInt("a", 7), 7);
            EXPECT_FALSE(store.HasKey("a"));
            EXPECT_TRUE(store.Keys().empty());
        }
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("SqlitePreferenceStore.Open failed for '" + file + "'"));
        // The player's file is left as it was, for a later repair.
        EXPECT_EQ(ReadFile(file), before);
    }
}

TEST_F(SqlitePreferenceStoreTest, RefusedWriteIsLoggedAndTheFrameGoesOn) {
    auto store = Open();
    store->SetFloat("volume", 0.5f);
    store->EndFrame();

    store->SetInt("LEVEL1", 2);
    // SQLite has no NaN: it would store NULL, which the table refuses.
    store->SetFloat("volume", std::nanf(""));
    store->SetString("PSEUDO1", "Ann");
    store->EndFrame();

    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("SqlitePreferenceStore.SetFloat failed"));
    store = Open();
    EXPECT_EQ(store->GetFloat("volume", 1.0f), 0.5f);
    EXPECT_EQ(store->GetInt("LEVEL1", 1), 2);
    EXPECT_EQ(store->GetString("PSEUDO1", "Player"), "Ann");
}

TEST_F(SqlitePreferenceStoreTest, WriteWhileAnotherProgramHoldsTheLockIsLoggedAndLost) {
    auto store = Open();
    SQLite::Database other(path, SQLite::OPEN_READWRITE);
    other.exec("BEGIN IMMEDIATE");
    store->SetInt("LEVEL1", 2);
    EXPECT_TRUE(log.Contains("SqlitePreferenceStore.SetInt failed"));
    EXPECT_FALSE(store->HasKey("LEVEL1"));
    other.exec("ROLLBACK");

    store->SetInt("LEVEL1", 3);
    store->EndFrame();
    EXPECT_EQ(Open()->GetInt("LEVEL1", 1), 3);
}

TEST_F(SqlitePreferenceStoreTest, DefaultDataDirFollowsXdgDataHome) {
    struct Case {
        const char* name;
        std::optional<std::string> dataHome;  // nullopt: variable unset
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"absolute", dir.File("xdg"), dir.File("xdg/spinforge")},
        {"unset", std::nullopt, dir.File("home/.local/share/spinforge")},
        {"empty", "", dir.File("home/.local/share/spinforge")},
        {"relative is ignored", "relative", dir.File("home/.local/share/spinforge")},
    };
    ScopedEnv home("HOME");
    ScopedEnv dataHome("XDG_DATA_HOME");
    home.Set(dir.File("home"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dataHome.Set(c.dataHome);
        const std::string found = SqlitePreferenceStore::DefaultDataDir();
        EXPECT_EQ(found, c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(found));
    }
}

// The child's life: frame f writes "k<f>_<i>" = f for i in 0..9, commits, then reports f on the pipe.
// It runs until it is killed (or the pipe closes).
[[noreturn]] void WriteFramesUntilKilled(const std::string& path, int reportFd) {
    Log log;
    SqlitePreferenceStore store(path, log);
    for (int frame = 0;; ++frame) {
        for (int i = 0; i < 10; ++i) store.SetInt(FrameKey(frame, i), frame);
        store.EndFrame();
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(1);
    }
}

TEST_F(SqlitePreferenceStoreTest, CommittedFramesSurviveAKillMidBurst) {
    constexpr int FRAMES_BEFORE_KILL = 50;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        WriteFramesUntilKilled(path, fds[1]);
    }
    close(fds[1]);
    int lastCommitted = -1;
    int frame = 0;
    while (lastCommitted < FRAMES_BEFORE_KILL && read(fds[0], &frame, sizeof frame) == sizeof frame) {
        lastCommitted = frame;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports written between the last read and the kill count too.
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) lastCommitted = frame;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
    ASSERT_GE(lastCommitted, FRAMES_BEFORE_KILL);

    EXPECT_EQ(RunSqliteTool(path, "PRAGMA integrity_check"), "ok\n");
    auto store = Open();
    ASSERT_TRUE(store->IsOpen());
    int missing = 0;
    for (int f = 0; f <= lastCommitted; ++f) {
        for (int i = 0; i < 10; ++i) {
            missing += store->GetInt(FrameKey(f, i), -1) != f;
        }
    }
    EXPECT_EQ(missing, 0) << "of the frames up to " << lastCommitted;
    // A frame the child had not reported is there whole or not at all.
    std::map<std::string, int> keysPerFrame;
    for (const std::string& key : store->Keys()) ++keysPerFrame[key.substr(0, key.find('_'))];
    for (const auto& [prefix, count] : keysPerFrame) EXPECT_EQ(count, 10) << prefix;
}

}  // namespace
}  // namespace engine

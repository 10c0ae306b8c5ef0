// The SQLite store's own promises: durability across sessions and kills, a file the sqlite3 tool
// reads, per-frame commits, and errors that are logged instead of escaping.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/TempDir.h"
#include "support/StoreFiles.h"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::RunSqliteTool;

// "k<frame>_<index>"; built by appending, which g++ 12 compiles without a false -Wrestrict.
std::string FrameKey(int frame, int index) {
    // Frame 12 with index 3 gives "k12_3". The underscore matters to the kill test, which cuts
    // each key there to count the keys of one frame.
    std::string key = "k";
    key += std::to_string(frame);
    key += '_';
    key += std::to_string(index);
    return key;
}

// Changes an environment variable for one scope and puts the former value back.
class ScopedEnv {
public:
    // The former value is copied into a string because a later setenv may invalidate the pointer
    // from getenv. A variable that was not set leaves `_former` empty, so the destructor unsets it
    // again instead of setting it to "".
    explicit ScopedEnv(const char* name) : _name(name) {
        if (const char* value = std::getenv(name)) _former = value;
    }
    ~ScopedEnv() { Set(_former); }
    // nullopt and "" are different states here: the first removes the variable, the second leaves
    // it set but empty.
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(_name, value->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    // Kept as a bare pointer, so the name must outlive this object; string literals do.
    const char* _name;
    std::optional<std::string> _former;
};

// Gives every test a folder, a store path and a captured log of its own. `path` is built from
// `dir`, so `dir` has to be declared first; it is also destroyed last of the three, after the
// stores local to the test body have closed their files.
class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetStderrEnabled(false);
        log.StartCapture();
    }
    // All stores opened this way report to the one fixture log, so its counts add up over a whole
    // test until ClearCapture is called.
    std::unique_ptr<SqlitePreferenceStore> Open(const std::string& file) {
        return std::make_unique<SqlitePreferenceStore>(file, log);
    }
    // When the result is not kept, as in `Open()->DeleteKey("a")`, the store closes at the end of
    // that statement, which is itself one of the ways to commit.
    std::unique_ptr<SqlitePreferenceStore> Open() { return Open(path); }

    test::TempDir dir;
    std::string path = dir.File(SqlitePreferenceStore::FILE_NAME);
    Log log;
};

TEST_F(SqlitePreferenceStoreTest, CommittedValuesSurviveReopening) {
    // The "closing" entry does nothing on purpose: only the store's destructor is left to write
    // the values.
    const std::map<std::string, void (*)(SqlitePreferenceStore&)> commits = {
        {"EndFrame", [](SqlitePreferenceStore& store) { store.EndFrame(); }},
        {"Save", [](SqlitePreferenceStore& store) { store.Save(); }},
        {"closing", [](SqlitePreferenceStore&) {}},
    };
    for (const auto& [name, commit] : commits) {
        SCOPED_TRACE(name);
        // One file per case, so a value written by an earlier case cannot make a later one pass.
        const std::string file = dir.File(name + ".db");
        {
            // The inner scope ends the first store before the file is opened again. For the
            // "closing" case that is the moment of the commit.
            auto store = Open(file);
            store->SetInt("LEVEL1", 3);
            store->SetFloat("volume", 0.25f);
            store->SetString("PSEUDO1", "Ann");
            commit(*store);
        }
        auto store = Open(file);
        // The defaults differ from the stored values, so a lost key shows up. 0.25 is exact in
        // binary, which allows comparing floats with ==.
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
    // Each of these stores lives for one statement, so the deletion has to reach the file through
    // closing alone, without EndFrame or Save.
    Open()->DeleteKey("a");
    EXPECT_EQ(Open()->Keys(), std::vector<std::string>{"b"});
    Open()->DeleteAll();
    EXPECT_TRUE(Open()->Keys().empty());
}

TEST_F(SqlitePreferenceStoreTest, AFrameIsCommittedWholeAtEndFrame) {
    auto store = Open();
    for (int i = 0; i < 3; ++i) store->SetInt(FrameKey(0, i), i);
    // The tool reads through its own connection and sees committed rows only. The answer "0" also
    // shows that the table exists as soon as the store is open.
    EXPECT_EQ(RunSqliteTool(path, "SELECT count(*) FROM prefs"), "0\n");
    store->EndFrame();
    EXPECT_EQ(RunSqliteTool(path, "SELECT count(*) FROM prefs"), "3\n");
    // WAL mode is recorded in the database file, so another connection reports it too. It lets the
    // tool read while the store keeps the file open.
    EXPECT_EQ(RunSqliteTool(path, "PRAGMA journal_mode"), "wal\n");
}

TEST_F(SqlitePreferenceStoreTest, FileIsReadableWithTheSqliteTool) {
    auto store = Open();
    store->SetInt("LEVEL1", 3);
    store->SetFloat("volume", 0.5f);
    store->SetString("PSEUDO1", "it's me");
    store->EndFrame();
    // typeof shows how SQLite really stored each value, apart from the kind the store wrote beside
    // it. Keys sort by byte, so capitals come before "volume".
    EXPECT_EQ(RunSqliteTool(path, "SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
              "LEVEL1|int|integer|3\n"
              "PSEUDO1|string|text|it's me\n"
              "volume|float|real|0.5\n");
}

// The files next to `path` whose name says they were kept aside.
std::vector<std::string> KeptAside(const std::string& path) {
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        const std::string name = entry.path().filename().string();
        // The check of the ending passes over companions such as "-wal" and "-shm", whose names
        // would contain "-damaged-" as well.
        if (name.find("-damaged-") != std::string::npos && name.ends_with(".db")) kept.push_back(entry.path());
    }
    // A directory is listed in no particular order; sorting makes results comparable.
    std::sort(kept.begin(), kept.end());
    return kept;
}

TEST_F(SqlitePreferenceStoreTest, DamagedFileIsKeptAsideAndANewStoreBegins) {
    using testing_support::Damage;
    for (Damage damage : {Damage::NotADatabase, Damage::Truncated, Damage::FailsIntegrityCheck}) {
        SCOPED_TRACE(ToString(damage));
        // A fresh folder per kind of damage, so that KeptAside can expect exactly one file.
        test::TempDir folder;
        const std::string file = folder.File(SqlitePreferenceStore::FILE_NAME);
        testing_support::WriteDamagedStore(file, damage);
        // Read before the store opens, because opening moves the damaged file away from this path.
        const std::string before = ReadFile(file);
        log.ClearCapture();
        {
            SqlitePreferenceStore store(file, log);
            // `unreadable` speaks of the old file and `unsaved` of new progress: the old data
            // could not be read, yet the replacement store writes to disk normally.
            EXPECT_TRUE(store.Health().unreadable);
            EXPECT_FALSE(store.Health().unsaved);
            EXPECT_TRUE(store.IsOpen());
            EXPECT_TRUE(store.Keys().empty());
            store.SetInt("LEVEL1", 4);
            store.EndFrame();
            // This is an ASSERT because the check after the block takes the first kept file and
            // needs one to be there. It also shows that `keptAs` is a full path.
            ASSERT_EQ(KeptAside(file), std::vector<std::string>{store.Health().keptAs});
            EXPECT_THAT(store.Health().keptAs, testing::MatchesRegex(".*/prefs-damaged-[0-9]{8}-[0-9]{6}\\.db"));
        }
        // Counted after the store has closed, so the single error covers opening, the commit and
        // closing.
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("SqlitePreferenceStore.Open : '" + file + "' cannot be read"));
        // The player's old file is kept byte for byte; the new one holds the new progress.
        EXPECT_EQ(ReadFile(KeptAside(file).at(0)), before);
        EXPECT_EQ(RunSqliteTool(file, "PRAGMA integrity_check"), "ok\n");
        EXPECT_EQ(Open(file)->GetInt("LEVEL1", 1), 4);
    }
}

TEST_F(SqlitePreferenceStoreTest, SecondDamagedFileNeverReplacesTheFirstKeptOne) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the store opens the file.
    std::ofstream(path) << "first damaged file";
    Open();
    std::ofstream(path) << "second damaged file";
    Open();
    std::vector<std::string> kept = KeptAside(path);
    ASSERT_EQ(kept.size(), 2u);
    // The order of the file names need not be the order in which the files were kept, so the texts
    // are sorted before they are compared.
    std::vector<std::string> texts = {ReadFile(kept[0]), ReadFile(kept[1])};
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

// Runs `check` in a child process as a user that is not allowed to write where root could: the
// exit code of the child (0 when every check passed).
int RunAsAnotherUser(const std::function<int()>& check) {
    // The child works on a copy of this process's memory: `check` can read the test's variables,
    // but its changes are lost and only the exit code comes back.
    const pid_t child = fork();
    if (child == 0) {
        // Root passes permission bits by, so the child gives root up. The group goes first, since
        // without user 0 the process could no longer change it. Code 100 means the switch failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit skips the exit handlers and the flushing of stdio buffers inherited from the test
        // process, which would otherwise happen twice.
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 200 stands for a child ended by a signal, apart from the small codes that checks return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(SqlitePreferenceStoreTest, StoreThatCannotBeWrittenKeepsProgressInMemory) {
    {
        // Closing the last connection normally folds the WAL into the main file. The 5 is then in
        // the file itself, and removing the companion files below loses nothing.
        auto store = Open();
        store->SetInt("LEVEL1", 5);
        store->Save();
    }
    struct Case {
        const char* name;
        mode_t fileMode, folderMode;
        // Tells whether the stored 5 can still be read; otherwise GetInt falls back to its
        // default, 1.
        bool readsTheFile;
    };
    // The folder's mode counts because SQLite creates its "-wal" and "-shm" files beside the
    // database: in the second case the file is writable, but those cannot be created.
    const Case cases[] = {
        {"read-only file", 0444, 0777, true},
        {"read-only folder", 0666, 0555, true},
        {"unreadable file", 0000, 0777, false},
    };
    const std::string before = ReadFile(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Companion files left by an earlier case would make the folder writable enough.
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(dir.Path().c_str(), c.folderMode), 0);
        // The child needs its own log, as messages added to its copy of the fixture log would not
        // reach the parent. Each return code names the check that failed.
        const int result = RunAsAnotherUser([&] {
            Log quiet;
            quiet.SetStderrEnabled(false);
            SqlitePreferenceStore store(path, quiet);
            // The file is not damaged, only out of reach, so `unreadable` stays false and nothing
            // is moved aside.
            if (!store.Health().unsaved || store.Health().unreadable || store.IsOpen()) return 1;
            if (store.GetInt("LEVEL1", 1) != (c.readsTheFile ? 5 : 1)) return 2;
            store.SetInt("LEVEL1", 6);
            store.EndFrame();
            store.Save();
            if (store.GetInt("LEVEL1", 1) != 6) return 3;
            // One error in all: EndFrame and Save add no further ones once the store works in
            // memory.
            return quiet.errorCount() == 1 ? 0 : 4;
        });
        EXPECT_EQ(result, 0);
        // Restored so that the parent can read the file, the next case can remove companion files,
        // and TempDir can delete the folder.
        chmod(dir.Path().c_str(), 0700);
        chmod(path.c_str(), 0644);
        EXPECT_EQ(ReadFile(path), before) << "the file is left as it was";
    }
    // Where no file can be opened at all.
    for (const std::string& file : {dir.Path(), path + "/inside-a-file.db"}) {
        SCOPED_TRACE(file);
        log.ClearCapture();
        SqlitePreferenceStore store(file, log);
        EXPECT_TRUE(store.Health().unsaved);
        store.SetString("PSEUDO1", "Ann");
        store.EndFrame();
        EXPECT_EQ(store.GetString("PSEUDO1", "Player"), "Ann");
        EXPECT_TRUE(log.Contains("progress is kept in memory for this session only"));
    }
}

TEST_F(SqlitePreferenceStoreTest, StoredNumbersOutOfRangeAreClampedWithAWarning) {
    // Opened and closed at once, just to create the table that the tool then fills.
    Open();
    EXPECT_EQ(RunSqliteTool(path, "INSERT INTO prefs VALUES ('big', 'int', 99999999999), "
                                  "('small', 'int', -99999999999), ('top', 'int', 2147483647), "
                                  "('half', 'int', 2.5), ('huge', 'float', 1e300), ('word', 'int', 'three'), "
                                  "('fine', 'float', 0.5)"),
              "");
    log.ClearCapture();
    auto store = Open();
    EXPECT_EQ(store->GetInt("big", 0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    EXPECT_EQ(store->GetInt("small", 0), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("top", 0), 2147483647);
    EXPECT_EQ(store->GetInt("half", 0), 2);
    EXPECT_EQ(store->GetFloat("huge", 0.0f), std::numeric_limits<float>::max());
    EXPECT_FALSE(store->HasKey("word"));
    EXPECT_EQ(store->GetFloat("fine", 0.0f), 0.5f);
    // One warning each for "big", "small", "half", "huge" and "word". "top" is exactly the largest
    // int and "fine" is an ordinary float, so neither warns.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 5);
    EXPECT_TRUE(log.Contains("key 'big' holds 99999999999, outside the whole numbers the game keeps; read as 2147483647"));
    EXPECT_TRUE(log.Contains("key 'word' is of kind 'int' but holds a text value, which cannot be read"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    // Nothing is written back until the game writes the key.
    store.reset();
    // The store has been closed, which would have written any pending change. The file still holds
    // the large number, so clamping affected only the value in memory.
    EXPECT_EQ(RunSqliteTool(path, "SELECT value FROM prefs WHERE key = 'big'"), "99999999999\n");
}

TEST_F(SqlitePreferenceStoreTest, RefusedWriteIsLoggedAndTheFrameGoesOn) {
    auto store = Open();
    store->SetFloat("volume", 0.5f);
    store->EndFrame();

    // One good write before the refused one and one after it, in the same frame: both must arrive,
    // so the failure may not undo the whole frame.
    store->SetInt("LEVEL1", 2);
    // SQLite has no NaN: it would store NULL, which the table refuses.
    store->SetFloat("volume", std::nanf(""));
    store->SetString("PSEUDO1", "Ann");
    store->EndFrame();

    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("SqlitePreferenceStore.SetFloat failed"));
    // The new store opens before the assignment destroys the old one, so it can read only what
    // EndFrame committed.
    store = Open();
    EXPECT_EQ(store->GetFloat("volume", 1.0f), 0.5f);
    EXPECT_EQ(store->GetInt("LEVEL1", 1), 2);
    EXPECT_EQ(store->GetString("PSEUDO1", "Player"), "Ann");
}

TEST_F(SqlitePreferenceStoreTest, WriteGivenUpWhileAnotherProgramHoldsTheFileIsWrittenLater) {
    auto store = Open();
    store->SetInt("LEVEL1", 2);
    store->EndFrame();
    SQLite::Database other(path, SQLite::OPEN_READWRITE);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything; in WAL mode others
    // can still read but not write.
    other.exec("BEGIN IMMEDIATE");
    store->SetInt("LEVEL1", 3);
    store->SetString("GRID1", "frame 2");
    const auto start = std::chrono::steady_clock::now();
    store->EndFrame();
    const auto waited = std::chrono::steady_clock::now() - start;
    // A bounded wait, then the commit is given up and its writes kept.
    EXPECT_GE(waited, std::chrono::milliseconds(SqlitePreferenceStore::kFrameBusyTimeoutMs - 10));
    // The upper limit is loose to allow for a slow machine, and the lower one gives 10 ms of slack
    // for timer rounding.
    EXPECT_LT(waited, std::chrono::milliseconds(SqlitePreferenceStore::kFrameBusyTimeoutMs * 5));
    EXPECT_EQ(store->pendingCount(), 2u);
    EXPECT_EQ(store->GetInt("LEVEL1", 1), 3);
    EXPECT_TRUE(log.Contains("2 changed keys are kept and written with a later commit"));
    other.exec("ROLLBACK");

    // LEVEL1 is set again while its 3 is still pending. The file must end with the newer 4, and
    // with GRID1 from the frame that was given up.
    store->SetInt("LEVEL1", 4);
    store->EndFrame();
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(RunSqliteTool(path, "SELECT key, value FROM prefs ORDER BY key"), "GRID1|frame 2\nLEVEL1|4\n");
}

TEST_F(SqlitePreferenceStoreTest, LockHeldForLongTellsThePlayerAndTheWritesStillArrive) {
    auto store = Open();
    SQLite::Database other(path, SQLite::OPEN_READWRITE);
    other.exec("BEGIN IMMEDIATE");
    store->SetInt("LEVEL1", 7);
    int frames = 0;
    // The limit of 1000 makes a store that never reports the trouble fail the test instead of
    // hanging it.
    while (!store->Health().unsaved && frames < 1000) {
        store->EndFrame();
        ++frames;
    }
    EXPECT_TRUE(store->Health().unsaved);
    // Later tries wait longer between them: far fewer than one per frame.
    EXPECT_GT(frames, SqlitePreferenceStore::kFailuresBeforeUnsaved * 4);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    other.exec("ROLLBACK");
    // Save has to write right away, even if EndFrame's next spaced try is not yet due, and success
    // clears `unsaved`.
    store->Save();
    EXPECT_FALSE(store->Health().unsaved);
    EXPECT_EQ(RunSqliteTool(path, "SELECT value FROM prefs WHERE key = 'LEVEL1'"), "7\n");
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
    // Both guards put the variables back when the test ends. HOME points into the temporary
    // folder, so created folders do not land in the real home.
    ScopedEnv home("HOME");
    ScopedEnv dataHome("XDG_DATA_HOME");
    home.Set(dir.File("home"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dataHome.Set(c.dataHome);
        const std::string found = SqlitePreferenceStore::DefaultDataDir();
        EXPECT_EQ(found, c.expected);
        // The test creates none of these folders itself, so DefaultDataDir must make the missing
        // parents too.
        EXPECT_TRUE(std::filesystem::is_directory(found));
    }
}

// The child's life: frame f writes "k<f>_<i>" = f for i in 0..9, commits, then reports f on the pipe.
// It runs until it is killed (or the pipe closes).
[[noreturn]] void WriteFramesUntilKilled(const std::string& path, int reportFd) {
    // Log and store are created after the fork, because an SQLite connection must not be carried
    // into a child process.
    Log log;
    SqlitePreferenceStore store(path, log);
    for (int frame = 0;; ++frame) {
        for (int i = 0; i < 10; ++i) store.SetInt(FrameKey(frame, i), frame);
        store.EndFrame();
        // The report comes after EndFrame, so a number in the pipe means that frame was committed.
        // In the other order the parent could expect a frame that was never written.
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
    // While the parent held a write end, read would not see the end of the pipe after the child's
    // death, and the draining loop below would block.
    close(fds[1]);
    int lastCommitted = -1;
    int frame = 0;
    while (lastCommitted < FRAMES_BEFORE_KILL && read(fds[0], &frame, sizeof frame) == sizeof frame) {
        lastCommitted = frame;
    }
    // SIGKILL leaves the child no chance to run destructors or close the database. The operating
    // system lives on, so this covers the death of a process, not a power cut.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports written between the last read and the kill count too.
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) lastCommitted = frame;
    close(fds[0]);
    // A child that stopped by itself would make the rest of the test meaningless.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
    ASSERT_GE(lastCommitted, FRAMES_BEFORE_KILL);

    EXPECT_EQ(RunSqliteTool(path, "PRAGMA integrity_check"), "ok\n");
    auto store = Open();
    ASSERT_TRUE(store->IsOpen());
    int missing = 0;
    for (int f = 0; f <= lastCommitted; ++f) {
        for (int i = 0; i < 10; ++i) {
            // Adds 1 for each wrong or absent key; the default -1 is no frame number, so an absent
            // key cannot pass.
            missing += store->GetInt(FrameKey(f, i), -1) != f;
        }
    }
    EXPECT_EQ(missing, 0) << "of the frames up to " << lastCommitted;
    // A frame the child had not reported is there whole or not at all.
    std::map<std::string, int> keysPerFrame;
    // "k12_3" is cut to "k12", so the map counts keys per frame, including a last frame that was
    // committed but not reported.
    for (const std::string& key : store->Keys()) ++keysPerFrame[key.substr(0, key.find('_'))];
    for (const auto& [prefix, count] : keysPerFrame) EXPECT_EQ(count, 10) << prefix;
}

}  // namespace
}  // namespace engine

/*
 * Serves reads from an in-memory copy of the preferences and carries changes to one SQLite file in
 * batches. The constructor loads the rows into `_values`. A setter or delete then changes
 * `_values` at once and notes just the key in `_pending`, so a commit writes what the key holds at
 * that moment, not a history of writes. EndFrame, Save and the destructor go through `_Commit`,
 * which empties `_pending` after the transaction has gone through; a failed one leaves it whole
 * for the next try. With no connection, the same calls keep working on memory alone.
 */
#include "engine/storage/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>

#include "engine/app/Browser.h"
#include "engine/storage/SqliteStoreFile.h"

namespace engine {

using sqlite_store::Connection;

namespace {

// Leaves a cached statement ready for its next use, whatever happened during this one.
struct ResetAfter {
    SQLite::Statement& statement;
    // Runs during unwinding too when exec() throws, hence the reset that does not throw. SQLite
    // refuses new bindings on a statement that was stepped and not reset, so the next use depends
    // on this.
    ~ResetAfter() { statement.tryReset(); }
};

// These names go into the `kind` column: they must match the table's CHECK list and the kinds
// LoadRows recognises, and StateDigest hashes them as well.
const char* KindOf(const MemoryPreferenceStore::Value& value) {
    if (std::holds_alternative<int64_t>(value)) return "int";
    if (std::holds_alternative<float>(value)) return "float";
    return "string";
}

void BindValue(SQLite::Statement& upsert, const MemoryPreferenceStore::Value& value) {
    if (const int64_t* i = std::get_if<int64_t>(&value)) {
        upsert.bind(3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // Widening a float to double is exact, so the same float comes back when the row is
        // loaded.
        upsert.bind(3, static_cast<double>(*f));
    } else {
        // SQLite keeps a pointer to this text, not a copy. It points into `_values`, which must
        // not change until the upsert has run.
        upsert.bindNoCopy(3, std::get<std::string>(value));
    }
}

}  // namespace

std::string SqlitePreferenceStore::DefaultDataDir() {
    namespace fs = std::filesystem;
    if (browser::IsBrowser()) return browser::kDataDir;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = ".";
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (dataHome && fs::path(dataHome).is_absolute()) {
        base = dataHome;
    } else if (home && *home) {
        base = fs::path(home) / ".local" / "share";
    }
    const fs::path dir = base / "spinforge";
    // A folder that cannot be created shows up as the store's open error.
    std::error_code error;
    fs::create_directories(dir, error);
    return dir.string();
}

SqlitePreferenceStore::SqlitePreferenceStore(const std::string& path, Log& log) : _log(log), _path(path) {
    _Open(path);
}

void SqlitePreferenceStore::_Open(const std::string& path) {
    try {
        _connection = std::make_unique<Connection>(path, kSaveBusyTimeoutMs);
        // The connection comes first: its constructor checks the file and creates the table this
        // reads.
        sqlite_store::LoadRows(_connection->db, _values, _log);
    } catch (const std::exception& e) {
        // The file is closed before the recovery moves or reopens it, and rows loaded before the
        // failure are dropped so that no partial set is taken for the whole.
        _connection.reset();
        _values.DeleteAll();
        _OpenAfterFailure(path, e);
    }
}

void SqlitePreferenceStore::_OpenAfterFailure(const std::string& path, const std::exception& failure) {
    // Only a file is ever moved aside (never a folder found where the file should be).
    std::error_code ec;
    // A locked file, for example, classifies as Unwritable and stays where it is; a corrupt one
    // goes on to be moved aside.
    if (sqlite_store::Classify(failure) == sqlite_store::Failure::Unwritable ||
        !std::filesystem::is_regular_file(path, ec)) {
        _ReadOnly(path, failure.what());
        return;
    }
    _health.unreadable = true;
    _health.reason = failure.what();
    std::string error;
    _health.keptAs = sqlite_store::MoveAside(path, error);
    if (_health.keptAs.empty()) {
        _log.Error("SqlitePreferenceStore.Open : '" + path + "' cannot be read (" + _health.reason + ") and " +
                   error + "; progress is kept in memory for this session only");
        _health.unsaved = true;
        return;
    }
    _log.Error("SqlitePreferenceStore.Open : '" + path + "' cannot be read (" + _health.reason + "); kept it as '" +
               _health.keptAs + "' and began a new store");
    try {
        // There are no rows to load: the old file has left this path, and `_Open` has already
        // emptied `_values`.
        _connection = std::make_unique<Connection>(path, kSaveBusyTimeoutMs);
    } catch (const std::exception& e) {
        _connection.reset();
        // Replaces the reason but leaves `unreadable` and `keptAs` set, so both troubles are
        // reported.
        _ReadOnly(path, e.what());
    }
}

// The file cannot be written: what it holds is read if it can be, and the session goes on in memory.
void SqlitePreferenceStore::_ReadOnly(const std::string& path, const std::string& reason) {
    _health.unsaved = true;
    _health.reason = reason;
    std::string read = "nothing could be read from it";
    try {
        // Closed again at the end of this block; `_connection` stays null, which is what makes
        // later commits return false.
        std::unique_ptr<SQLite::Database> db = sqlite_store::OpenReadOnly(path);
        sqlite_store::LoadRows(*db, _values, _log);
        read = "what it holds was read";
    } catch (const std::exception&) {
        _values.DeleteAll();
    }
    _log.Error("SqlitePreferenceStore.Open : cannot write '" + path + "' (" + reason + "); " + read +
               ", and progress is kept in memory for this session only");
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // Without a connection the loss was already logged at opening, so it is not reported again
    // here.
    if (!_Commit(kSaveBusyTimeoutMs) && _connection)
        _log.Error("SqlitePreferenceStore.Close : " + std::to_string(_pending.size()) +
                   " changed keys could not be written to '" + _path + "'");
    if (_journal >= 0) close(_journal);
}

bool SqlitePreferenceStore::SetCommitJournal(const std::string& path) {
    if (_journal >= 0) close(_journal);
    _journal = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_journal < 0) return false;
    _WriteJournal("open");
    return true;
}

// Written straight to the file (no buffer), so a kill right after still leaves the line.
void SqlitePreferenceStore::_WriteJournal(const char* what) {
    if (_journal < 0) return;
    std::string line = std::string(what) + " " + StateDigest() + "\n";
    if (write(_journal, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        _log.Warning("SqlitePreferenceStore : the commit journal could not be written");
}

std::string SqlitePreferenceStore::StateDigest() const {
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](std::string_view text) {
        for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
        // XOR with zero changes nothing, so this multiplication alone hashes the ending NUL. It
        // keeps "ab", "c" apart from "a", "bc".
        hash = (hash ^ 0u) * 1099511628211ull;
    };
    // Keys() is sorted, so the digest does not depend on the order in which the keys were written.
    for (const std::string& key : _values.Keys()) {
        const MemoryPreferenceStore::Value* value = _values.Find(key);
        add(key);
        add(KindOf(*value));
        if (const int64_t* i = std::get_if<int64_t>(value)) {
            add(std::to_string(*i));
        } else if (const float* f = std::get_if<float>(value)) {
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", static_cast<double>(*f));
            add(text);
        } else {
            add(std::get<std::string>(*value));
        }
    }
    // Sixteen hex digits for 64 bits, plus the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

int SqlitePreferenceStore::GetInt(const std::string& key, int def) {
    int64_t value = _values.GetLong(key, def);
    // A stored 3000000000 reads as 2147483647. The stored value itself is not changed, and GetLong
    // still returns it whole.
    int clamped = static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (clamped != value && _clampedKeys.insert(key).second)
        _log.Warning("SqlitePreferenceStore : key '" + key + "' holds " + std::to_string(value) +
                     ", outside the whole numbers the game keeps; read as " + std::to_string(clamped));
    return clamped;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    SetLong(key, value);
}

void SqlitePreferenceStore::SetLong(const std::string& key, int64_t value) {
    Touch();
    _values.SetLong(key, value);
    // A set: ten writes to one key in a frame become a single upsert of the last value.
    _pending.insert(key);
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        _log.Error("SqlitePreferenceStore.SetFloat failed for key '" + key + "': NaN cannot be stored");
        // Returns before Touch(), so the key keeps its earlier value and the revision does not
        // move.
        return;
    }
    Touch();
    _values.SetFloat(key, value);
    _pending.insert(key);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Touch();
    _values.SetString(key, value);
    _pending.insert(key);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    Touch();
    _values.DeleteKey(key);
    // The key is now pending but absent from `_values`, which is how `_WritePending` knows to
    // delete its row.
    _pending.insert(key);
}

void SqlitePreferenceStore::DeleteAll() {
    Touch();
    _values.DeleteAll();
    // Earlier changes are covered by the full delete. Set a, DeleteAll, set b leaves `_pending` =
    // {b} and the flag set, and the file ends up with b alone.
    _pending.clear();
    _pendingDeleteAll = true;
}

void SqlitePreferenceStore::Save() {
    // Also true when nothing was pending: the checkpoint still runs then, because earlier frame
    // commits may be in the log without having been synced.
    if (!_Commit(kSaveBusyTimeoutMs)) return;
    try {
        // With synchronous=NORMAL a commit is not synced; the checkpoint syncs the log and the file.
        if (_connection) _connection->db.exec("PRAGMA wal_checkpoint(PASSIVE)");
    } catch (const std::exception& e) {
        _log.Warning(std::string("SqlitePreferenceStore.Save : the checkpoint failed: ") + e.what());
    }
}

void SqlitePreferenceStore::EndFrame() {
    if (_framesToWait > 0) {
        --_framesToWait;
        return;
    }
    _Commit(kFrameBusyTimeoutMs);
}

bool SqlitePreferenceStore::_Commit(int busyTimeoutMs) {
    // Tested before the connection, so a store without a file still succeeds while nothing has
    // changed.
    if (_pending.empty() && !_pendingDeleteAll) return true;
    if (!_connection) return false;
    Connection& c = *_connection;
    // Comes before the attempt, so a commit that fails and is retried leaves a line for each try.
    _WriteJournal("commit");
    try {
        // Set for each commit, since frames and saves share one connection but wait for different
        // times.
        c.db.setBusyTimeout(busyTimeoutMs);
        _WritePending(c);
    } catch (const std::exception& e) {
        // BEGIN itself may have failed, or SQLite may have rolled back already, so there may be
        // nothing to undo. A transaction left open would make the next BEGIN fail.
        if (c.InTransaction()) c.db.tryExec("ROLLBACK");
        _CommitFailed(e);
        return false;
    }
    if (_failedCommits > 0)
        _log.Info("SqlitePreferenceStore : the kept writes reached the file after " + std::to_string(_failedCommits) +
                  " failed commits");
    _pending.clear();
    _pendingDeleteAll = false;
    _failedCommits = 0;
    // A Save can succeed in the middle of a wait; without this, the following frames would go on
    // skipping their commits.
    _framesToWait = 0;
    _health.unsaved = false;  // the file opened for writing, so only failed commits had set it
    return true;
}

void SqlitePreferenceStore::_WritePending(Connection& c) {
    {
        ResetAfter reset{c.begin};
        c.begin.exec();
    }
    // Must precede the upserts, or it would wipe the keys written after the DeleteAll() call.
    if (_pendingDeleteAll) {
        ResetAfter reset{c.deleteAll};
        c.deleteAll.exec();
    }
    for (const std::string& key : _pending) {
        if (const MemoryPreferenceStore::Value* value = _values.Find(key)) {
            ResetAfter reset{c.upsert};
            c.upsert.bindNoCopy(1, key);
            c.upsert.bindNoCopy(2, KindOf(*value));
            BindValue(c.upsert, *value);
            c.upsert.exec();
        } else {
            ResetAfter reset{c.deleteKey};
            c.deleteKey.bindNoCopy(1, key);
            c.deleteKey.exec();
        }
    }
    ResetAfter reset{c.commit};
    c.commit.exec();
    // In the browser the file lives in memory until it is written back to IndexedDB.
    browser::PersistData();
}

// The writes stay pending; frame commits are tried again after 0, 1, 3, 7, ... frames (at most
// about a second apart), and the player is told once they keep failing.
void SqlitePreferenceStore::_CommitFailed(const std::exception& e) {
    ++_failedCommits;
    // Failures 1, 2, 3, 4 give waits of 0, 1, 3, 7 frames; from the seventh on it stays at 63.
    // Failed saves count too, though Save() itself does not wait.
    _framesToWait = (1 << std::min(_failedCommits - 1, 6)) - 1;
    if (_failedCommits == 1)
        _log.Warning("SqlitePreferenceStore.Commit : could not write '" + _path + "' (" + e.what() + "); " +
                     std::to_string(_pending.size()) + " changed keys are kept and written with a later commit");
    // Equality makes this fire once in a run of failures; a successful commit resets the count, so
    // a later run can report again.
    if (_failedCommits == kFailuresBeforeUnsaved && !_health.unsaved) {
        _health.unsaved = true;
        _health.reason = e.what();
        _log.Error("SqlitePreferenceStore.Commit : '" + _path + "' still cannot be written (" + e.what() +
                   "); progress is kept in memory and written when the file can be written again");
    }
}

}  // namespace engine

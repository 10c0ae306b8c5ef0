// The game's durable preference store: one SQLite file in the user's data folder, written in WAL mode
// with one transaction per frame, so a crash loses at most the frame in progress and never damages
// the file. Values live in memory and each frame's changes are committed at its end; a commit that
// cannot be made (another program holds the file, the disk is full) is kept and made later, whole.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {

namespace sqlite_store {
struct Connection;
}

// The file holds one table, readable with the stock sqlite3 tool:
//
//   CREATE TABLE prefs(key   TEXT PRIMARY KEY NOT NULL,
//                      kind  TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),
//                      value NOT NULL);
//
// `value` is an INTEGER, REAL or TEXT as `kind` says. SQLite keeps no NaN (it would be NULL), so
// storing a NaN float is refused and logged. To inspect:
//   sqlite3 ~/.local/share/spinforge/prefs.db "SELECT * FROM prefs ORDER BY key"
// To reset, quit the game and delete prefs.db with its prefs.db-wal and prefs.db-shm companions.
//
// Opening: a file that is not a database, is truncated or fails its integrity check is moved aside
// ("prefs-damaged-<date>-<time>.db", never over another file) and a new store is begun; a file or
// folder that cannot be written is read if it can be, and the session goes on in memory. Health()
// says which, for the player. Numbers stored outside what a 64-bit int or a float holds are clamped,
// and so are those GetInt reads beyond 32 bits.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "prefs.db";
    // How long a commit waits for another program's lock on the file before it gives up: short for
    // a frame (the writes wait for a later frame), longer at save, pause and quit.
    static constexpr int kFrameBusyTimeoutMs = 100;
    static constexpr int kSaveBusyTimeoutMs = 2000;
    // Frame commits failed in a row before the player is told that progress is not being saved.
    static constexpr int kFailuresBeforeUnsaved = 8;

    // $XDG_DATA_HOME/spinforge, or ~/.local/share/spinforge; created when missing. In the browser,
    // the page's folder kept in IndexedDB.
    static std::string DefaultDataDir();

    // Opens or creates the store file at path. The log must outlive the store.
    SqlitePreferenceStore(const std::string& path, Log& log);
    // Commits the pending writes.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // Whether writes can reach the file.
    bool IsOpen() const { return _connection != nullptr; }
    // Keys changed since the last commit that reached the file.
    size_t pendingCount() const { return _pending.size(); }

    // An int stored beyond 32 bits (a hand-edited file) reads clamped, with a warning once a key.
    int GetInt(const std::string& key, int def) override;
    void SetInt(const std::string& key, int value) override;
    int64_t GetLong(const std::string& key, int64_t def) override { return _values.GetLong(key, def); }
    void SetLong(const std::string& key, int64_t value) override;
    float GetFloat(const std::string& key, float def) override { return _values.GetFloat(key, def); }
    // A NaN is refused (logged): the file cannot hold it.
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& def) override {
        return _values.GetString(key, def);
    }
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) override { return _values.HasKey(key); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // Commits, then checkpoints the log into the main file with a sync, so the writes also survive
    // a power loss (a frame commit alone survives a crash of the game).
    void Save() override;
    void EndFrame() override;

    std::vector<std::string> Keys() const override { return _values.Keys(); }

    // For kill tests: appends "open <digest>" now, with the digest of what was read, and
    // "commit <digest>" before every commit, with the digest of what the commit leaves in the file
    // (StateDigest). False when the file cannot be opened for appending.
    bool SetCommitJournal(const std::string& path);
    // FNV-1a (64 bits, hex) over every key in byte order: key, kind and value text, each ended by a
    // NUL (ints in decimal, floats as the double printed with %.17g, texts as they are).
    std::string StateDigest() const;
    const StoreHealth& Health() const override { return _health; }

private:
    void _Open(const std::string& path);
    void _OpenAfterFailure(const std::string& path, const std::exception& failure);
    void _ReadOnly(const std::string& path, const std::string& reason);
    // Writes every pending change in one transaction; true when nothing is left pending.
    bool _Commit(int busyTimeoutMs);
    void _WritePending(sqlite_store::Connection& c);
    void _CommitFailed(const std::exception& e);
    void _WriteJournal(const char* what);

    Log& _log;
    std::string _path;
    MemoryPreferenceStore _values;  // what the game reads: the file's rows and every later write
    std::set<std::string> _pending;  // keys written or deleted since the last commit
    bool _pendingDeleteAll = false;
    std::set<std::string> _clampedKeys;  // ints read clamped, already warned about
    int _failedCommits = 0;  // in a row
    int _framesToWait = 0;   // frames before the next frame commit is tried
    StoreHealth _health;
    int _journal = -1;  // file descriptor of the commit journal; < 0: none
    std::unique_ptr<sqlite_store::Connection> _connection;  // null while writes cannot reach the file
};

}  // namespace engine

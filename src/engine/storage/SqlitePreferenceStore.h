// The game's durable preference store: one SQLite file in the user's data folder, written in WAL mode
// with one transaction per frame, so a crash loses at most the frame in progress and never damages the file.
// Database errors are logged with the operation and never leave the store.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {

// The file holds one table, readable with the stock sqlite3 tool:
//
//   CREATE TABLE prefs(key   TEXT PRIMARY KEY NOT NULL,
//                      kind  TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),
//                      value NOT NULL);
//
// `value` is an INTEGER, REAL or TEXT as `kind` says. SQLite keeps no NaN (it would be NULL), so
// storing a NaN float is refused and logged like any failed write. To inspect:
//   sqlite3 ~/.local/share/spinforge/prefs.db "SELECT * FROM prefs ORDER BY key"
// To reset, quit the game and delete prefs.db with its prefs.db-wal and prefs.db-shm companions.
//
// When the file cannot be opened, is not a database or fails its integrity check, the error is logged
// once and the store stays closed: reads return the defaults and writes do nothing.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "prefs.db";

    // $XDG_DATA_HOME/spinforge, or ~/.local/share/spinforge; created when missing. In the browser,
    // the page's folder kept in IndexedDB.
    static std::string DefaultDataDir();

    // Opens or creates the store file at path. The log must outlive the store.
    SqlitePreferenceStore(const std::string& path, Log& log);
    // Commits the pending writes.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool IsOpen() const { return _connection != nullptr; }

    int GetInt(const std::string& key, int def) override;
    void SetInt(const std::string& key, int value) override;
    int64_t GetLong(const std::string& key, int64_t def) override;
    void SetLong(const std::string& key, int64_t value) override;
    float GetFloat(const std::string& key, float def) override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // Commits, then checkpoints the log into the main file with a sync, so the writes also survive
    // a power loss (a frame commit alone survives a crash of the game).
    void Save() override;
    void EndFrame() override;

    std::vector<std::string> Keys() const override;

private:
    // The database connection and its prepared statements.
    struct Connection;

    // Runs fn(connection) when the store is open; a database error is logged with the operation.
    template <class Fn>
    void _Guarded(const char* operation, Fn&& fn) const;

    Log& _log;
    std::unique_ptr<Connection> _connection;  // null while the store is closed
};

}  // namespace engine

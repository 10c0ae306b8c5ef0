// The preference store's SQLite file: opening it for writing after checking it whole, reading it
// into memory (stored numbers clamped to what the game can hold), opening it read-only when it
// cannot be written, and moving a damaged file aside under a new name. Used by the store alone.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>

namespace engine {

class Log;
class MemoryPreferenceStore;

namespace sqlite_store {

// Why a file could not be used: its content is not a sound store (it is kept aside and replaced),
// or it cannot be opened or written where it is (left as it is, the game goes on unsaved).
enum class Failure { Damaged, Unwritable };

// A file that opens but holds no sound store: failed integrity check, a foreign `prefs` table.
class DamagedFile : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

Failure Classify(const std::exception& e);

// A writable connection to a checked file in WAL mode, with the statements a commit needs.
struct Connection {
    // Throws SQLite::Exception or DamagedFile.
    Connection(const std::string& path, int busyTimeoutMs);

    bool InTransaction() const;

    SQLite::Database db;
    bool ready;  // the file is checked and the schema exists before the statements are prepared
    SQLite::Statement begin{db, "BEGIN IMMEDIATE"};
    SQLite::Statement commit{db, "COMMIT"};
    SQLite::Statement upsert{db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"};
    SQLite::Statement deleteKey{db, "DELETE FROM prefs WHERE key = ?1"};
    SQLite::Statement deleteAll{db, "DELETE FROM prefs"};
};

// A read-only connection to a file that cannot be written; throws like Connection.
std::unique_ptr<SQLite::Database> OpenReadOnly(const std::string& path);

// Every row of the file into `into`. Numbers outside what the game holds are clamped and a row
// whose value does not fit its kind is skipped, each with a warning; the file is not changed.
void LoadRows(SQLite::Database& db, MemoryPreferenceStore& into, Log& log);

// Moves `path` (and its -wal and -shm companions) to "<stem>-damaged-YYYYMMDD-HHMMSS<ext>" next to
// it, never over an existing file. The new path, or empty with `error` set when it cannot move.
std::string MoveAside(const std::string& path, std::string& error);

}  // namespace sqlite_store
}  // namespace engine

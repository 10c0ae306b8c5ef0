#include "engine/storage/SqlitePreferenceStore.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>

#include "engine/app/Browser.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

namespace engine {

namespace {

// The texts of the kind column.
constexpr const char* KIND_INT = "int";
constexpr const char* KIND_FLOAT = "float";
constexpr const char* KIND_STRING = "string";

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), "
    "value NOT NULL)";

// Leaves a cached statement ready for its next use, whatever happened during this one.
struct ResetAfter {
    SQLite::Statement& statement;
    ~ResetAfter() { statement.tryReset(); }
};

// Refuses a damaged file before anything writes to it, then sets the connection up.
bool SetUp(SQLite::Database& db) {
    std::string check = db.execAndGet("PRAGMA quick_check").getString();
    if (check == "ok") {
        db.exec("PRAGMA journal_mode=WAL");
        db.exec("PRAGMA synchronous=NORMAL");
        db.exec(SCHEMA);
        return true;
    }
    // The report lists one problem per line, possibly a hundred: keep the first few on one line.
    std::replace(check.begin(), check.end(), '\n', ' ');
    if (check.size() > 160) check.resize(160);
    throw SQLite::Exception("integrity check failed: " + check);
}

}  // namespace

struct SqlitePreferenceStore::Connection {
    explicit Connection(const std::string& path)
        : db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE), ready(SetUp(db)) {}

    bool InTransaction() const { return sqlite3_get_autocommit(db.getHandle()) == 0; }

    // Every write of a frame goes into one transaction, taken with the write lock at once.
    void BeginWrite() {
        if (InTransaction()) return;
        ResetAfter reset{begin};
        begin.exec();
    }

    void Commit() {
        if (!InTransaction()) return;
        ResetAfter reset{commit};
        commit.exec();
        // In the browser the file lives in memory until it is written back to IndexedDB.
        browser::PersistData();
    }

    // Steps selectValue onto the row of key when it holds kind; the caller resets it.
    bool FindValue(const std::string& key, const char* kind) {
        selectValue.bindNoCopy(1, key);
        selectValue.bindNoCopy(2, kind);
        return selectValue.executeStep();
    }

    // Binds key and kind of upsert inside the frame's transaction; the caller binds the value.
    void PrepareUpsert(const std::string& key, const char* kind) {
        BeginWrite();
        upsert.bindNoCopy(1, key);
        upsert.bindNoCopy(2, kind);
    }

    SQLite::Database db;
    bool ready;  // the schema exists before the statements below are prepared
    // Keys and texts are bound without copies: every use binds all parameters afresh.
    SQLite::Statement begin{db, "BEGIN IMMEDIATE"};
    SQLite::Statement commit{db, "COMMIT"};
    SQLite::Statement selectValue{db, "SELECT value FROM prefs WHERE key = ?1 AND kind = ?2"};
    SQLite::Statement selectKey{db, "SELECT 1 FROM prefs WHERE key = ?1"};
    SQLite::Statement selectKeys{db, "SELECT key FROM prefs ORDER BY key"};
    SQLite::Statement upsert{db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"};
    SQLite::Statement deleteKey{db, "DELETE FROM prefs WHERE key = ?1"};
    SQLite::Statement deleteAll{db, "DELETE FROM prefs"};
};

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

template <class Fn>
void SqlitePreferenceStore::_Guarded(const char* operation, Fn&& fn) const {
    if (!_connection) return;
    try {
        fn(*_connection);
    } catch (const std::exception& e) {
        _log.Error(std::string("SqlitePreferenceStore.") + operation + " failed: " + e.what());
    }
}

SqlitePreferenceStore::SqlitePreferenceStore(const std::string& path, Log& log) : _log(log) {
    try {
        _connection = std::make_unique<Connection>(path);
    } catch (const std::exception& e) {
        _log.Error("SqlitePreferenceStore.Open failed for '" + path + "': " + e.what() +
                   "; preferences will not be kept this session");
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    _Guarded("Close", [](Connection& c) { c.Commit(); });
}

int SqlitePreferenceStore::GetInt(const std::string& key, int def) {
    int result = def;
    _Guarded("GetInt", [&](Connection& c) {
        ResetAfter reset{c.selectValue};
        if (!c.FindValue(key, KIND_INT)) return;
        int64_t value = c.selectValue.getColumn(0).getInt64();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            result = static_cast<int>(value);
    });
    return result;
}

int64_t SqlitePreferenceStore::GetLong(const std::string& key, int64_t def) {
    int64_t result = def;
    _Guarded("GetLong", [&](Connection& c) {
        ResetAfter reset{c.selectValue};
        if (c.FindValue(key, KIND_INT)) result = c.selectValue.getColumn(0).getInt64();
    });
    return result;
}

void SqlitePreferenceStore::SetLong(const std::string& key, int64_t value) {
    _Guarded("SetLong", [&](Connection& c) {
        ResetAfter reset{c.upsert};
        c.PrepareUpsert(key, KIND_INT);
        c.upsert.bind(3, value);
        c.upsert.exec();
    });
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    Touch();
    _Guarded("SetInt", [&](Connection& c) {
        ResetAfter reset{c.upsert};
        c.PrepareUpsert(key, KIND_INT);
        c.upsert.bind(3, value);
        c.upsert.exec();
    });
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float def) {
    float result = def;
    _Guarded("GetFloat", [&](Connection& c) {
        ResetAfter reset{c.selectValue};
        if (c.FindValue(key, KIND_FLOAT)) result = static_cast<float>(c.selectValue.getColumn(0).getDouble());
    });
    return result;
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    Touch();
    _Guarded("SetFloat", [&](Connection& c) {
        ResetAfter reset{c.upsert};
        c.PrepareUpsert(key, KIND_FLOAT);
        c.upsert.bind(3, static_cast<double>(value));
        c.upsert.exec();
    });
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& def) {
    std::string result = def;
    _Guarded("GetString", [&](Connection& c) {
        ResetAfter reset{c.selectValue};
        if (c.FindValue(key, KIND_STRING)) result = c.selectValue.getColumn(0).getString();
    });
    return result;
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Touch();
    _Guarded("SetString", [&](Connection& c) {
        ResetAfter reset{c.upsert};
        c.PrepareUpsert(key, KIND_STRING);
        c.upsert.bindNoCopy(3, value);
        c.upsert.exec();
    });
}

bool SqlitePreferenceStore::HasKey(const std::string& key) {
    bool found = false;
    _Guarded("HasKey", [&](Connection& c) {
        ResetAfter reset{c.selectKey};
        c.selectKey.bindNoCopy(1, key);
        found = c.selectKey.executeStep();
    });
    return found;
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    Touch();
    _Guarded("DeleteKey", [&](Connection& c) {
        ResetAfter reset{c.deleteKey};
        c.BeginWrite();
        c.deleteKey.bindNoCopy(1, key);
        c.deleteKey.exec();
    });
}

void SqlitePreferenceStore::DeleteAll() {
    Touch();
    _Guarded("DeleteAll", [](Connection& c) {
        ResetAfter reset{c.deleteAll};
        c.BeginWrite();
        c.deleteAll.exec();
    });
}

void SqlitePreferenceStore::Save() {
    _Guarded("Save", [](Connection& c) {
        c.Commit();
        // With synchronous=NORMAL a commit is not synced; the checkpoint syncs the log and the file.
        c.db.exec("PRAGMA wal_checkpoint(PASSIVE)");
    });
}

void SqlitePreferenceStore::EndFrame() {
    _Guarded("EndFrame", [](Connection& c) { c.Commit(); });
}

std::vector<std::string> SqlitePreferenceStore::Keys() const {
    std::vector<std::string> keys;
    _Guarded("Keys", [&](Connection& c) {
        ResetAfter reset{c.selectKeys};
        while (c.selectKeys.executeStep()) keys.push_back(c.selectKeys.getColumn(0).getString());
    });
    return keys;
}

}  // namespace engine

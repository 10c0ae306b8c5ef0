#include "engine/storage/SqliteStoreFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace engine::sqlite_store {

namespace fs = std::filesystem;

namespace {

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), "
    "value NOT NULL)";

// The first problems of a check report, on one short line.
std::string Shortened(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > 160) text.resize(160);
    return text;
}

void CheckWhole(SQLite::Database& db) {
    std::string check = db.execAndGet("PRAGMA integrity_check").getString();
    if (check != "ok") throw DamagedFile("integrity check failed: " + Shortened(check));
}

// A `prefs` table that another program made with other columns is not the game's store.
void CheckColumns(SQLite::Database& db) {
    std::vector<std::string> columns;
    SQLite::Statement info(db, "PRAGMA table_info(prefs)");
    while (info.executeStep()) columns.push_back(info.getColumn(1).getString());
    if (columns != std::vector<std::string>{"key", "kind", "value"})
        throw DamagedFile("its prefs table is not the game's (other columns)");
}

// Refuses a damaged or read-only file before anything writes to it, then sets the file up.
bool SetUp(SQLite::Database& db) {
    CheckWhole(db);
    // SQLite opens a write-protected file read-only without a word; every commit would then fail.
    if (sqlite3_db_readonly(db.getHandle(), "main") == 1)
        throw SQLite::Exception("the file is read-only", SQLITE_READONLY);
    db.exec("PRAGMA journal_mode=WAL");
    db.exec("PRAGMA synchronous=NORMAL");
    db.exec(SCHEMA);
    CheckColumns(db);
    return true;
}

// "file:" URI of a path, for the query parameters of a read-only open.
std::string FileUri(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

std::unique_ptr<SQLite::Database> OpenChecked(const std::string& name, int flags) {
    auto db = std::make_unique<SQLite::Database>(name, flags);
    CheckWhole(*db);
    CheckColumns(*db);
    return db;
}

// The whole number of a row of kind int (64 bits), clamped; false when the value is no number.
bool ReadInt(const SQLite::Column& value, const std::string& type, int64_t& out, bool& clamped) {
    if (type == "integer") {
        out = value.getInt64();
        return true;
    }
    if (type != "real") return false;
    // Beyond 2^63 a double no longer converts: compared first, as doubles.
    constexpr double kLimit = 9223372036854775807.0;
    double d = value.getDouble();
    if (std::isnan(d)) return false;
    clamped = d != std::trunc(d) || d >= kLimit || d < -kLimit;
    out = d >= kLimit ? std::numeric_limits<int64_t>::max()
                      : d < -kLimit ? std::numeric_limits<int64_t>::min() : static_cast<int64_t>(d);
    return true;
}

bool ReadFloat(const SQLite::Column& value, const std::string& type, float& out, bool& clamped) {
    if (type != "integer" && type != "real") return false;
    double d = value.getDouble();
    if (std::isnan(d)) return false;
    constexpr double kMax = std::numeric_limits<float>::max();
    clamped = std::fabs(d) > kMax;
    out = static_cast<float>(std::clamp(d, -kMax, kMax));
    return true;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool TakenWithCompanions(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(file.string() + suffix, ec) || ec) return true;
    return false;
}

}  // namespace

Failure Classify(const std::exception& e) {
    if (dynamic_cast<const DamagedFile*>(&e)) return Failure::Damaged;
    if (const auto* db = dynamic_cast<const SQLite::Exception*>(&e)) {
        int code = db->getErrorCode() & 0xff;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return Failure::Damaged;
    }
    // Anything else (no access, read-only, busy, full) leaves the file as it is.
    return Failure::Unwritable;
}

Connection::Connection(const std::string& path, int busyTimeoutMs)
    : db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, busyTimeoutMs), ready(SetUp(db)) {}

bool Connection::InTransaction() const {
    return sqlite3_get_autocommit(db.getHandle()) == 0;
}

std::unique_ptr<SQLite::Database> OpenReadOnly(const std::string& path) {
    try {
        return OpenChecked(path, SQLite::OPEN_READONLY);
    } catch (const std::exception& e) {
        if (Classify(e) == Failure::Damaged) throw;
    }
    // A folder that cannot be written has no room for the log's companion files: read the file
    // as it stands (without what its log holds).
    return OpenChecked(FileUri(path) + "?immutable=1", SQLite::OPEN_READONLY | SQLite::OPEN_URI);
}

void LoadRows(SQLite::Database& db, MemoryPreferenceStore& into, Log& log) {
    SQLite::Statement rows(db, "SELECT key, kind, value, typeof(value) FROM prefs");
    while (rows.executeStep()) {
        std::string key = rows.getColumn(0).getString();
        std::string kind = rows.getColumn(1).getString();
        std::string type = rows.getColumn(3).getString();
        SQLite::Column value = rows.getColumn(2);
        bool clamped = false, ok = true;
        if (kind == "int") {
            int64_t i = 0;
            ok = ReadInt(value, type, i, clamped);
            if (ok) into.SetLong(key, i);
            if (clamped) log.Warning("SqlitePreferenceStore : key '" + key + "' holds " + value.getString() +
                                     ", outside the whole numbers the game keeps; read as " + std::to_string(i));
        } else if (kind == "float") {
            float f = 0.0f;
            ok = ReadFloat(value, type, f, clamped);
            if (ok) into.SetFloat(key, f);
            if (clamped) log.Warning("SqlitePreferenceStore : key '" + key + "' holds " + value.getString() +
                                     ", outside the numbers the game keeps; read as the nearest one");
        } else if (kind == "string") {
            into.SetString(key, value.getString());
        } else {
            ok = false;
        }
        if (!ok)
            log.Warning("SqlitePreferenceStore : key '" + key + "' is of kind '" + kind + "' but holds a " + type +
                        " value, which cannot be read; it is left in the file and read as absent");
    }
}

std::string MoveAside(const std::string& path, std::string& error) {
    fs::path file(path);
    std::string base = file.stem().string() + "-damaged-" + TimeStamp();
    fs::path target;
    for (int n = 1; n < 1000 && target.empty(); ++n) {
        fs::path candidate = file.parent_path() / (base + (n > 1 ? "-" + std::to_string(n) : "") +
                                                  file.extension().string());
        if (!TakenWithCompanions(candidate)) target = candidate;
    }
    if (target.empty()) {
        error = "no free name for it next to " + path;
        return {};
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = "could not move it aside: " + ec.message();
        return {};
    }
    // A log left next to a new empty file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = path + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, target.string() + suffix, ec);
        if (ec) {
            error = "could not move " + companion.string() + " aside: " + ec.message();
            return {};
        }
    }
    return target.string();
}

}  // namespace engine::sqlite_store

// Store files for tests of the saved progress: the stock sqlite3 tool on a file, a file with
// rows to damage, and the ways a player's file gets damaged.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace testing_support {

// Output of the stock sqlite3 tool running sql on the file; sql must not contain double quotes.
inline std::string RunSqliteTool(const std::string& path, const std::string& sql) {
    const std::string command = "sqlite3 -batch '" + path + "' \"" + sql + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    std::string output;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    return output;
}

// The bytes of a regular file; empty for anything else.
inline std::string ReadFile(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) return "";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A store file of 500 rows besides `level`, with its log checkpointed into the file.
inline void WriteFullStore(const std::string& path, int level = 1) {
    engine::Log log;
    engine::SqlitePreferenceStore store(path, log);
    for (int i = 0; i < 500; ++i) store.SetString("filler" + std::to_string(i), std::string(100, 'v'));
    store.SetInt("LEVEL1", level);
    store.Save();
}

enum class Damage { NotADatabase, Truncated, FailsIntegrityCheck };

inline const char* ToString(Damage d) {
    return d == Damage::NotADatabase ? "not a database" : d == Damage::Truncated ? "truncated" : "fails the integrity check";
}

// Leaves a damaged store file at `path`.
inline void WriteDamagedStore(const std::string& path, Damage damage) {
    if (damage == Damage::NotADatabase) {
        std::ofstream(path) << std::string(4096, 'g');
        return;
    }
    WriteFullStore(path);
    if (damage == Damage::Truncated) {
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        return;
    }
    // Overwrites the second page (part of the table) and leaves the header intact.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(4096);
    file << std::string(4096, '\xff');
}

}  // namespace testing_support

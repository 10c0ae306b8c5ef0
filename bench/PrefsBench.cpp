// Cost of the preference store's end-of-frame commit on a real file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace {

// One frame of a busy garage: ten preference writes, half ints and half strings, then the commit.
void BM_PrefsCommit10(benchmark::State& state) {
    char pattern[] = "/tmp/spinforge-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string dir = pattern;
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) keys.push_back("KEY" + std::to_string(i) + "1");
    const std::string record = R"({"isEmpty":false,"objectSave":{"tier":3,"famillyType":2}})";
    {
        engine::Log log;
        engine::SqlitePreferenceStore store(dir + "/" + engine::SqlitePreferenceStore::FILE_NAME, log);
        int frame = 0;
        for (auto _ : state) {
            for (int i = 0; i < 10; i += 2) {
                store.SetInt(keys[i], frame);
                store.SetString(keys[i + 1], record);
            }
            store.EndFrame();
            ++frame;
        }
    }
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}
BENCHMARK(BM_PrefsCommit10)->Unit(benchmark::kMicrosecond);

}  // namespace

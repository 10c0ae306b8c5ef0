// Cost of the sound service in a busy fight frame: 100 effect requests, most of them held back
// by the repeat delay, on the game's clips and settings store, mixed by OpenAL Soft's null backend.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/SoundManager.h"
#include "engine/app/Engine.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "framework/GameTypes.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"

namespace {

using namespace Zolva::GameUtils;

void BM_SoundPlay100(benchmark::State& state) {
    char pattern[] = "/tmp/spinforge-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string dir = pattern;
    {
        engine::Engine engine;
        engine.log.SetStderrEnabled(false);
        engine.resources.SetContentRoot(std::string(SPINFORGE_SOURCE_DIR) + "/content");
        Zolva::RegisterGameTypes(engine);
        engine.SetPreferenceStore(std::make_unique<engine::SqlitePreferenceStore>(
            dir + "/" + engine::SqlitePreferenceStore::FILE_NAME, engine.log));
        engine::GameObject& root = engine.scene.CreateObject("ZolvaManager");
        root.SetActive(false);
        ZolvaManager& hub = root.AddComponent<ZolvaManager>();
        engine.scene.CreateObject("ZolvaDataManager", &root.transform()).AddComponent<ZolvaDataManager>();
        engine.scene.CreateObject("SoundManager", &root.transform()).AddComponent<SoundManager>();
        root.SetActive(true);
        SoundManager& sound = *hub.soundManager;
        engine::Transform& spinner = engine.scene.CreateObject("Spinner").transform();
        const char* effects[] = {"ImpactLight", "ImpactMedium", "ImpactHeavy", "DashCharge", "DashRelease",
                                 "BumperPlanted", "Counter", "Blast", "RingOut", "ButtonTap"};
        engine.RunFrames(1);
        for (auto _ : state) {
            // Ten requests of each effect, half of them placed on a spinner in 3-D.
            for (int i = 0; i < 100; ++i) {
                const char* name = effects[i % 10];
                if (i % 2)
                    sound.PlayEffect(name, 0.8f, 1.0f, &spinner, 60.0f, false, "3D", 0.03f);
                else
                    sound.PlayEffect(name, 0.8f, "", 0.03f);
            }
            state.PauseTiming();
            engine.RunFrames(1);
            state.ResumeTiming();
        }
        if (!engine.audio.isOpen()) state.SkipWithError("no audio device (null backend expected)");
    }
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}
BENCHMARK(BM_SoundPlay100)->Unit(benchmark::kMicrosecond);

}  // namespace

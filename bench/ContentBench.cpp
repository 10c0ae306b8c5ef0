// Content costs: building a spinner from its template (target under 50 us), and loading every
// shipped asset.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "framework/GameTypes.h"

namespace {

const std::string kContent = std::string(SPINFORGE_SOURCE_DIR) + "/content";

void MakeGameEngine(engine::Engine& e) {
    e.log.SetStderrEnabled(false);
    e.resources.SetContentRoot(kContent);
    Zolva::RegisterGameTypes(e);
}

void BM_InstantiateSpinner(benchmark::State& state) {
    engine::Engine e;
    MakeGameEngine(e);
    const engine::Template* spinner = e.resources.Load<engine::Template>("Spinners/Enemies/SpinnerEnemy_T0");
    if (!spinner) {
        state.SkipWithError("no spinner template");
        return;
    }
    // Only the instantiation is timed; the copy is destroyed before the next one, so every
    // iteration builds into the same scene.
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine::GameObject* o = e.scene.Instantiate(*spinner);
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(o);
        state.SetIterationTime(elapsed.count());
        if (o) e.scene.DestroyImmediate(*o);
    }
}
BENCHMARK(BM_InstantiateSpinner)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every asset under Resources through a fresh cache: templates, data assets, clips, images.
void BM_LoadAllContent(benchmark::State& state) {
    size_t loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<engine::Engine>();
        MakeGameEngine(*e);
        state.ResumeTiming();
        engine::Resources& r = e->resources;
        loaded = 0;
        for (const std::string& path : r.List("", {".json"}))
            loaded += (r.Load<engine::Template>(path) || r.Load<engine::DataAsset>(path)) ? 1 : 0;
        loaded += r.LoadAll<engine::AudioClip>("").size();
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["assets"] = static_cast<double>(loaded);
}
BENCHMARK(BM_LoadAllContent)->Unit(benchmark::kMillisecond);

}  // namespace

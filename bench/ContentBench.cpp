// Content costs: building a spinner from its template (target under 50 us), and loading every
// shipped asset.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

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

// Only the instantiation is timed; each copy is destroyed before the next one, so every copy is
// built into the same scene. The template's first build (read from JSON and recorded) comes before
// the timing: every timed copy is played back from the recording. The copies are timed in batches;
// the time reported is the mean of the fastest batch, which other work on the machine can only slow
// down (the median batch is a counter beside it).
void BM_InstantiateSpinner(benchmark::State& state) {
    constexpr int kBatches = 200;
    constexpr int kPerBatch = 200;
    engine::Engine e;
    MakeGameEngine(e);
    const engine::Template* spinner = e.resources.Load<engine::Template>("Spinners/Enemies/SpinnerEnemy_T0");
    engine::GameObject* first = spinner ? e.scene.Instantiate(*spinner) : nullptr;
    if (!first) {
        state.SkipWithError("no spinner template");
        return;
    }
    e.scene.DestroyImmediate(*first);
    std::vector<double> perCopy;
    for (auto _ : state) {
        perCopy.clear();
        for (int b = 0; b < kBatches; ++b) {
            std::chrono::duration<double> batch{0.0};
            for (int i = 0; i < kPerBatch; ++i) {
                auto start = std::chrono::steady_clock::now();
                engine::GameObject* o = e.scene.Instantiate(*spinner);
                batch += std::chrono::steady_clock::now() - start;
                benchmark::DoNotOptimize(o);
                if (o) e.scene.DestroyImmediate(*o);
            }
            perCopy.push_back(batch.count() / kPerBatch);
        }
        std::sort(perCopy.begin(), perCopy.end());
        state.SetIterationTime(perCopy.front());
    }
    state.counters["median_us"] = perCopy[perCopy.size() / 2] * 1e6;
}
BENCHMARK(BM_InstantiateSpinner)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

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

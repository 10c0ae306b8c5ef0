// Cost of one fight frame with N spinners on the arena bowl: their Update with its ground rays, the
// physics step and its contacts, through the engine's whole frame. Every iteration builds the same
// seeded fight, plays kWarmFrames untimed, then times kTimedFrames, so the frames measured are the
// same whatever the iteration count; the time reported is per frame. Targets: under 10 us with 5
// spinners, and 100 spinners under 20 times the cost of 5 (a frame linear in the spinner count).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/Engine.h"
#include "spinner/FightSample.h"
#include "spinner/Spinner.h"

namespace {

constexpr int kWarmFrames = 60;    // one second: every spinner has started and the first hits are in
constexpr int kTimedFrames = 240;  // four seconds of fighting

// One seeded fight of `spinners` spinners (the player and the rest enemies) in its own engine.
class FightRun {
public:
    explicit FightRun(int spinners) {
        engine::EngineConfig config;
        config.headless = true;
        config.seed = 1;
        _engine = std::make_unique<engine::Engine>(config);
        Zolva::FightSample::PrepareEngine(*_engine, std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content");
        _fight = std::make_unique<Zolva::FightSample>(*_engine);
        Zolva::FightSample::Options options;
        options.enemyCount = spinners - 1;
        if (!_fight->Build(options)) return;
        for (const auto& s : _fight->spinners()) _spawns.push_back(s->transform().position());
        _fight->StartFight();
        _built = true;
    }
    ~FightRun() { _engine->Shutdown(); }

    bool built() const { return _built; }
    long ringOuts() const { return _ringOuts; }
    uint64_t StateHash() const { return _fight->StateHash(); }

    // One frame; then a spinner that went out starts again from its spawn point, so that every
    // frame has the same number of spinners in play.
    void Frame() {
        _engine->RunFrames(1);
        for (size_t i = 0; i < _spawns.size(); ++i) {
            Zolva::Spinner& s = *_fight->spinners()[i];
            if (s.state != Zolva::Spinner::State::Defeat) continue;
            s.OnReset();
            s.transform().SetPosition(_spawns[i]);
            ++_ringOuts;
        }
    }

private:
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<Zolva::FightSample> _fight;
    std::vector<glm::vec3> _spawns;
    long _ringOuts = 0;
    bool _built = false;
};

void FightFrames(benchmark::State& state, int spinners) {
    long ringOuts = 0;
    uint64_t firstHash = 0;
    bool first = true;
    for (auto _ : state) {
        FightRun run(spinners);
        if (!run.built()) {
            state.SkipWithError("the fight sample could not be built from content");
            return;
        }
        for (int i = 0; i < kWarmFrames; ++i) run.Frame();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTimedFrames; ++i) run.Frame();
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / kTimedFrames);
        // Every iteration must have played the very same frames.
        if (first) firstHash = run.StateHash();
        if (run.StateHash() != firstHash) {
            state.SkipWithError("two iterations played different fights");
            return;
        }
        first = false;
        ringOuts = run.ringOuts();
    }
    state.counters["ring_outs"] = static_cast<double>(ringOuts);
    // The fight's state hash, to compare a change against the fight it must leave the same.
    char hash[24];
    std::snprintf(hash, sizeof hash, "hash=%016llx", static_cast<unsigned long long>(firstHash));
    state.SetLabel(hash);
}

void BM_FightFrame5(benchmark::State& state) { FightFrames(state, 5); }
BENCHMARK(BM_FightFrame5)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

void BM_FightFrameN(benchmark::State& state) { FightFrames(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_FightFrameN)
    ->UseManualTime()
    ->Iterations(10)
    ->Arg(5)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of one fight frame with N spinners on the arena bowl: their Update with its ground rays, the
// physics step and its contacts, through the engine's whole frame. Every fight is built afresh from
// the same seed, plays kWarmFrames untimed, then times kTimedFrames, so every fight plays the very
// same frames (checked by its state hash). One fight is played first and thrown away (the process's
// first touches of its memory and code); the time reported per frame is that of the fastest of the
// fights that follow, which other work on the machine can only slow down (their median and the
// slowest are counters beside it). Targets: under 10 us with 5 spinners, and 100 spinners under 20
// times the cost of 5 (a frame linear in the spinner count).
#include <benchmark/benchmark.h>

#include <algorithm>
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

// One fight's timed frames, in seconds per frame; 0 when the fight could not be built.
double TimeFight(int spinners, uint64_t& hash, long& ringOuts) {
    FightRun run(spinners);
    if (!run.built()) return 0.0;
    for (int i = 0; i < kWarmFrames; ++i) run.Frame();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedFrames; ++i) run.Frame();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    hash = run.StateHash();
    ringOuts = run.ringOuts();
    return elapsed.count() / kTimedFrames;
}

void FightFrames(benchmark::State& state, int spinners, int fights) {
    uint64_t firstHash = 0;
    long ringOuts = 0;
    std::vector<double> perFrame;
    for (auto _ : state) {
        perFrame.clear();
        for (int f = 0; f <= fights; ++f) {
            uint64_t hash = 0;
            double seconds = TimeFight(spinners, hash, ringOuts);
            if (seconds <= 0.0) {
                state.SkipWithError("the fight sample could not be built from content");
                return;
            }
            // Every fight must have played the very same frames.
            if (f == 0) firstHash = hash;
            if (hash != firstHash) {
                state.SkipWithError("two fights played different frames");
                return;
            }
            if (f > 0) perFrame.push_back(seconds);  // the first one warms up
        }
        std::sort(perFrame.begin(), perFrame.end());
        state.SetIterationTime(perFrame.front());
    }
    state.counters["median_us"] = perFrame[perFrame.size() / 2] * 1e6;
    state.counters["max_us"] = perFrame.back() * 1e6;
    state.counters["ring_outs"] = static_cast<double>(ringOuts);
    // The fight's state hash, to compare a change against the fight it must leave the same.
    char hash[24];
    std::snprintf(hash, sizeof hash, "hash=%016llx", static_cast<unsigned long long>(firstHash));
    state.SetLabel(hash);
}

// Fights per figure: a few seconds each, more where a fight is short.
void BM_FightFrame5(benchmark::State& state) { FightFrames(state, 5, 100); }
BENCHMARK(BM_FightFrame5)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_FightFrameN(benchmark::State& state) {
    int spinners = static_cast<int>(state.range(0));
    FightFrames(state, spinners, spinners >= 50 ? 30 : 100);
}
BENCHMARK(BM_FightFrameN)
    ->UseManualTime()
    ->Iterations(1)
    ->Arg(5)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of one fight frame: five spinners on the arena bowl (their Update with its ground rays, the
// physics step and its contacts), through the engine's whole frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/app/Engine.h"
#include "spinner/FightSample.h"
#include "spinner/Spinner.h"

namespace {

void BM_FightFrame5(benchmark::State& state) {
    engine::EngineConfig config;
    config.headless = true;
    engine::Engine e(config);
    Zolva::FightSample::PrepareEngine(e, std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content");
    Zolva::FightSample fight(e);
    if (!fight.Build()) {
        state.SkipWithError("the fight sample could not be built from content");
        return;
    }
    std::vector<glm::vec3> spawns;
    for (const auto& s : fight.spinners()) spawns.push_back(s->transform().position());
    fight.StartFight();
    long resets = 0;
    for (auto _ : state) {
        e.RunFrames(1);
        // Keep five spinners in play: a ring-out goes back to its spawn point.
        for (size_t i = 0; i < spawns.size(); ++i) {
            Zolva::Spinner& s = *fight.spinners()[i];
            if (s.state != Zolva::Spinner::State::Defeat) continue;
            s.OnReset();
            s.transform().SetPosition(spawns[i]);
            ++resets;
        }
    }
    state.counters["resets"] = static_cast<double>(resets);
    e.Shutdown();
}
BENCHMARK(BM_FightFrame5)->Unit(benchmark::kMicrosecond);

}  // namespace

// A whole level simulated headless with the bot playing, from the home menu to the level's result:
// the game time it covers against the wall time it takes. Target: at least 200 times faster than
// real time (counter `speedup`). The argument is the stored level, so the map and its enemies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/WinRate.h"

namespace {

void BM_LevelHeadless(benchmark::State& state) {
    const std::string content = (std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content").string();
    const int level = static_cast<int>(state.range(0));
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        // Loading the scene is not part of the level.
        state.PauseTiming();
        auto game = std::make_unique<app::HeadlessGame>(content, 1u);
        if (!game->Load(level)) {
            state.SkipWithError("the main scene could not be loaded");
            return;
        }
        double gameStart = game->engine.time.time;
        state.ResumeTiming();

        auto wallStart = std::chrono::steady_clock::now();
        std::optional<app::LevelResult> result = game->PlayLevel();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

        state.PauseTiming();
        gameSeconds += game->engine.time.time - gameStart;
        game.reset();
        state.ResumeTiming();
        if (!result) {
            state.SkipWithError("the level did not reach a result");
            return;
        }
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["speedup"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_LevelHeadless)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

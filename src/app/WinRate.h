// How hard the authored levels are for the bot: each level is played from a fresh game once per
// seed and the share of wins is printed per level (--winrate). HeadlessGame, the fresh game with
// the scene loaded, also serves the level benchmark.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/LevelRunner.h"
#include "engine/app/Engine.h"

namespace app {

struct Options;

// A headless game with an in-memory store: the game's types, the content, the main scene, a level
// runner and the bot. Nothing is written to disk.
class HeadlessGame {
public:
    HeadlessGame(const std::string& contentDir, uint32_t seed);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Loads the scene with `level` in the store; false (logged) when the scene cannot be loaded.
    bool Load(int level);
    // The bot plays until the next level has a result; empty when the run got stuck.
    std::optional<LevelResult> PlayLevel();

    engine::Engine engine;
    LevelRunner runner{engine};
    Bot bot;
};

struct LevelWinRate {
    int level = 0;
    int wins = 0;
    int plays = 0;  // levels with a result (a run that got stuck counts as played and lost)
};

// Levels 1..levels, each played once with seeds firstSeed .. firstSeed + seeds - 1.
std::vector<LevelWinRate> MeasureWinRates(const std::string& contentDir, int levels, int seeds,
                                          uint32_t firstSeed);

// The --winrate job: the table on `out`. Exit code.
int RunWinRate(const Options& options, std::ostream& out);

}  // namespace app

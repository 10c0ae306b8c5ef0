/*
 * Plays levels in fresh headless games and turns the outcomes into a printed table. RunWinRate
 * takes the counts and the first seed from the options, and MeasureWinRates builds a new
 * HeadlessGame for each pair of level and seed, so no runner or bot is carried over between plays.
 * Load has to succeed before PlayLevel, since it attaches the runner and stores the level to play.
 */
#include "app/WinRate.h"

#include <cstdio>
#include <ostream>

#include "app/App.h"
#include "app/SceneLoader.h"
#include "framework/GameTypes.h"

namespace app {

namespace {

constexpr int kDefaultLevels = 10;

engine::EngineConfig HeadlessConfig(uint32_t seed) {
    engine::EngineConfig config;
    config.headless = true;
    config.seed = seed;
    return config;
}

}  // namespace

HeadlessGame::HeadlessGame(const std::string& contentDir, uint32_t seed)
    : engine(HeadlessConfig(seed)), bot(engine, seed) {
    engine.log.SetStderrLevel(engine::LogLevel::Error);
    engine.resources.SetContentRoot(contentDir);
    Zolva::RegisterGameTypes(engine);
}

HeadlessGame::~HeadlessGame() {
    engine.Shutdown();
}

bool HeadlessGame::Load(int level) {
    if (!LoadScene(engine) || !runner.Attach()) return false;
    // Before the first frame: the game reads the level when it first comes home.
    SetStoredLevel(level);
    return true;
}

std::optional<LevelResult> HeadlessGame::PlayLevel() {
    RunLimits limits;
    // The limit is a total over the runner's recorded results: with two recorded it becomes 3, so
    // the run adds one.
    limits.levels = static_cast<int>(runner.results().size()) + 1;
    if (!runner.Run(limits, &bot, nullptr) || static_cast<int>(runner.results().size()) < limits.levels)
        return std::nullopt;
    return runner.results().back();
}

std::vector<LevelWinRate> MeasureWinRates(const std::string& contentDir, int levels, int seeds,
                                          uint32_t firstSeed) {
    std::vector<LevelWinRate> table;
    for (int level = 1; level <= levels; ++level) {
        LevelWinRate row{level, 0, 0};
        for (int i = 0; i < seeds; ++i) {
            HeadlessGame game(contentDir, firstSeed + static_cast<uint32_t>(i));
            // One failed load discards the rows gathered so far, and RunWinRate turns the empty
            // table into exit code 1.
            if (!game.Load(level)) return {};
            std::optional<LevelResult> result = game.PlayLevel();
            ++row.plays;
            if (result && result->outcome == LevelResult::Outcome::Win) ++row.wins;
        }
        table.push_back(row);
    }
    return table;
}

int RunWinRate(const Options& options, std::ostream& out) {
    int levels = options.levels > 0 ? options.levels : kDefaultLevels;
    std::vector<LevelWinRate> table =
        MeasureWinRates(options.contentDir, levels, options.winrate, options.seed);
    if (table.empty()) return 1;
    char line[120];
    std::snprintf(line, sizeof(line), "win rate per level over %d seeds (from seed %u)", options.winrate,
                  options.seed);
    out << line << "\n";
    for (const LevelWinRate& row : table) {
        // Starting from 100.0 keeps the division in floating point: 3 wins in 4 plays print as
        // 75%.
        std::snprintf(line, sizeof(line), "level %2d: %3d/%d won (%3.0f%%)", row.level, row.wins, row.plays,
                      100.0 * row.wins / row.plays);
        out << line << "\n";
    }
    out.flush();
    return 0;
}

}  // namespace app

// The difficulty curve of the whole loop: the fights that balance workers report (one line each),
// gathered per level over the seeds, written as a table and CSV, and judged against the curve a
// player of the game should meet.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/LevelRunner.h"

namespace app {

// One fight of one seed, as a worker reports it.
struct BalanceFight {
    int seed = 0;
    int level = 0;
    int attempt = 1;  // 1 for the first try of this level in this seed
    LevelResult::Outcome outcome = LevelResult::Outcome::Left;
    double seconds = 0.0;  // game time from the level's start to its result
    int enemiesDown = 0;
    int enemies = 0;
    int tier = -1;        // the player's spinner: the best merged tier
    float power = 0.0f;   // its attack + defense, as the garage's stats panel shows them
    int delivered = 0;    // objects the garage chest threw onto the grid before this fight
    int merged = 0;       // merges the bot made before this fight
};

// "fight seed 3 level 2 attempt 1 result win seconds 12.5 down 2 enemies 2 tier 1 power 2.7 delivered 3 merged 1"
std::string FormatFightLine(const BalanceFight& fight);
// "stuck seed 3 level 2": the worker could not go on (the level never started, or too many tries).
std::string FormatStuckLine(int seed, int level);
// Empty when the line is not of that kind or is damaged.
std::optional<BalanceFight> ParseFightLine(const std::string& line);
std::optional<std::pair<int, int>> ParseStuckLine(const std::string& line);  // seed, level

// One level over every seed that reached it.
struct BalanceLevel {
    int level = 0;
    int seeds = 0;          // seeds that played it
    int firstTryWins = 0;
    int won = 0;            // seeds that won it at last
    int triesSum = 0;       // over the seeds that won it: the tries it took
    int triesMax = 0;
    int fights = 0;
    double secondsSum = 0.0;
    double secondsMax = 0.0;
    int downSum = 0;
    double tierSum = 0.0;   // at the first try
    int tierMin = -1;
    double powerSum = 0.0;  // at the first try
    int deliveredSum = 0;   // over every try
    int mergedSum = 0;

    double FirstTryRate() const { return seeds > 0 ? static_cast<double>(firstTryWins) / seeds : 0.0; }
    double TriesMean() const { return won > 0 ? static_cast<double>(triesSum) / won : 0.0; }
    double SecondsMean() const { return fights > 0 ? secondsSum / fights : 0.0; }
    double DownMean() const { return fights > 0 ? static_cast<double>(downSum) / fights : 0.0; }
    double TierMean() const { return seeds > 0 ? tierSum / seeds : 0.0; }
    double PowerMean() const { return seeds > 0 ? powerSum / seeds : 0.0; }
    double DeliveredMean() const { return seeds > 0 ? static_cast<double>(deliveredSum) / seeds : 0.0; }
    double MergedMean() const { return seeds > 0 ? static_cast<double>(mergedSum) / seeds : 0.0; }
};

// A limit of the curve and whether it holds.
struct BalanceTarget {
    std::string name;
    bool holds = false;
    std::string detail;  // the figure that decides it
};

class BalanceCurve {
public:
    BalanceCurve(int levels, int seeds) : _levels(levels), _seeds(seeds) {}

    void Add(const BalanceFight& fight) { _fights.push_back(fight); }
    void AddStuck(int seed, int level) { _stuck.emplace_back(seed, level); }

    // Levels 1..levels.
    std::vector<BalanceLevel> Levels() const;
    // Seeds that stopped before winning every level, with the level they stopped at.
    const std::vector<std::pair<int, int>>& stuck() const { return _stuck; }

    void WriteTable(std::ostream& out) const;
    void WriteCsv(std::ostream& out) const;

    // The curve a player should meet: level 1 won first try by 95% of the seeds, no level under
    // 40% first try, every level won within 5 tries in every seed, the best tier rising, no
    // fight over 60 s.
    std::vector<BalanceTarget> Targets() const;
    // What the test run guards: level 1 won first try by 90% of the seeds, and every level won
    // by every seed. Empty when it holds, else one line per breach.
    std::vector<std::string> GuardBreaches() const;

private:
    int _levels;
    int _seeds;
    std::vector<BalanceFight> _fights;
    std::vector<std::pair<int, int>> _stuck;  // seed, level
};

}  // namespace app

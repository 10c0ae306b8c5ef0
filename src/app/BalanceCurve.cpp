/*
 * Turns fights into text lines and back, and condenses the collected fights into one row per
 * level. The worker side uses the formatters and the parent side the parsers, so both must agree
 * on the order of the fields. Levels() is the base of everything else: the table, the CSV, the
 * targets and the guard each call it and work from its rows. It computes them anew from the stored
 * fights at each call, so fights may be added in any order and results reflect what has been added
 * so far.
 */
#include "app/BalanceCurve.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>

namespace app {

namespace {

// The target and guard texts below spell these limits out as plain numbers, so a changed limit
// needs its text changed as well.
constexpr double kLevelOneFirstTry = 0.95;
constexpr double kEveryLevelFirstTry = 0.40;
constexpr int kTriesToWin = 5;
constexpr double kLongestFight = 60.0;
constexpr int kTierRiseWithin = 10;  // levels
// Looser than the target: with 100 seeds, 92 first-try wins pass the guard but miss the target.
constexpr double kGuardLevelOneFirstTry = 0.90;

// Compares with the same ToString that writes the line, so the words cannot drift apart. An
// unknown or empty word gives no outcome.
std::optional<LevelResult::Outcome> OutcomeOf(const std::string& text) {
    for (auto outcome : {LevelResult::Outcome::Win, LevelResult::Outcome::Lose, LevelResult::Outcome::Left})
        if (text == ToString(outcome)) return outcome;
    return std::nullopt;
}

// Digits after the point are fixed, so 2.5 with two decimals gives "2.50".
std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

}  // namespace

// The order of the fields is the contract with ParseFightLine. Rounding happens here, so the curve
// is built from seconds to two decimals and power to three.
std::string FormatFightLine(const BalanceFight& f) {
    char line[240];
    std::snprintf(line, sizeof(line),
                  "fight seed %d level %d attempt %d result %s seconds %.2f down %d enemies %d tier %d power %.3f "
                  "delivered %d merged %d",
                  f.seed, f.level, f.attempt, ToString(f.outcome), f.seconds, f.enemiesDown, f.enemies, f.tier,
                  f.power, f.delivered, f.merged);
    return line;
}

std::string FormatStuckLine(int seed, int level) {
    return "stuck seed " + std::to_string(seed) + " level " + std::to_string(level);
}

// Reads by position: the words between the values are stepped over, not compared, and text after
// the last value is ignored.
std::optional<BalanceFight> ParseFightLine(const std::string& line) {
    std::istringstream in(line);
    BalanceFight f;
    std::string kind, key, result;
    in >> kind >> key >> f.seed >> key >> f.level >> key >> f.attempt >> key >> result >> key >> f.seconds >> key >>
        f.enemiesDown >> key >> f.enemies >> key >> f.tier >> key >> f.power >> key >> f.delivered >> key >>
        f.merged;
    std::optional<LevelResult::Outcome> outcome = OutcomeOf(result);
    // One missing or unreadable number fails the stream for good, so a single test covers them
    // all. A line cut off after its power value is rejected because the delivered count cannot be
    // read.
    if (!in || kind != "fight" || !outcome) return std::nullopt;
    f.outcome = *outcome;
    return f;
}

std::optional<std::pair<int, int>> ParseStuckLine(const std::string& line) {
    std::istringstream in(line);
    std::string kind, key;
    int seed = 0, level = 0;
    in >> kind >> key >> seed >> key >> level;
    // A fight line also starts with a word, a seed and a level, so only the first word tells the
    // two kinds apart.
    if (!in || kind != "stuck") return std::nullopt;
    return std::make_pair(seed, level);
}

// Gives a row for every level, also for those no seed reached; their counts stay 0, which the
// means guard against.
std::vector<BalanceLevel> BalanceCurve::Levels() const {
    std::vector<BalanceLevel> levels(static_cast<size_t>(std::max(_levels, 0)));
    for (int i = 0; i < _levels; ++i) levels[static_cast<size_t>(i)].level = i + 1;
    // Each seed's tries of each level, in order.
    std::map<std::pair<int, int>, std::vector<const BalanceFight*>> tries;
    // Drops levels outside the range, which keeps the row index below valid. The pointers hold
    // because _fights does not change during this call.
    for (const BalanceFight& f : _fights)
        if (f.level >= 1 && f.level <= _levels) tries[{f.seed, f.level}].push_back(&f);
    for (auto& [key, list] : tries) {
        // Workers report side by side, so the order is set by attempt number rather than by
        // arrival.
        std::sort(list.begin(), list.end(),
                  [](const BalanceFight* a, const BalanceFight* b) { return a->attempt < b->attempt; });
        BalanceLevel& row = levels[static_cast<size_t>(key.second - 1)];
        // A list exists only once a fight has been put in it, so front() is there.
        const BalanceFight& first = *list.front();
        ++row.seeds;
        // Adds 1 or 0. The attempt is checked because the earliest fight received need not be the
        // first try: if that line was lost, a win on attempt 2 must not count.
        row.firstTryWins += first.attempt == 1 && first.outcome == LevelResult::Outcome::Win;
        row.tierSum += first.tier;
        // A negative minimum means that no seed has been counted yet, so the first tier is taken
        // as it is.
        row.tierMin = row.tierMin < 0 ? first.tier : std::min(row.tierMin, first.tier);
        row.powerSum += first.power;
        // Loss, loss, win adds 3 fights, 1 to won and 3 to triesSum. A seed that never wins adds
        // its fights and their time but nothing to the tries.
        for (const BalanceFight* f : list) {
            ++row.fights;
            row.secondsSum += f->seconds;
            row.secondsMax = std::max(row.secondsMax, f->seconds);
            row.downSum += f->enemiesDown;
            row.deliveredSum += f->delivered;
            row.mergedSum += f->merged;
            if (f->outcome == LevelResult::Outcome::Win) {
                ++row.won;
                row.triesSum += f->attempt;
                row.triesMax = std::max(row.triesMax, f->attempt);
                // Fights after the first win of a level would distort its figures, so they are
                // left out.
                break;
            }
        }
    }
    return levels;
}

// The not-won column counts only seeds that reached the level. A level nobody played shows zeros
// and a lowest tier of -1.
void BalanceCurve::WriteTable(std::ostream& out) const {
    out << "level  seeds  1st-try  tries(mean/max)  not-won  fight s(mean/max)  down  tier(mean/min)  power  "
           "delivered  merged\n";
    for (const BalanceLevel& r : Levels()) {
        char line[200];
        std::snprintf(line, sizeof(line),
                      "%5d  %5d  %6.0f%%  %8.2f / %-4d  %7d  %8.1f / %-6.1f  %4.2f  %7.2f / %-3d  %5.2f  %9.2f  %6.2f",
                      r.level, r.seeds, 100.0 * r.FirstTryRate(), r.TriesMean(), r.triesMax, r.seeds - r.won,
                      r.SecondsMean(), r.secondsMax, r.DownMean(), r.TierMean(), r.tierMin, r.PowerMean(),
                      r.DeliveredMean(), r.MergedMean());
        out << line << "\n";
    }
}

// Has the same figures as the table, except that the first-try rate is a fraction: 0.950 here is
// 95% there.
void BalanceCurve::WriteCsv(std::ostream& out) const {
    out << "level,seeds,first_try_win_rate,tries_mean,tries_max,not_won,fight_seconds_mean,fight_seconds_max,"
           "enemies_down_mean,best_tier_mean,best_tier_min,power_mean,delivered_mean,merged_mean\n";
    for (const BalanceLevel& r : Levels()) {
        out << r.level << ',' << r.seeds << ',' << Fixed(r.FirstTryRate(), 3) << ',' << Fixed(r.TriesMean(), 2)
            << ',' << r.triesMax << ',' << r.seeds - r.won << ',' << Fixed(r.SecondsMean(), 2) << ','
            << Fixed(r.secondsMax, 2) << ',' << Fixed(r.DownMean(), 2) << ',' << Fixed(r.TierMean(), 2) << ','
            << r.tierMin << ',' << Fixed(r.PowerMean(), 3) << ',' << Fixed(r.DeliveredMean(), 2) << ','
            << Fixed(r.MergedMean(), 2) << '\n';
    }
}

std::vector<BalanceTarget> BalanceCurve::Targets() const {
    std::vector<BalanceLevel> levels = Levels();
    std::vector<BalanceTarget> targets;
    // Without a row there is no first level to judge, and front() would be invalid.
    if (levels.empty()) return targets;

    const BalanceLevel& one = levels.front();
    // Every seed must have played the level; otherwise the rate of those that did could hide
    // workers that failed early. 19 of 20 seeds is just enough.
    targets.push_back({"level 1 won first try by 95% of the seeds", one.seeds == _seeds &&
                                                                        one.FirstTryRate() >= kLevelOneFirstTry,
                       Fixed(100.0 * one.FirstTryRate(), 0) + "% of " + std::to_string(one.seeds)});

    // Strict comparisons below keep the earliest level on a tie. A level no seed reached has a
    // rate of 0 and so becomes the lowest.
    const BalanceLevel* lowest = &one;
    const BalanceLevel* mostTries = &one;
    const BalanceLevel* longest = &one;
    int notWon = 0;
    for (const BalanceLevel& r : levels) {
        if (r.FirstTryRate() < lowest->FirstTryRate()) lowest = &r;
        if (r.triesMax > mostTries->triesMax) mostTries = &r;
        if (r.secondsMax > longest->secondsMax) longest = &r;
        // Counts from all seeds, unlike the table: of 10 seeds, 8 reach a level and 7 win it,
        // which adds 3 here but shows 1 there.
        notWon += _seeds - r.won;
    }
    targets.push_back({"no level under 40% first try", lowest->FirstTryRate() >= kEveryLevelFirstTry,
                       "lowest: level " + std::to_string(lowest->level) + " at " +
                           Fixed(100.0 * lowest->FirstTryRate(), 0) + "%"});
    // triesMax knows only the seeds that won, so the count of levels not won is needed to catch
    // the others.
    targets.push_back({"every level won within 5 tries in every seed",
                       notWon == 0 && mostTries->triesMax <= kTriesToWin,
                       "most tries: " + std::to_string(mostTries->triesMax) + " at level " +
                           std::to_string(mostTries->level) + "; " + std::to_string(notWon) +
                           " seed-levels not won"});

    // The best tier never falls from one level to the next and rises within every stretch of
    // kTierRiseWithin levels.
    int dropAt = 0, stallFrom = 0;
    // Both marks keep the first level found; 0 means none, as levels start at 1.
    for (size_t i = 1; i < levels.size(); ++i) {
        // The small margin keeps rounding in the means from passing as a fall.
        if (levels[i].TierMean() + 1e-9 < levels[i - 1].TierMean() && dropAt == 0) dropAt = levels[i].level;
        // Level 11 is compared with level 1, level 12 with level 2 and so on; an equal mean counts
        // as flat. Runs of 10 levels or fewer have no such pair.
        if (i >= static_cast<size_t>(kTierRiseWithin) &&
            levels[i].TierMean() <= levels[i - kTierRiseWithin].TierMean() && stallFrom == 0)
            stallFrom = levels[i - kTierRiseWithin].level;
    }
    std::string tierDetail = "mean tier " + Fixed(one.TierMean(), 2) + " at level 1, " +
                             Fixed(levels.back().TierMean(), 2) + " at level " + std::to_string(levels.back().level);
    if (dropAt > 0) tierDetail += "; falls at level " + std::to_string(dropAt);
    if (stallFrom > 0) tierDetail += "; flat for 10 levels from level " + std::to_string(stallFrom);
    targets.push_back({"the best tier keeps rising", dropAt == 0 && stallFrom == 0, tierDetail});

    // Covers lost fights as well as won ones, and exactly 60 seconds still holds.
    targets.push_back({"no fight over 60 game seconds", longest->secondsMax <= kLongestFight,
                       "longest: " + Fixed(longest->secondsMax, 1) + " s at level " + std::to_string(longest->level)});
    return targets;
}

std::vector<std::string> BalanceCurve::GuardBreaches() const {
    std::vector<std::string> breaches;
    std::vector<BalanceLevel> levels = Levels();
    if (levels.empty()) return breaches;
    const BalanceLevel& one = levels.front();
    // The share is taken over the seeds that played, so a missing seed has to be a breach of its
    // own. The message counts against all seeds.
    if (one.seeds < _seeds || one.FirstTryRate() < kGuardLevelOneFirstTry)
        breaches.push_back("level 1 is won on the first try by " + std::to_string(one.firstTryWins) + " of " +
                           std::to_string(_seeds) + " seeds, below 90%");
    // A seed that stops at level 4 of 30 is missing from every later level too, so it causes a
    // breach for each of levels 4 to 30.
    for (const BalanceLevel& r : levels)
        if (r.won < _seeds)
            breaches.push_back("level " + std::to_string(r.level) + " is won by " + std::to_string(r.won) + " of " +
                               std::to_string(_seeds) + " seeds");
    // The lines above give only counts; these name the seed, so that its run can be repeated.
    for (const auto& [seed, level] : _stuck)
        breaches.push_back("seed " + std::to_string(seed) + " stopped at level " + std::to_string(level));
    return breaches;
}

}  // namespace app

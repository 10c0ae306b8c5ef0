// The balance run (--balance): the bot plays the whole loop (garage, merges, customisation,
// fights, retries after a loss) from a fresh game over levels 1..L, once per seed, each seed in
// a worker process of its own with its own data folder, several at once. The parent shows its
// progress, gathers the workers' fights into the curve per level and prints it.
#pragma once

#include <iosfwd>

namespace app {

struct Options;

// A seed that has not won a level after this many tries stops there.
constexpr int kBalanceMaxTries = 10;
constexpr int kBalanceDefaultLevels = 30;

// The worker (--balance-seed S): plays levels 1..--levels from the data folder given (fresh) and
// writes one line per fight on `out`. Exit code.
int RunBalanceSeed(const Options& options, std::ostream& out);

// The parent: the table (and the CSV, the targets), progress on stderr. Exit code: 1 when a
// worker fails, or with --balance-check when the guard is breached.
int RunBalance(const Options& options, const char* argv0, std::ostream& out);

}  // namespace app

/*
 * Splits a balance run between a parent process and one worker process per seed, joined by pipes
 * that carry text lines. A worker plays its levels in order and writes a line per fight, then a
 * stuck line if it gives up. The parent starts workers until the job limit is reached, waits on
 * their pipes, parses each full line into the shared curve and starts the next seed when a worker
 * ends. The table, the CSV and the verdicts come from that curve, so they are written only after
 * the run is over.
 */
#include "app/Balance.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/BalanceCurve.h"
#include "app/WinRate.h"
#include "engine/app/Platform.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// A word for the shell, whatever it holds.
std::string Quoted(const std::string& text) {
    // Inside single quotes the shell expands nothing, so only a single quote needs care: it closes
    // the word, adds an escaped quote and opens the word again. it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// One worker process: its seed, its data folder, its output so far.
struct Worker {
    // Passed on the command line and used to name the worker in error messages.
    int seed = 0;
    std::filesystem::path dataDir;
    FILE* pipe = nullptr;
    std::string pending;  // output after the last full line
    // The highest level won so far; a lost fight leaves it as it is. Only the progress count uses
    // it.
    int levelReached = 0;
    bool finished = false;  // reported every level it will play
};

// Owns the workers from start to end. A worker sits in _running while its pipe is open and moves
// to _done once _Finish has closed it.
class BalanceParent {
public:
    BalanceParent(const Options& options, const char* argv0, int levels)
        : _options(options),
          _program(engine::Platform::ProgramFile(argv0)),
          _levels(levels),
          _curve(levels, options.balance) {}

    // Runs every seed; false when a worker could not start or failed.
    bool Run();
    const BalanceCurve& curve() const { return _curve; }

private:
    bool _Start(Worker& worker);
    // Reads what the worker wrote; false at the end of its output.
    bool _Read(Worker& worker);
    bool _Finish(Worker& worker);
    void _OnLine(Worker& worker, const std::string& line);
    void _ShowProgress(bool last);
    int _Played() const;

    // Held by reference, so the options must outlive this object.
    const Options& _options;
    std::string _program;
    int _levels;
    BalanceCurve _curve;
    std::vector<Worker> _done;
    std::vector<Worker> _running;
    Clock::time_point _start = Clock::now();
    Clock::time_point _shown{};
    bool _terminal = isatty(STDERR_FILENO) != 0;
};

// On failure nothing is left behind: the folder is removed again when the process cannot be
// started.
bool BalanceParent::_Start(Worker& worker) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "spinforge-balance-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable copy that ends in a null
    // character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        std::cerr << "balance: cannot make a data folder for seed " << worker.seed << "\n";
        return false;
    }
    worker.dataDir = name.data();
    // The worker is this same program. It gets the parent's level count, so the progress total
    // matches what it will play.
    std::string command = Quoted(_program) + " --content " + Quoted(_options.contentDir) + " --balance-seed " +
                          std::to_string(worker.seed) + " --levels " + std::to_string(_levels) + " --data-dir " +
                          Quoted(worker.dataDir.string()) + " --log-level error";
    // Only the worker's standard output goes into the pipe; its error output still reaches the
    // parent's.
    worker.pipe = popen(command.c_str(), "r");
    if (worker.pipe) return true;
    std::cerr << "balance: cannot start the worker of seed " << worker.seed << "\n";
    std::filesystem::remove_all(worker.dataDir, ec);
    return false;
}

// Does a single read per call, because poll has promised data or an end of output for one read
// only; a second could block the other workers.
bool BalanceParent::_Read(Worker& worker) {
    char buffer[4096];
    ssize_t n = read(fileno(worker.pipe), buffer, sizeof(buffer));
    // An interrupted read is not the end of the output; the next poll offers the pipe again.
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) return false;
    worker.pending.append(buffer, static_cast<size_t>(n));
    // A read can end in the middle of a line or hold several. Full lines are handed on, and a tail
    // such as "fight seed 3 lev" waits in pending for the rest.
    for (size_t end; (end = worker.pending.find('\n')) != std::string::npos;) {
        _OnLine(worker, worker.pending.substr(0, end));
        worker.pending.erase(0, end + 1);
    }
    return true;
}

// Lines that are neither a fight nor a stuck report are dropped, so other output from a worker
// does no harm to the curve.
void BalanceParent::_OnLine(Worker& worker, const std::string& line) {
    if (std::optional<BalanceFight> fight = ParseFightLine(line)) {
        _curve.Add(*fight);
        if (fight->outcome == LevelResult::Outcome::Win) worker.levelReached = std::max(worker.levelReached, fight->level);
    } else if (std::optional<std::pair<int, int>> stuck = ParseStuckLine(line)) {
        _curve.AddStuck(stuck->first, stuck->second);
        // No more fights will come from this seed, so progress counts all its levels as dealt
        // with.
        worker.finished = true;
    }
    _ShowProgress(false);
}

// pclose waits for the process to exit, so the folder is removed only when the worker no longer
// uses it. Fights already reported stay in the curve even if the worker failed.
bool BalanceParent::_Finish(Worker& worker) {
    int status = pclose(worker.pipe);
    worker.pipe = nullptr;
    worker.finished = true;
    std::error_code ec;
    std::filesystem::remove_all(worker.dataDir, ec);
    // The figure shown is the raw wait status, not the exit code: an exit code of 1 usually
    // appears as 256.
    if (status != 0) std::cerr << "balance: the worker of seed " << worker.seed << " failed (" << status << ")\n";
    return status == 0;
}

// With 30 levels, two workers done, one running that has won level 12 and one stuck, this gives 60
// + 12 + 30 = 102.
int BalanceParent::_Played() const {
    int played = static_cast<int>(_done.size()) * _levels;
    for (const Worker& w : _running) played += w.finished ? _levels : w.levelReached;
    return played;
}

void BalanceParent::_ShowProgress(bool last) {
    Clock::time_point now = Clock::now();
    // Called after every line and every poll, so it limits itself: once a second on a terminal,
    // every ten seconds in a log. The last call always prints.
    if (!last && now - _shown < std::chrono::seconds(_terminal ? 1 : 10)) return;
    _shown = now;
    int total = _options.balance * _levels;
    int played = _Played();
    double elapsed = std::chrono::duration<double>(now - _start).count();
    char line[160];
    // The time left assumes the average pace so far: 60 of 240 levels in 30 s leaves 30 * 180 / 60
    // = 90 s. With nothing played there is no pace to divide by.
    if (played > 0 && played < total)
        std::snprintf(line, sizeof(line), "balance: %d/%d levels played, %.0f s, about %.0f s left", played, total,
                      elapsed, elapsed * (total - played) / played);
    else
        std::snprintf(line, sizeof(line), "balance: %d/%d levels played, %.0f s", played, total, elapsed);
    // On a terminal the line is rewritten in place (and cleared past its end); elsewhere one line each time.
    std::cerr << (_terminal ? "\r" : "") << line << (_terminal ? "\033[K" : "") << (_terminal && !last ? "" : "\n")
              << std::flush;
}

bool BalanceParent::Run() {
    int jobs = _options.jobs > 0 ? _options.jobs : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, hence the lower bound of 1. More jobs than seeds would be
    // idle: 8 threads and 3 seeds give 3 jobs. The inner max keeps the bounds in order when there
    // are no seeds.
    jobs = std::clamp(jobs, 1, std::max(_options.balance, 1));
    bool ok = true;
    int next = 0;
    std::vector<pollfd> fds;
    while (next < _options.balance || !_running.empty()) {
        while (next < _options.balance && static_cast<int>(_running.size()) < jobs) {
            Worker worker;
            // Seeds are consecutive: a first seed of 5 and a count of 3 play 5, 6 and 7.
            worker.seed = static_cast<int>(_options.seed) + next++;
            if (_Start(worker)) {
                _running.push_back(std::move(worker));
            } else {
                ok = false;
                next = _options.balance;  // the workers already running still finish
            }
        }
        // Rebuilt each round because workers come and go; fds[i] must belong to _running[i] in the
        // loop below.
        fds.clear();
        for (const Worker& w : _running) fds.push_back({fileno(w.pipe), POLLIN, 0});
        // The timeout keeps the progress line moving while the workers are silent. After an
        // interrupted poll the revents are still 0 from above, so nothing is read.
        if (poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) return false;
        // Goes backwards so that erasing a worker shifts only entries already visited, and the
        // indices still to come match fds.
        for (size_t i = _running.size(); i-- > 0;) {
            // A closed pipe is reported as a hang-up even though only POLLIN was asked for, so any
            // event leads to a read, which then finds the end.
            if (fds[i].revents == 0 || _Read(_running[i])) continue;
            // _Finish stands first so that it runs even when an earlier worker has already failed.
            ok = _Finish(_running[i]) && ok;
            _done.push_back(std::move(_running[i]));
            _running.erase(_running.begin() + static_cast<long>(i));
        }
        _ShowProgress(false);
    }
    _ShowProgress(true);
    return ok;
}

}  // namespace

// Being stuck is a result, not a failure: it returns 0, and only a game that does not load returns
// 1.
int RunBalanceSeed(const Options& options, std::ostream& out) {
    int seed = static_cast<int>(options.balanceSeed);
    int levels = options.levels > 0 ? options.levels : kBalanceDefaultLevels;
    HeadlessGame game(options.contentDir, static_cast<uint32_t>(seed));
    if (!options.dataDir.empty()) UseDataFolder(game.engine, options.dataDir);
    if (!game.Load(1)) return 1;
    int level = 0, attempt = 0;
    LevelResult previous;  // the garage's counts start at 0
    while (StoredLevel() <= levels) {
        std::optional<LevelResult> result = game.PlayLevel();
        if (!result) {
            out << FormatStuckLine(seed, StoredLevel()) << std::endl;
            return 0;
        }
        // Fights on levels 1, 2, 2 get attempts 1, 1, 2.
        attempt = result->level == level ? attempt + 1 : 1;
        level = result->level;
        // Deliveries and merges are running totals, so the previous result is subtracted: totals
        // of 3 and then 5 give 2 for the second fight.
        BalanceFight fight{seed,
                           level,
                           attempt,
                           result->outcome,
                           result->gameSeconds,
                           result->enemiesDown,
                           result->enemies,
                           result->bestTier,
                           result->attack + result->defense,
                           result->delivered - previous.delivered,
                           result->merges - previous.merges};
        previous = *result;
        // endl flushes, so the parent can count the fight at once instead of when a buffer fills.
        out << FormatFightLine(fight) << std::endl;
        // The last losing fight is reported before the stuck line, so the curve includes it.
        if (result->outcome != LevelResult::Outcome::Win && attempt >= kBalanceMaxTries) {
            out << FormatStuckLine(seed, level) << std::endl;
            return 0;
        }
    }
    return 0;
}

int RunBalance(const Options& options, const char* argv0, std::ostream& out) {
    int levels = options.levels > 0 ? options.levels : kBalanceDefaultLevels;
    BalanceParent parent(options, argv0, levels);
    // A failed worker does not stop the report; the curve of the fights received is printed and
    // the exit code tells of the failure.
    bool ok = parent.Run();
    const BalanceCurve& curve = parent.curve();
    out << "balance of levels 1.." << levels << " over " << options.balance << " seeds (from seed " << options.seed
        << "), the whole loop from a fresh game\n";
    curve.WriteTable(out);
    if (!options.csv.empty()) {
        std::ofstream csv(options.csv);
        curve.WriteCsv(csv);
        // A file that did not open leaves the stream failed and the writes without effect, so this
        // check after them catches that too.
        if (!csv) {
            std::cerr << "balance: cannot write " << options.csv << "\n";
            ok = false;
        }
    }
    // A missed target is only shown; it does not change the exit code, whereas a guard breach
    // below does.
    for (const BalanceTarget& t : curve.Targets())
        out << (t.holds ? "  ok    " : "  MISSED") << "  " << t.name << " (" << t.detail << ")\n";
    if (options.balanceCheck) {
        std::vector<std::string> breaches = curve.GuardBreaches();
        for (const std::string& b : breaches) out << "balance guard: " << b << "\n";
        if (!breaches.empty()) ok = false;
    }
    out.flush();
    return ok ? 0 : 1;
}

}  // namespace app

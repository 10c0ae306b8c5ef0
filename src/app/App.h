// The program's entry: parses the command line and runs the game in a window or headless.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;  // headless: stop after this many frames (-1: run until the game quits)
    unsigned seed = 1;
    std::string contentDir;
    std::string dataDir;
    std::string logLevel = "warning";
    bool checkContent = false;
    std::string screenshot;  // PNG of the last frame, written at exit
    int benchFrames = 0;     // > 0: render this many frames and print their times
    bool firstFrameTime = false;  // print the wall clock when the first frame is shown (start-up runs)
    bool autoplay = false;   // the bot plays
    int levels = 0;          // levels to play (0: one with --autoplay, else no bound)
    int level = 0;           // > 0: the stored level is set to this before the first frame
    std::string script;      // file of scripted input steps
    std::string scene = "Main";  // content/scenes/<scene>.json
    std::string dumpState;   // JSON of the game state, written at exit
    std::string commitJournal;  // kill tests: a line per store commit (SqlitePreferenceStore::SetCommitJournal)
    int winrate = 0;         // > 0: play each level with this many seeds and print the win rates
    int balance = 0;         // > 0: play the whole loop with this many seeds, print the curve per level
    long balanceSeed = -1;   // >= 0: the worker of one seed of --balance
    int jobs = 0;            // --balance: processes at once (0: the cores)
    std::string csv;         // --balance: the curve per level as CSV
    bool balanceCheck = false;  // --balance: exit 1 when the guard's limits are broken
    bool realtime = false;   // headless frames keep pace with the clock (recording the sound)
    std::string api;         // base address of the games API (development), e.g. http://127.0.0.1:3000/v
    bool apiDev = false;     // use the development base, the local API server on port 3000
    bool offline = false;    // the platform reports no network
};

// The toolkit's run options (API address, offline), applied once the scene is loaded.
void ApplyServiceOptions(engine::Engine& engine, const Options& options);

// The content folder: the one given, else "content" next to the program or one level up.
std::string FindContentRoot(const std::string& given, const char* argv0);

// The window's back key: presses the in-game back button while the fight's menu shows it.
void PressInGameBack();

// Saves progress in `dataDir` (created when missing) instead of memory; with `commitJournal`, the
// store appends the digest of every commit to that file (false when it cannot be written).
bool UseDataFolder(engine::Engine& engine, const std::string& dataDir, const std::string& commitJournal = "");

// Bounds of --winrate: seeds, and levels with it.
constexpr int kMaxWinRateSeeds = 1000;
constexpr int kMaxWinRateLevels = 100;

// Fills `options` from the command line: -1 when the program goes on, else its exit code (help
// printed to `out`: 0; a bad command line, with the usage, to `err`: 2).
int ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out, std::ostream& err);

// Exit codes: 0 ok, 1 failure, 2 bad command line.
int Main(int argc, char** argv);
int Run(const Options& options);

}  // namespace app

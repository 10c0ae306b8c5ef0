// Plays the game headless and reports its levels: ticks the engine with the fixed time step, lets
// the bot (when there is one) act after every frame, and records each level from the start of its
// fight to its result: level, map, result, enemies down, seconds of game time and the garage's
// figures as it started (best tier, objects delivered, merges). Also the
// program's headless main job built on it (scripted input, autoplay, summary, state dump).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/Game.h"

namespace engine {
class Engine;
}

namespace app {

class Bot;
struct Options;

struct LevelResult {
    // Left: back home without a result (the back button, or the runner's time limit).
    enum class Outcome { Win, Lose, Left };

    int level = 0;  // the stored level the fight was played at
    std::string map;
    Outcome outcome = Outcome::Left;
    int enemiesDown = 0;
    int enemies = 0;
    double gameSeconds = 0.0;  // scaled time from the start of the level to its result
    std::string core, tip;     // the powers the player's spinner wore into the fight
    // The garage when the level started: the best spinner's tier (the one the player fights
    // with), and the objects the chest delivered and the merges made since the program started.
    int bestTier = -1;  // -1: no best spinner
    int delivered = 0;
    int merges = 0;
    // The player's spinner in the fight (the best merged one): the totals of its parts.
    float attack = 0.0f, defense = 0.0f;
};

const char* ToString(LevelResult::Outcome outcome);

// The level in the game's store; 0 without a data manager.
int StoredLevel();
// Writes the level to the game's store; before the first frame it picks the first fight's map.
// Levels below 1 and a scene without a data manager change nothing.
void SetStoredLevel(int level);

struct RunLimits {
    int levels = 0;                // stop after this many results; 0: no such bound
    long frames = -1;              // stop after this many frames; -1: no such bound
    bool untilScriptDone = false;  // stop once the scripted input has played every step
    double levelSeconds = 180.0;   // a level that lasts longer (game time) is abandoned
    double homeSeconds = 30.0;     // game time at home without a level starting: the run is stuck
    bool realtime = false;         // frames keep pace with the wall clock (sound recordings)
    double realSeconds = -1.0;     // stop (a failure) past this much real time of the run; < 0: no bound
};

// Real seconds a script-only run may go past the holds and waits of its script.
constexpr double kScriptSlackSeconds = 60.0;

class LevelRunner : public engine::Object {
public:
    explicit LevelRunner(engine::Engine& engine) : _engine(engine) {}

    // Listens to the game's state changes; call once the scene is loaded, before the first frame.
    // False (logged) when the scene has no Game.
    bool Attach();

    // Ticks until a limit is reached or the engine quits, writing a line per level to `lines` (may
    // be null). False when the run got stuck at home (logged).
    bool Run(const RunLimits& limits, Bot* bot, std::ostream* lines);

    const std::vector<LevelResult>& results() const { return _results; }
    // The level being played, its seconds so far; empty between levels.
    std::optional<LevelResult> Ongoing() const;
    // The stored level when the runner attached.
    int firstLevel() const { return _firstLevel; }
    // The frame in which a spinner took its first impact; -1 before.
    long firstImpactFrame() const { return _firstImpactFrame; }
    // Where the first impact's sound starts in the audio output, seconds; -1 without sound.
    double firstImpactAudioSeconds() const { return _firstImpactAudioSeconds; }

    static std::string FormatLine(const LevelResult& result);
    std::string FormatSummary() const;

private:
    void _OnStateChange(Zolva::Game::States state);
    void _Begin();
    void _Finish(LevelResult::Outcome outcome);
    // True while the run may go on; abandons an overlong level.
    bool _Watch(const RunLimits& limits);
    void _WatchImpacts(long frame);

    engine::Engine& _engine;
    std::vector<LevelResult> _results;
    LevelResult _current;
    bool _inLevel = false;
    double _levelStart = 0.0;  // scaled clock at the start of the current level
    double _homeSince = 0.0;   // scaled clock when the game last came home
    int _firstLevel = 0;
    long _firstImpactFrame = -1;
    double _firstImpactAudioSeconds = -1.0;
    std::ostream* _lines = nullptr;
};

// Queues the steps of a script file; false (logged) when it cannot be read or has errors.
bool QueueScriptFile(engine::Engine& engine, const std::string& path);

// The headless main job on an engine with its store set up: loads the scene, plays (the script,
// the bot, or nothing), prints a line per level and a summary, writes the state dump. Exit code.
int RunHeadlessJob(engine::Engine& engine, const Options& options);

}  // namespace app

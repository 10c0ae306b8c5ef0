/*
 * Turns the game's state changes into one LevelResult per fight while ticking the engine frame by
 * frame. Attach subscribes to those changes and has to come before Run, or no level is ever
 * recorded and a bound on levels is never met. Entering Playing opens _current; Win, Lose or a
 * return Home closes it and appends it to _results. _inLevel tells the two phases apart for the
 * level time limit, the snapshot of the ongoing level and the closing step. RunHeadlessJob strings
 * these pieces together, from loading the scene to the exit code.
 */
#include "app/LevelRunner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/App.h"
#include "app/Bot.h"
#include "app/CustomiseView.h"
#include "app/SceneLoader.h"
#include "app/StateDump.h"
#include "combat/Combat.h"
#include "combat/Map.h"
#include "data/DataManager.h"
#include "engine/app/Engine.h"
#include "framework/GameManager.h"
#include "framework/Player.h"
#include "merge/MergeChestSpinner.h"
#include "merge/MergeDemoScript.h"
#include "merge/MergeGrid.h"
#include "spinner/SStats.h"
#include "spinner/Spinner.h"
#include "util/ZolvaEnumExtensions.h"

namespace app {

namespace {

using Zolva::Game;
using Zolva::ZolvaBehaviour;

Zolva::Combat* CombatOf(Game& game) {
    return game.gManager != nullptr ? game.gManager->cManager.Get() : nullptr;
}

// The fight's enemies, and those defeated, from the combat controller's folder.
void CountEnemies(LevelResult& result) {
    Game* game = ZolvaBehaviour::GAME.Get();
    Zolva::Combat* combat = game ? CombatOf(*game) : nullptr;
    // Counting restarts from zero on every call, so a result can be passed in again without
    // doubling, and a scene without a fight reports 0/0. An enemy taken out of the folder drops
    // out of both totals.
    result.enemies = result.enemiesDown = 0;
    if (!combat || combat->_SpinnerFolder == nullptr) return;
    for (engine::Transform* child : combat->_SpinnerFolder->children()) {
        auto* spinner = child->gameObject().GetComponent<Zolva::Spinner>();
        // Children without a Spinner component are not enemies. A folder with three spinners, two
        // of them in Defeat, and one other object gives enemies 3 and enemiesDown 2.
        if (!spinner) continue;
        ++result.enemies;
        if (spinner->state == Zolva::Spinner::State::Defeat) ++result.enemiesDown;
    }
}

// What the garage holds as the level starts, before the best spinner is handed to the fight.
void ReadGarage(LevelResult& result) {
    Zolva::MergeDemoScript* merge = Zolva::MergeDemoScript::Of(ZolvaBehaviour::GAME);
    Zolva::Spinner* best = merge ? merge->bestSpinner() : nullptr;
    result.bestTier = best ? best->tier : -1;
    result.merges = merge && merge->mergeGrid() ? merge->mergeGrid()->mergeCount() : 0;
    Zolva::MergeChestSpinner* chest = ZolvaBehaviour::GAME != nullptr ? ZolvaBehaviour::GAME->mergeChest.Get() : nullptr;
    result.delivered = chest ? chest->deliveredCount() : 0;
}

// The player's spinner as it fought: the garage equipped the best merged spinner on it.
void RecordPlayer(LevelResult& result) {
    Zolva::Player* player = ZolvaBehaviour::PLAYER.Get();
    Zolva::Spinner* spinner = player ? player->spinner.Get() : nullptr;
    // Without stats, attack and defense keep the zeros that _Begin's fresh result gave them.
    if (!spinner || spinner->sStats == nullptr) return;
    result.attack = spinner->sStats->attack;
    result.defense = spinner->sStats->defense;
}

// Whether a spinner has been hit: the fight's (the player's and those in the combat folder), or,
// in a scene without a fight controller, any spinner at all.
bool AnyImpact(engine::Engine& engine) {
    Game* game = ZolvaBehaviour::GAME.Get();
    Zolva::Combat* combat = game ? CombatOf(*game) : nullptr;
    if (!combat) {
        for (engine::Component* c : engine.scene.OrderedComponents()) {
            auto* spinner = dynamic_cast<Zolva::Spinner*>(c);
            if (spinner && spinner->impactCount > 0) return true;
        }
        return false;
    }
    Zolva::Player* player = ZolvaBehaviour::PLAYER.Get();
    Zolva::Spinner* own = player ? player->spinner.Get() : nullptr;
    if (own && own->impactCount > 0) return true;
    if (combat->_SpinnerFolder == nullptr) return false;
    for (engine::Transform* child : combat->_SpinnerFolder->children()) {
        auto* spinner = child->gameObject().GetComponent<Zolva::Spinner>();
        if (spinner && spinner->impactCount > 0) return true;
    }
    return false;
}

}  // namespace

bool QueueScriptFile(engine::Engine& engine, const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    // Directories are turned away here too, since on some platforms they open as a stream and fail
    // only when read.
    if (!std::filesystem::is_regular_file(path, ec)) {
        engine.log.Error("LevelRunner : the input script " + path + " is not a file");
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        engine.log.Error("LevelRunner : cannot read the input script " + path);
        return false;
    }
    std::stringstream text;
    // An empty file sets the failbit on text, but str() still returns an empty string, so
    // LoadScript is the one that judges it.
    text << in.rdbuf();
    return engine.input.scripted.LoadScript(text.str(), path);
}

const char* ToString(LevelResult::Outcome outcome) {
    switch (outcome) {
        case LevelResult::Outcome::Win:
            return "win";
        case LevelResult::Outcome::Lose:
            return "lose";
        case LevelResult::Outcome::Left:
            return "left";
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets the
    // compiler warn when a new outcome is not handled above.
    return "?";
}

bool LevelRunner::Attach() {
    Game* game = ZolvaBehaviour::GAME.Get();
    if (!game) {
        _engine.log.Error("LevelRunner : Attach found no Game in the scene; no level can be played");
        return false;
    }
    game->onStateChange.AddListener(*this, [this](Game::States state) { _OnStateChange(state); });
    // Kept for the "level a -> b" part of the summary, so it has to be read after any requested
    // level is stored and before a fight can change it.
    _firstLevel = StoredLevel();
    _homeSince = _engine.time.time;
    return true;
}

int StoredLevel() {
    Zolva::DataManager* data = ZolvaBehaviour::DATAMANAGER.Get();
    return data ? data->GetLevel() : 0;
}

void SetStoredLevel(int level) {
    Zolva::DataManager* data = ZolvaBehaviour::DATAMANAGER.Get();
    if (data && level >= 1) data->SetInt(Zolva::DataManager::LEVEL, level);
}

bool LevelRunner::Run(const RunLimits& limits, Bot* bot, std::ostream* lines) {
    // Held as a bare pointer that _Finish writes through, so the stream has to outlive every level
    // that can still finish.
    _lines = lines;
    const float dt = _engine.config().headlessDeltaTime;
    const auto start = std::chrono::steady_clock::now();
    for (long frame = 0; _engine.IsRunning(); ++frame) {
        // Bounds are checked before the tick, and this one comes first: a run that reaches its
        // last result just as the real time bound passes still ends as a success.
        if (limits.levels > 0 && static_cast<int>(_results.size()) >= limits.levels) break;
        // With frames = 3, frames 0, 1 and 2 are ticked and the loop stops at 3; with 0 nothing is
        // ticked.
        if (limits.frames >= 0 && frame >= limits.frames) break;
        // At least one frame is ticked before an idle script can end the run.
        if (limits.untilScriptDone && frame > 0 && _engine.input.scripted.IsIdle()) break;
        if (limits.realSeconds >= 0.0 && _engine.time.unscaledTime > limits.realSeconds) {
            _engine.log.Error("LevelRunner : the run did not end within " +
                              std::to_string(static_cast<long>(limits.realSeconds)) + " s; it stops");
            return false;
        }
        if (!_Watch(limits)) return false;
        // Each deadline is counted from the common start, not from the previous frame, so delays
        // do not add up. With a dt of 0.02, frame 50 is due 1 s after the start, and late frames
        // skip the sleep until they have caught up.
        if (limits.realtime) std::this_thread::sleep_until(start + std::chrono::duration<double>(frame * dt));
        // Taken before Tick, so an impact is filed under the number the counter held when its
        // frame began, whatever Tick does to it.
        long tickFrame = _engine.time.frameCount;
        _engine.Tick(dt);
        _WatchImpacts(tickFrame);
        if (bot) bot->Think();
    }
    return true;
}

bool LevelRunner::_Watch(const RunLimits& limits) {
    Game* game = ZolvaBehaviour::GAME.Get();
    if (!game) return true;
    double now = _engine.time.time;
    if (_inLevel && now - _levelStart > limits.levelSeconds) {
        _engine.log.Warning("LevelRunner : level " + std::to_string(_current.level) + " lasted more than " +
                            std::to_string(static_cast<int>(limits.levelSeconds)) +
                            " s of game time; it is abandoned");
        // Going Home reaches _OnStateChange, which records the level as Left, so an abandoned
        // level counts towards limits.levels too. With the default 180 s, a level begun at 40 s is
        // given up once the clock passes 220 s.
        game->SetState(Game::States::Home);
        return true;
    }
    // Only a run that is meant to play levels can be stuck at home.
    if (!_inLevel && limits.levels > 0 && now - _homeSince > limits.homeSeconds) {
        _engine.log.Error("LevelRunner : no level started in " +
                          std::to_string(static_cast<int>(limits.homeSeconds)) +
                          " s of game time at home; the run stops");
        return false;
    }
    return true;
}

void LevelRunner::_WatchImpacts(long frame) {
    // Once a frame is recorded the first test ends the call, which keeps the first impact from
    // being overwritten and spares later frames the scan.
    if (_firstImpactFrame >= 0 || !AnyImpact(_engine)) return;
    _firstImpactFrame = frame;
    _firstImpactAudioSeconds = _engine.audio.deviceSeconds();
}

std::optional<LevelResult> LevelRunner::Ongoing() const {
    if (!_inLevel) return std::nullopt;
    // Works on a copy, so _current stays as _Begin left it. The copy's outcome still reads Left
    // and its attack and defense are 0, because those are filled in by _Finish; callers have to
    // label the level as unfinished themselves.
    LevelResult ongoing = _current;
    ongoing.gameSeconds = _engine.time.time - _levelStart;
    CountEnemies(ongoing);
    return ongoing;
}

void LevelRunner::_OnStateChange(Game::States state) {
    switch (state) {
        case Game::States::Playing:
            _Begin();
            break;
        case Game::States::Win:
            _Finish(LevelResult::Outcome::Win);
            break;
        case Game::States::Lose:
            _Finish(LevelResult::Outcome::Lose);
            break;
        case Game::States::Home:
            // A fight left without a result (the back button).
            if (_inLevel) _Finish(LevelResult::Outcome::Left);
            _homeSince = _engine.time.time;
            break;
        default:
            break;
    }
}

void LevelRunner::_Begin() {
    // A fresh record keeps figures of the previous level from leaking in. The level number is
    // copied now, so a later change of the store does not alter this result.
    _current = LevelResult{};
    _current.level = StoredLevel();
    Game* game = ZolvaBehaviour::GAME.Get();
    // Without a map the name stays empty, which FormatLine prints as "-".
    if (game && game->map() != nullptr) _current.map = game->map()->gameObject().name();
    _current.core = Zolva::EnumText(WornPower(Zolva::SpinnerPartType::Core));
    _current.tip = Zolva::EnumText(WornPower(Zolva::SpinnerPartType::Tip));
    ReadGarage(_current);
    _levelStart = _engine.time.time;
    _inLevel = true;
}

// Heard before the state's entry work: the fight's enemies are still in their folder.
void LevelRunner::_Finish(LevelResult::Outcome outcome) {
    // The first result closes the level; a second one, or a result with no Playing before it,
    // records nothing.
    if (!_inLevel) return;
    _inLevel = false;
    _current.outcome = outcome;
    _current.gameSeconds = _engine.time.time - _levelStart;
    CountEnemies(_current);
    // Read at the end and not in _Begin, because the best spinner is handed to the fight after the
    // level has started.
    RecordPlayer(_current);
    _results.push_back(_current);
    // The flush of std::endl makes each line appear as its level ends, even when output goes to a
    // pipe or file.
    if (_lines) *_lines << FormatLine(_current) << std::endl;
}

std::string LevelRunner::FormatLine(const LevelResult& r) {
    char line[224];
    // snprintf cuts an overlong line, such as one with a very long map name, to fit and still
    // terminates it.
    std::snprintf(line, sizeof(line),
                  "level %d  map %s  result %s  enemies down %d/%d  game time %.2f s  best tier %d  delivered %d  "
                  "merges %d",
                  r.level, r.map.empty() ? "-" : r.map.c_str(), ToString(r.outcome), r.enemiesDown, r.enemies,
                  r.gameSeconds, r.bestTier, r.delivered, r.merges);
    return line;
}

std::string LevelRunner::FormatSummary() const {
    int wins = 0, losses = 0;
    double seconds = 0.0;
    for (const LevelResult& r : _results) {
        wins += r.outcome == LevelResult::Outcome::Win;
        losses += r.outcome == LevelResult::Outcome::Lose;
        seconds += r.gameSeconds;
    }
    char line[200];
    // Whatever was neither won nor lost counts as left: 5 results with 2 wins and 1 loss give 2.
    // The subtraction is done in size_t, hence %zu.
    std::snprintf(
        line, sizeof(line),
        "summary: %zu levels played, %d won, %d lost, %zu left; level %d -> %d; %.2f s of game time",
        _results.size(), wins, losses, _results.size() - wins - losses, _firstLevel, StoredLevel(), seconds);
    return line;
}

int RunHeadlessJob(engine::Engine& engine, const Options& options) {
    if (!LoadScene(engine, options.scene)) return 1;
    // Needs the loaded scene, since the store is reached through its data manager, and has to
    // precede Attach, which reads the starting level.
    SetStoredLevel(options.level);
    ApplyServiceOptions(engine, options);
    bool scripted = !options.script.empty();
    if (scripted && !QueueScriptFile(engine, options.script)) return 1;
    bool playsLevels = options.autoplay || options.levels > 0;
    LevelRunner runner(engine);
    // A scene without a Game is accepted when neither levels nor a script were asked for; such a
    // run just ticks frames.
    if (!runner.Attach() && (playsLevels || scripted)) return 1;
    std::unique_ptr<Bot> bot = options.autoplay ? std::make_unique<Bot>(engine, options.seed) : nullptr;
    RunLimits limits;
    limits.frames = options.frames;
    // The bot plays one level unless told how many; a script alone runs until it has played.
    limits.levels = options.levels > 0 ? options.levels : (options.autoplay ? 1 : 0);
    // A frame bound or a wish to play levels takes precedence over the script's end. For a
    // script-only run with 12 s of holds and waits, the real time bound below becomes 12 + 60 = 72
    // s.
    limits.untilScriptDone = scripted && !playsLevels && options.frames < 0;
    // A script plays its holds and waits, and a step a frame besides: anything longer is stuck.
    if (limits.untilScriptDone) limits.realSeconds = engine.input.scripted.QueuedSeconds() + kScriptSlackSeconds;
    limits.realtime = options.realtime;
    bool ok = runner.Run(limits, bot.get(), playsLevels || scripted ? &std::cout : nullptr);
    if (playsLevels) std::cout << runner.FormatSummary() << std::endl;
    // Written even after a failed run, and before Shutdown because it reads the live scene. A
    // failed write alone makes the exit code 1.
    if (!options.dumpState.empty() && !WriteStateDump(engine, &runner, options.dumpState)) ok = false;
    engine.Shutdown();
    return ok ? 0 : 1;
}

}  // namespace app

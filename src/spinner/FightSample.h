// A small fight set up from content without the game flow: the arena bowl, a player's spinner and
// a few enemies placed round the centre, all in physical mode. Tests and benchmarks run it headless.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Zolva {

class Spinner;

class FightSample {
public:
    struct Options {
        std::string arena = "Arena/ArenaBowl";
        std::string player = "Spinners/SpinnerNeutral_T0";
        std::string enemyPrefix = "Spinners/Enemies/SpinnerEnemy_T";  // + tier
        int enemyCount = 4;
        int enemyTiers = 4;        // enemy i has tier i % enemyTiers
        float spawnRadius = 4.0f;  // enemies stand on this circle; the player at the centre
        // Enemies that do not fit on a circle at this spacing go on the next circle, this much
        // further out.
        float spawnSpacing = 1.5f;
    };

    // The engine must have the game's types registered and its content root set (see
    // PrepareEngine). Keep the sample alive while the engine runs frames: it counts defeats.
    explicit FightSample(engine::Engine& engine) : _engine(engine) {}

    // A headless engine for the sample: quiet stderr, the content root, the game's types.
    static void PrepareEngine(engine::Engine& engine, const std::filesystem::path& contentRoot);

    // Builds the arena and the spinners (still in visual-only mode); false after logging when
    // content is missing.
    bool Build(const Options& options);
    bool Build() { return Build(Options{}); }
    // Every spinner leaves visual-only mode, as at the first touch of a fight.
    void StartFight();

    // spinners[0] is the player's.
    const std::vector<engine::Ref<Spinner>>& spinners() const { return _spinners; }
    // onDeath calls heard per spinner, in the order of spinners().
    const std::vector<int>& deathCounts() const { return _deaths; }
    int DefeatedCount() const;
    // A hash of every spinner's position and state, for determinism checks.
    uint64_t StateHash() const;

private:
    Spinner* _Spawn(const std::string& path, float x, float z);

    engine::Engine& _engine;
    engine::Ref<engine::GameObject> _arena;
    std::vector<engine::Ref<Spinner>> _spinners;
    std::vector<int> _deaths;
};

}  // namespace Zolva

/*
 * Builds a fight from templates and reduces its state to a defeat count and a hash. PrepareEngine
 * comes first, as it sets the content root that Build loads from; StartFight then takes the
 * spinners out of display mode. _Spawn grows _spinners and _deaths together, so one index serves
 * both, and the player, spawned first, has index 0.
 */
#include "spinner/FightSample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "combat/SlopeManager.h"
#include "engine/app/Engine.h"
#include "framework/GameTypes.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

// Mixes each byte into the running hash, so the order of bytes and of calls changes the result;
// unsigned overflow simply wraps.
void HashBytes(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

}  // namespace

void FightSample::PrepareEngine(engine::Engine& engine, const std::filesystem::path& contentRoot) {
    engine.log.SetStderrEnabled(false);
    engine.resources.SetContentRoot(contentRoot);
    RegisterGameTypes(engine);
}

bool FightSample::Build(const Options& options) {
    auto* arena = _engine.resources.Load<engine::Template>(options.arena);
    if (!arena) {
        _engine.log.Error("FightSample : no arena template at " + options.arena);
        return false;
    }
    _arena = _engine.scene.Instantiate(*arena);
    if (!_Spawn(options.player, 0.0f, 0.0f)) return false;
    // The player's spinner starts at rest, as after its reset at combat start.
    _spinners[0]->isPlayer = true;
    _spinners[0]->OnReset();
    _spinners[0]->SetDisplayMode(true);
    // The floor keeps the division below defined and makes each ring wider than the last.
    float spacing = std::max(options.spawnSpacing, 0.1f);
    int placed = 0;
    for (float radius = options.spawnRadius; placed < options.enemyCount; radius += spacing) {
        // Radius 3 with spacing 1 fits 18; of 20 enemies the other two then share the ring at
        // radius 4, half a turn apart. At least one is placed per ring, so the loop ends even from
        // radius 0.
        int fits = std::max(1, static_cast<int>(6.2831853f * radius / spacing));
        int onCircle = std::min(fits, options.enemyCount - placed);
        for (int k = 0; k < onCircle; ++k, ++placed) {
            float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(onCircle);
            // With 3 tiers the path suffixes run 0, 1, 2, 0, 1 and so on.
            std::string path = options.enemyPrefix + std::to_string(placed % std::max(1, options.enemyTiers));
            if (!_Spawn(path, std::sin(angle) * radius, std::cos(angle) * radius)) return false;
        }
    }
    return true;
}

Spinner* FightSample::_Spawn(const std::string& path, float x, float z) {
    auto* source = _engine.resources.Load<engine::Template>(path);
    engine::GameObject* object = source ? _engine.scene.Instantiate(*source) : nullptr;
    Spinner* spinner = object ? object->GetComponent<Spinner>() : nullptr;
    if (!spinner) {
        _engine.log.Error("FightSample : no spinner template at " + path);
        return nullptr;
    }
    glm::vec3 at(x, 0.0f, z);
    if (SlopeManager* surface = SlopeManager::Instance.Get())
        at = surface->GetPosOnSlope(at, glm::vec3(0, 1, 0));
    object->transform().SetPosition(at);
    // Read before the append, so it is the new spinner's slot; the listener keeps the index
    // because growing the vector may move its elements.
    size_t index = _spinners.size();
    _spinners.emplace_back(spinner);
    _deaths.push_back(0);
    spinner->onDeath.AddListener([this, index](Spinner&) { ++_deaths[index]; });
    return spinner;
}

void FightSample::StartFight() {
    for (const auto& spinner : _spinners)
        if (spinner != nullptr) spinner->SetDisplayMode(false);
}

int FightSample::DefeatedCount() const {
    int count = 0;
    for (const auto& spinner : _spinners)
        if (spinner != nullptr && spinner->state == Spinner::State::Defeat) ++count;
    return count;
}

uint64_t FightSample::StateHash() const {
    uint64_t hash = 1469598103934665603ull;
    for (const auto& spinner : _spinners) {
        // Spinners that are gone add nothing to the hash; the rest count in spawn order, by the
        // exact bits of their positions.
        if (spinner == nullptr) continue;
        glm::vec3 p = spinner->transform().position();
        int state = static_cast<int>(spinner->state);
        HashBytes(hash, &p, sizeof(p));
        HashBytes(hash, &state, sizeof(state));
    }
    return hash;
}

}  // namespace Zolva

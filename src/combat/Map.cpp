/*
 * Checks that an arena can supply the fight it is set up for, and hides the markers on its spawn
 * points when it starts. The checks split on whether the map lists its own enemies or leaves them
 * to a budget: this decides which tiers must exist and how many points are needed. Problems are
 * reported as rule errors, and one failed check does not stop the next.
 */
#include "combat/Map.h"

#include <glm/geometric.hpp>

#include "combat/Combat.h"
#include "engine/scene/ContentRules.h"
#include "merge/SO_MergeDatas.h"

namespace Zolva {

namespace {

// Spawn points closer than this put two spinners on top of each other.
constexpr float kMinSpawnSeparation = 0.01f;

}  // namespace

void Map::Start() {
    if (spawns == nullptr) {
        GetLog().Error("Map : " + name() + " has no spawns; fights on it place nobody");
        return;
    }
    // Switches off only the first child of a point; the point itself stays active, and one without
    // children is skipped.
    for (engine::Transform* point : spawns->children())
        if (point->childCount() > 0) point->GetChild(0)->gameObject().SetActive(false);
}

void Map::CheckContent(engine::ContentRules& rules) const {
    if (useEnemyList && enemyList.empty())
        rules.Error("enemyList", "empty while useEnemyList is true: a fight here would have no enemy");
    _CheckTiers(rules);
    _CheckSpawns(rules);
}

void Map::_CheckTiers(engine::ContentRules& rules) const {
    const SO_MergeFamily* family = SO_MergeDatas::GetFamily_Static(GetEngine(), MergeFamily::SpinnerEnemy, false);
    // Without a family every tier counts as missing, so an error is reported rather than a null
    // pointer followed.
    auto missing = [family](int tier) { return !family || !family->DoesTierExist(tier); };
    if (!useEnemyList) {
        // A budget share may be any tier from 0 to the highest.
        for (int tier = 0; tier <= Combat::kBudgetMaxTier; ++tier) {
            if (!missing(tier)) continue;
            rules.Error("useEnemyList", "a budget fight may ask for enemy tier " + std::to_string(tier) +
                                            ", which the SpinnerEnemy family has no template for");
            // Budget fights stop at the first missing tier, while the list below reports each bad
            // enemy.
            return;
        }
        return;
    }
    for (size_t j = 0; j < enemyList.size(); ++j)
        if (missing(enemyList[j].tier))
            rules.Error("enemyList", "enemy " + std::to_string(j) + " asks for tier " +
                                         std::to_string(enemyList[j].tier) +
                                         ", which the SpinnerEnemy family has no template for");
}

void Map::_CheckSpawns(engine::ContentRules& rules) const {
    if (spawns == nullptr) {
        rules.Error("spawns", "not set: nobody can be placed");
        return;
    }
    // One point more than enemies, for the player: three listed enemies need four points.
    const int needed = useEnemyList ? static_cast<int>(enemyList.size()) + 1 : Combat::kBudgetEnemyCount + 1;
    const int count = spawns->childCount();
    if (count < needed)
        rules.Error("spawns", std::to_string(count) + " spawn points for the player and " +
                                  std::to_string(needed - 1) + " enemies");
    // b starts after a, so a pair is reported once; points beyond the needed number are compared
    // too.
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            if (glm::distance(spawns->GetChild(a)->position(), spawns->GetChild(b)->position()) < kMinSpawnSeparation)
                rules.Error("spawns", "spawn points " + std::to_string(a) + " and " + std::to_string(b) +
                                          " are on the same spot");
}

}  // namespace Zolva

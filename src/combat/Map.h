// The root component of every arena template: its fixed enemies and its spawn points
// (child 0 of `spawns` is the player's, child k the k-th enemy's).
#pragma once

#include <vector>

#include "framework/ZolvaBehaviour.h"
#include "spinner/SStats.h"

namespace Zolva {

class Map : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(Map)

    struct SpinnerBuild {
        int tier = 0;                         // index into the enemy family's tiers
        std::vector<SStats::Power> powerList;  // equipped in order
        void Reflect(engine::Reflector& r) {
            r("tier", tier);
            r("powerList", powerList);
        }
    };

    std::vector<SpinnerBuild> enemyList;
    bool useEnemyList = true;
    engine::Ref<engine::Transform> spawns;

    void Reflect(engine::Reflector& r) override {
        r("enemyList", enemyList);
        r("useEnemyList", useEnemyList);
        r("spawns", spawns);
    }

    // A fight on this map must get its enemies: a tier template for each, a spawn point for
    // each, and no two spinners starting on the same spot.
    void CheckContent(engine::ContentRules& rules) const override;

protected:
    // Spawn markers are hidden on the first frame.
    void Start() override;

private:
    void _CheckTiers(engine::ContentRules& rules) const;
    void _CheckSpawns(engine::ContentRules& rules) const;
};

// Marks the shared part of the arena templates.
class MapEssentials : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(MapEssentials)
};

}  // namespace Zolva

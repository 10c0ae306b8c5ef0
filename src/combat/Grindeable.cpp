/*
 * Rolls each entry of the drop table independently, so one call may return several drops or none.
 */
#include "combat/Grindeable.h"

#include "engine/core/Random.h"

namespace Zolva {

std::vector<GrindDrop> Grindeable::ComputeDrop() {
    engine::Random& random = GetRandom();
    return ComputeDrop([&random] { return random.Value(); });
}

std::vector<GrindDrop> Grindeable::ComputeDrop(const std::function<float()>& draw) {
    std::vector<GrindDrop> kept;
    for (const GrindDrop& drop : _listGrindDrops) {
        if (drop.familyMerge == MergeFamily::None) {
            GetLog().Warning("Grindeable : " + name() + " has a drop family set as NONE");
            continue;
        }
        // Skipped entries use up no draw. The comparison includes equality, so a chance of 1 wins
        // with any draw in [0, 1].
        if (draw() <= drop.dropChance) kept.push_back(drop);
    }
    if (kept.empty()) GetLog().Warning("No Items dropped by " + name() + ". Is it normal ?");
    return kept;
}

}  // namespace Zolva

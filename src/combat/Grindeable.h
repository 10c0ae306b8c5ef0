// Marks a garage object as one the rock grinder swallows, with the table of what grinding it could
// drop: family, tier and chance of each entry. The grinder itself gives nothing back.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Reflector.h"
#include "framework/ZolvaBehaviour.h"
#include "merge/MergeFamily.h"

namespace Zolva {

struct GrindDrop {
    MergeFamily familyMerge = MergeFamily::None;
    int tierItem = 0;
    float dropChance = 0.0f;  // probability in [0, 1]

    void Reflect(engine::Reflector& r) {
        r("familyMerge", familyMerge);
        r("tierItem", tierItem);
        r("dropChance", dropChance);
    }
    friend bool operator==(const GrindDrop&, const GrindDrop&) = default;
};

class Grindeable : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(Grindeable)

    std::vector<GrindDrop> _listGrindDrops;

    void Reflect(engine::Reflector& r) override { r("_listGrindDrops", _listGrindDrops); }

    // The entries that won their roll (a draw in [0, 1] at most their chance), in table order.
    std::vector<GrindDrop> ComputeDrop();
    // The same with the draws given (tests).
    std::vector<GrindDrop> ComputeDrop(const std::function<float()>& draw);
};

}  // namespace Zolva

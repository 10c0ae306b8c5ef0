/*
 * Draws one entry from a weighted list by walking it and taking each weight off the drawn point.
 */
#include "combat/RainbowItem.h"

#include <algorithm>

#include "merge/MergeGridObject.h"

namespace Zolva {

void RainbowItem::Awake() {
    ZolvaBehaviour::Awake();
    engine::Transform* parent = transform().parent();
    _parentGridObject = parent ? parent->gameObject().GetComponentInParent<MergeGridObject>() : nullptr;
}

const RainbowDrop* RainbowItem::PickDrop(float draw) const {
    int total = 0;
    for (const RainbowDrop& drop : _listPossibleDrops) total += std::max(drop.weight, 0);
    if (total <= 0) return nullptr;
    float point = draw * static_cast<float>(total);
    const RainbowDrop* last = nullptr;
    // Weights 2, 0, 3 and a draw of 0.5: the point is 2.5, the first entry leaves 0.5, the second
    // is skipped, the third is returned.
    for (const RainbowDrop& drop : _listPossibleDrops) {
        if (drop.weight <= 0) continue;
        last = &drop;
        if (point < static_cast<float>(drop.weight)) return &drop;
        point -= static_cast<float>(drop.weight);
    }
    return last;  // a draw of exactly 1
}

}  // namespace Zolva

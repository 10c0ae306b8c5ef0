// A garage item that stands for one of several objects: a weighted list of the templates it may
// turn into, and the grid object it belongs to (its parent).
#pragma once

#include <vector>

#include "engine/resources/AssetRef.h"
#include "engine/scene/Reflector.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class Template;
}

namespace Zolva {

class MergeGridObject;

struct RainbowDrop {
    engine::AssetRef<engine::Template> templateObject;
    int weight = 0;

    void Reflect(engine::Reflector& r) {
        r("templateObject", templateObject);
        r("weight", weight);
    }
};

class RainbowItem : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(RainbowItem)

    engine::Ref<MergeGridObject> _parentGridObject;  // found at creation on the parent object
    std::vector<RainbowDrop> _listPossibleDrops;

    void Reflect(engine::Reflector& r) override { r("_listPossibleDrops", _listPossibleDrops); }

    // The entry a draw in [0, 1) lands on, each taking its share of the total weight; nullptr
    // when no entry has a positive weight.
    const RainbowDrop* PickDrop(float draw) const;

protected:
    void Awake() override;
};

}  // namespace Zolva

#include "combat/Map.h"

namespace Zolva {

void Map::Start() {
    if (spawns == nullptr) {
        GetLog().Error("Map : " + name() + " has no spawns; fights on it place nobody");
        return;
    }
    for (engine::Transform* point : spawns->children())
        if (point->childCount() > 0) point->GetChild(0)->gameObject().SetActive(false);
}

}  // namespace Zolva

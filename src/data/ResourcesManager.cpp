/*
 * Turns the player's level into an arena template, loading each map on first use. GetMap keeps its
 * result in _mapLast and returns that until SetMapLast changes it, so a random draw stays the same
 * across repeated calls.
 */
#include "data/ResourcesManager.h"

#include "data/DataManager.h"

namespace Zolva {

void ResourcesManager::Reflect(engine::Reflector& r) {
    r("ignoreFirstMapRandom", ignoreFirstMapRandom);
    r("numberMaps", numberMaps);
}

void ResourcesManager::Awake() {
    AResourcesManager::Awake();
    // A negative count cast to size_t would ask for a huge array, hence the floor of 0.
    _maps.assign(static_cast<size_t>(std::max(0, numberMaps)), nullptr);
    SetResourcesManager(this);
}

engine::Template* ResourcesManager::GetMap() {
    if (_mapLast != nullptr) return _mapLast.Get();
    if (numberMaps < 1) {
        GetLog().Error("ResourcesManager : GetMap needs numberMaps of at least 1");
        return nullptr;
    }
    int level = DATAMANAGER != nullptr ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL;
    int num = level - 1;
    // With 5 maps and ignoreFirstMapRandom 2, level 5 takes index 4, while level 6 gives 5 and
    // draws from index 2 upwards.
    if (num >= numberMaps) {
        // Past the numbered maps every new level draws one, never among the first ones.
        int first = std::clamp(ignoreFirstMapRandom, 0, numberMaps - 1);
        num = GetRandom().Range(first, numberMaps);
    }
    _mapLast = engine::Ref<engine::Template>(_GetMap(num));
    return _mapLast.Get();
}

// With 5 maps, num -1 becomes (-1 + 5) % 5 = 4.
engine::Template* ResourcesManager::_GetMap(int num) {
    if (_maps.empty()) return nullptr;
    int count = static_cast<int>(_maps.size());
    // A negative level would give a negative remainder; bring it into range.
    int i = ((num % count) + count) % count;
    engine::Ref<engine::Template>& slot = _maps[static_cast<size_t>(i)];
    if (slot == nullptr) slot = engine::Ref<engine::Template>(Load<engine::Template>(std::string(PATH_MAP) + "Map" + std::to_string(i)));
    return slot.Get();
}

}  // namespace Zolva

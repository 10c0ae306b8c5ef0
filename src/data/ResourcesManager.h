// The game's loader: picks the arena template for the current level and caches the maps.
#pragma once

#include <vector>

#include "data/AResourcesManager.h"

namespace Zolva {

class ResourcesManager : public AResourcesManager {
public:
    ENGINE_COMPONENT(ResourcesManager)

    static constexpr const char* PATH_MAP = "Maps/";

    int ignoreFirstMapRandom = 0;  // leading maps never drawn once the numbered ones are played
    int numberMaps = 0;            // map templates Maps/Map0 .. Map(numberMaps - 1)

    const engine::Ref<engine::Template>& mapLast() const { return _mapLast; }
    void SetMapLast(engine::Template* map) { _mapLast = engine::Ref<engine::Template>(map); }

    // The arena template for the current level: the last one again until a win clears it.
    engine::Template* GetMap();
    engine::Template* _GetMap(int num);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Template> _mapLast;
    std::vector<engine::Ref<engine::Template>> _maps;
};

}  // namespace Zolva

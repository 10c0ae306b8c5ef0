// The power catalogue: what the game knows of each power (its text, icon, the part template that
// carries it, its rarity), and the dictionary from power to data that content authors.
#pragma once

#include <string>

#include "data/SerializedDictionary.h"
#include "engine/resources/Asset.h"
#include "engine/resources/AssetRef.h"
#include "engine/scene/Reflector.h"
#include "spinner/SStats.h"

namespace Zolva {

struct PowerData {
    std::string Description;                  // shown in the power information panel
    std::string icon;                         // sprite resource path
    engine::AssetRef<engine::Template> part;  // the part template that carries the power
    SStats::Power powerType = SStats::Power::None;
    Rarity rarity = Rarity::None;

    void Reflect(engine::Reflector& r) {
        r("Description", Description);
        r("icon", icon);
        r("part", part);
        r("powerType", powerType);
        r("rarity", rarity);
    }
};

class PowerDataDictionnary : public SerializedDictionary<SStats::Power, PowerData> {};

// The authored power catalogue ("Powers/PowerCatalogue"): the data manager takes its entries when
// the scene does not author the dictionary itself.
class PowerCatalogue : public engine::DataAsset {
    ENGINE_DATA_ASSET(PowerCatalogue)

public:
    static constexpr const char* kPath = "Powers/PowerCatalogue";

    PowerDataDictionnary powerDataDictionnary;

    void Reflect(engine::Reflector& r) override { r("powerDataDictionnary", powerDataDictionnary); }
};

}  // namespace Zolva

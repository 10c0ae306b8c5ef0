/*
 * Turns layer names into a bit mask by looking each one up in a LayerTable.
 */
#include "engine/physics/LayerMask.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/LayerTable.h"

namespace engine {

LayerMask LayerMask::GetMask(const LayerTable& table, std::initializer_list<std::string_view> names, Log* log) {
    LayerMask mask;
    for (std::string_view name : names) {
        int layer = table.NameToLayer(name);
        // Layer 0 is valid, so only negatives fail. Names on layers 0 and 3 give 1 | 8 = 9;
        // repeating one changes nothing.
        if (layer >= 0)
            mask = mask.With(layer);
        else if (log)
            log->Error("LayerMask.GetMask: no layer is named \"" + std::string(name) + "\"; it adds nothing to the mask.");
    }
    return mask;
}

int LayerMask::NameToLayer(const LayerTable& table, std::string_view name) { return table.NameToLayer(name); }

}  // namespace engine

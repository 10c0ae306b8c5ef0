/*
 * Translates between layer numbers and names, starting with a few preset names; the other slots
 * stay empty until SetName fills them.
 */
#include "engine/scene/LayerTable.h"

namespace engine {

LayerTable::LayerTable() {
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[3] = "Terrain";
    _names[4] = "Water";
    _names[5] = "UI";
    _names[8] = "KillZone";
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them,
    // slot 6 at the start.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (_names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    static const std::string kNone;
    if (layer < 0 || layer >= kCount) return kNone;
    return _names[static_cast<size_t>(layer)];
}

void LayerTable::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) _names[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine

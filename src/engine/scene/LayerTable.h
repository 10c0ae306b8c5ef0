// Collision and render layers by number (0..31) with their names.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
public:
    static constexpr int kCount = 32;
    LayerTable();
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    void SetName(int layer, std::string name);

private:
    std::array<std::string, kCount> _names;
};

}  // namespace engine

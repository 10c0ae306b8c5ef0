// Bit masks of collision layers (bit n = layer n) for queries, built from layer names.
#pragma once

#include <initializer_list>
#include <string_view>

namespace engine {

class LayerTable;
class Log;

class LayerMask {
public:
    static constexpr int kNothing = 0;
    static constexpr int kEverything = -1;
    // Every layer but layer 2, "Ignore Raycast": what a query uses when given no mask.
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    // The mask of the named layers. An unknown name adds nothing; with a log it is reported.
    static LayerMask GetMask(const LayerTable& table, std::initializer_list<std::string_view> names,
                             Log* log = nullptr);
    // -1 when no layer has that name.
    static int NameToLayer(const LayerTable& table, std::string_view name);
    static constexpr LayerMask Layer(int layer) { return (layer >= 0 && layer < 32) ? (1 << layer) : 0; }

    constexpr bool Contains(int layer) const { return (value & Layer(layer).value) != 0; }
    constexpr LayerMask With(int layer) const { return value | Layer(layer).value; }
    constexpr LayerMask Without(int layer) const { return value & ~Layer(layer).value; }

    int value = kNothing;
};

}  // namespace engine

/*
 * Creates components from their type names through a map of factories, and holds small helpers for
 * reflection: matching a component's type name, reading an index segment, and turning enumeration
 * values into names and back.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/scene/Reflector.h"

namespace engine {

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = _factories.find(typeName);
    return it == _factories.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : _factories) names.push_back(name);
    return names;
}

bool ComponentTypeIs(const Component& c, std::string_view typeName) { return typeName == c.TypeName(); }

int ParseIndexSegment(std::string_view segment) {
    // The shortest accepted segment has one digit, like "[0]"; "[]" gives -1. For "[12]" the loop
    // below makes 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
    if (segment.size() < 3 || segment.front() != '[' || segment.back() != ']') return -1;
    int value = 0;
    for (char ch : segment.substr(1, segment.size() - 2)) {
        if (ch < '0' || ch > '9') return -1;
        value = value * 10 + (ch - '0');
    }
    return value;
}

const std::string* EnumInfo::NameOf(int value) const {
    for (const auto& [name, v] : values)
        if (v == value) return &name;
    return nullptr;
}

bool EnumInfo::ValueOf(std::string_view name, int& out) const {
    for (const auto& [n, v] : values) {
        if (n == name) {
            out = v;
            return true;
        }
    }
    return false;
}

}  // namespace engine

/*
 * Reads typed values from an in-memory map, giving the caller's default when the key is absent or
 * holds another kind.
 */
#include "engine/storage/MemoryPreferenceStore.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// The value under key when it holds a T, otherwise the default.
template <class T, class Map>
T Lookup(const Map& values, const std::string& key, const T& def) {
    auto it = values.find(key);
    if (it == values.end()) return def;
    // Kinds are not converted: a key written by SetFloat gives GetInt its default.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : def;
}

}  // namespace

int MemoryPreferenceStore::GetInt(const std::string& key, int def) {
    // Both integer setters store int64_t, so a long can be read here; with a 32-bit int,
    // 3000000000 is clamped to 2147483647.
    int64_t value = Lookup(_values, key, int64_t{def});
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int64_t MemoryPreferenceStore::GetLong(const std::string& key, int64_t def) {
    return Lookup(_values, key, def);
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float def) {
    return Lookup(_values, key, def);
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& def) {
    return Lookup(_values, key, def);
}

// The pointer leads into the map: it stays valid until the key is deleted, and a later Set on that
// key changes the value behind it.
const MemoryPreferenceStore::Value* MemoryPreferenceStore::Find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& entry : _values) keys.push_back(entry.first);
    return keys;
}

}  // namespace engine

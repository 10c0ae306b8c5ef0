// A hash dictionary that content can author as two parallel lists, "keyData" and "valueData".
// The dictionary is what the game reads at run time; the lists only carry it through reading
// and writing.
#pragma once

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/scene/Reflector.h"

namespace Zolva {

template <class TKey, class TValue>
class SerializedDictionary : public std::unordered_map<TKey, TValue> {
public:
    // Before writing: the lists become the dictionary's entries, index i of both lists being one entry.
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // After reading: the dictionary becomes the lists' pairs; a repeated key keeps its last value
    // and entries past the shorter list are ignored.
    void OnAfterDeserialize() {
        this->clear();
        size_t count = std::min(keyData.size(), valueData.size());
        for (size_t i = 0; i < count; ++i) this->insert_or_assign(keyData[i], valueData[i]);
    }

    // Writers see the lists built from the dictionary; readers fill the lists and the dictionary is
    // rebuilt from them at once. Filling the lists first keeps the dictionary as it was when the
    // content leaves both lists out.
    void Reflect(engine::Reflector& r) {
        OnBeforeSerialize();
        r("keyData", keyData);
        r("valueData", valueData);
        OnAfterDeserialize();
    }

    std::vector<TKey> keyData;
    std::vector<TValue> valueData;
};

}  // namespace Zolva

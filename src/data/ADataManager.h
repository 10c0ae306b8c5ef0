// The typed layer over the engine's preference store: keys namespaced by a prefix and a version,
// bools kept as ints 1/0, records and arrays kept as JSON text. A stored record that can no
// longer be read is logged, kept under a backup key and read as absent.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/JsonUtilityArray.h"
#include "engine/storage/JsonRecord.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class ADataManager : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(ADataManager)

    // Appended to a record's key (before the version) for the copy of its damaged text.
    static constexpr const char* BACKUP_SUFFIX = "_BACKUP";

    // prefix + key + decimal version.
    std::string GetKey(const std::string& key) const;
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    // Erases the whole preference store (every prefix and version) when `forceDeletion`; else nothing.
    void DeleteAll(bool forceDeletion);
    // Makes every write durable now.
    void ForceSave();

    int GetInt(const std::string& key, int defaultValue);
    void SetInt(const std::string& key, int value);
    // True exactly when the stored int is 1.
    bool GetBool(const std::string& key, bool defaultValue);
    void SetBool(const std::string& key, bool value);
    float GetFloat(const std::string& key, float defaultValue);
    void SetFloat(const std::string& key, float value);
    // `value` is the default.
    std::string GetString(const std::string& key, const std::string& value);
    void SetString(const std::string& key, const std::string& value);

    // The record under `key`, read from JSON; `value` is the default text used when the key is
    // absent or its text is damaged. An empty default text stands for T{}, the record with nothing
    // in it.
    template <engine::Reflectable T>
    T GetObject(const std::string& key, const std::string& value);
    template <engine::Reflectable T>
    void SetObject(const std::string& key, T value) {
        SetString(key, engine::ToJson(value));
    }

    template <class T>
    std::vector<T> GetArray(const std::string& key, const std::string& value);
    template <class T>
    void SetArray(const std::string& key, const std::vector<T>& value) {
        SetString(key, JsonUtilityArray::ToJson(value));
    }

protected:
    ADataManager(std::string p, int v) : _version(v), _prefix(std::move(p)) {}

private:
    // Reads the text under `key` with `parse`, or the default text `value` when the key is absent
    // or its text damaged. False when there is nothing readable (the caller gives T{}).
    bool _ReadJson(const char* operation, const std::string& key, const std::string& value,
                   const std::function<bool(const std::string&, std::string*)>& parse);
    void _BackUpDamaged(const char* operation, const std::string& key, const std::string& text,
                        const std::string& error);

    const int _version = 1;
    const std::string _prefix;
};

template <engine::Reflectable T>
T ADataManager::GetObject(const std::string& key, const std::string& value) {
    T record{};
    auto parse = [&record](const std::string& text, std::string* error) {
        record = T{};
        return engine::FromJson(text, record, error);
    };
    if (!_ReadJson("GetObject", key, value, parse)) return T{};
    return record;
}

template <class T>
std::vector<T> ADataManager::GetArray(const std::string& key, const std::string& value) {
    std::vector<T> array;
    auto parse = [&array](const std::string& text, std::string* error) {
        return JsonUtilityArray::TryFromJson(text, array, error);
    };
    if (!_ReadJson("GetArray", key, value, parse)) return {};
    return array;
}

}  // namespace Zolva

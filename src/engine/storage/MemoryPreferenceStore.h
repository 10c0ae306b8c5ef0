// An in-memory preference store: the store of unit tests and headless fixtures.
// Nothing is written anywhere; Save() and EndFrame() have nothing to commit.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/storage/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    using Value = std::variant<int64_t, float, std::string>;

    int GetInt(const std::string& key, int def) override;
    void SetInt(const std::string& key, int value) override {
        Touch();
        _values[key] = int64_t{value};
    }
    int64_t GetLong(const std::string& key, int64_t def) override;
    void SetLong(const std::string& key, int64_t value) override {
        Touch();
        _values[key] = value;
    }
    float GetFloat(const std::string& key, float def) override;
    void SetFloat(const std::string& key, float value) override {
        Touch();
        _values[key] = value;
    }
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetString(const std::string& key, const std::string& value) override {
        Touch();
        _values[key] = value;
    }

    bool HasKey(const std::string& key) override { return _values.contains(key); }
    void DeleteKey(const std::string& key) override {
        Touch();
        _values.erase(key);
    }
    void DeleteAll() override {
        Touch();
        _values.clear();
    }

    void Save() override {}
    void EndFrame() override {}

    std::vector<std::string> Keys() const override;
    // The value under key, of whichever kind; nullptr when absent.
    const Value* Find(const std::string& key) const;

private:
    // std::map keeps the keys sorted bytewise, the order Keys() promises.
    std::map<std::string, Value> _values;
};

}  // namespace engine

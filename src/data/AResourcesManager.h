// Base of the game's asset loaders: loading one asset, a folder or a numbered series by path,
// with the toolkit's resource-load log line, and an unload of unused assets deferred a frame.
#pragma once

#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/JsonReflector.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class AResourcesManager : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(AResourcesManager)

    template <class T>
    T* Load(const std::string& path) {
        return GetEngine().resources.Load<T>(path);
    }

    // Every asset of type T in the folder, by asset name; a later name replaces an earlier one.
    template <class T>
    std::unordered_map<std::string, engine::Ref<T>> LoadDictionary(const std::string& path) {
        std::unordered_map<std::string, engine::Ref<T>> out;
        std::vector<T*> all = GetEngine().resources.LoadAll<T>(path);
        for (T* asset : all) out[_AssetName(*asset)] = engine::Ref<T>(asset);
        DebugLog("[" + path + "] : " + std::to_string(all.size()) + " " + _TypeName<T>() + " load !");
        return out;
    }

    // path + startIndex, path + (startIndex + 1), ... up to the first missing one.
    template <class T>
    std::vector<engine::Ref<T>> LoadIterator(const std::string& path, int startIndex) {
        std::vector<engine::Ref<T>> out;
        for (int i = startIndex;; ++i) {
            T* asset = Load<T>(path + std::to_string(i));
            if (!asset) break;
            out.emplace_back(asset);
        }
        DebugLog("[" + path + "] : " + std::to_string(out.size()) + " " + _TypeName<T>() + " load !");
        return out;
    }

    // A text asset parsed into a record with Reflect; the record's defaults when missing or damaged.
    template <class T>
    T LoadJson(const std::string& file) {
        T value{};
        engine::TextAsset* text = Load<engine::TextAsset>(file);
        if (!text) {
            DebugLog("[JSON]: " + file + " not found !");
            return value;
        }
        nlohmann::json json = nlohmann::json::parse(text->text, nullptr, false);
        engine::ContentReport report(&GetLog());
        engine::JsonReadContext ctx;
        ctx.report = &report;
        engine::JsonReader reader(json, ctx, file);
        if (json.is_object()) value.Reflect(reader);
        if (!json.is_object() || report.errorCount() > 0) {
            GetLog().Error("AResourcesManager : LoadJson " + file + " is not a valid record");
            return T{};
        }
        return value;
    }

    void UnloadUnusedAssets() { _needUnload = true; }
    void DebugLog(const std::string& message);

protected:
    void Update() override;

private:
    template <class T>
    static std::string _AssetName(const T& asset) {
        if constexpr (std::is_base_of_v<engine::Template, T>)
            return asset.name();
        else
            return asset.name();
    }
    template <class T>
    static std::string _TypeName() {
        if constexpr (requires { T::kTypeName; })
            return T::kTypeName;
        else if constexpr (std::is_base_of_v<engine::Template, T>)
            return "GameObject";
        else
            return "Object";
    }

    bool _needUnload = false;
};

}  // namespace Zolva

// Loading of packaged assets by path from <content>/Resources, with a cache. Paths are
// relative, use '/', and carry no extension ("Maps/Map0"); the extension follows the type.
// Unsafe paths (.., absolute, backslash) are refused with an error naming the path.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/resources/JsonTemplate.h"

namespace engine {

class Log;

class Resources {
public:
    explicit Resources(Log& log) : _log(&log) {}

    // The folder holding Resources/ and scenes/.
    void SetContentRoot(std::filesystem::path root);
    const std::filesystem::path& contentRoot() const { return _root; }
    std::filesystem::path resourcesFolder() const { return _root / "Resources"; }
    static bool IsSafePath(std::string_view path);

    template <class T>
    void RegisterDataType() {
        _dataTypes[T::kTypeName] = [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); };
    }
    bool HasDataType(std::string_view typeName) const { return _dataTypes.find(typeName) != _dataTypes.end(); }

    // The asset at `path`, or nullptr when there is none of that type (cached either way).
    template <class T>
    T* Load(std::string_view path);
    // Every asset of type T under `folder` (recursively), sorted by path.
    template <class T>
    std::vector<T*> LoadAll(std::string_view folder);
    // A data asset read from JSON as if loaded from `path`, not cached, OnLoaded not run; nullptr
    // (logged) when its type is unknown. Problems of its fields are logged.
    std::unique_ptr<DataAsset> ReadDataAsset(const std::string& path, const nlohmann::json& data);
    // Whether an asset of a kind ("template", "data asset", "text", ...) exists at `path`.
    bool Exists(std::string_view kind, const std::string& path);
    // Templates loaded from now on keep their file's text and parse it when first used, instead
    // of at load (game runs: many are loaded, as references, and never built). A file that is no
    // template is then found, and logged, at that first use; the content check parses at load.
    void SetTemplatesParsedOnUse(bool onUse) { _parseTemplatesOnUse = onUse; }
    // Drops cached assets that nothing holds a Ref to.
    void UnloadUnusedAssets();
    size_t cachedCount() const { return _cache.size(); }

    // Every resource path with one of the extensions, under `folder` (recursively), sorted.
    std::vector<std::string> List(std::string_view folder, std::initializer_list<const char*> extensions) const;

    // Called with a template's JSON and the engine to build it (set by the engine).
    using TemplateBuilder = std::function<GameObject*(const JsonTemplate&, Scene&, Transform*)>;
    void SetTemplateBuilder(TemplateBuilder builder) { _builder = std::move(builder); }
    GameObject* BuildTemplate(const JsonTemplate& t, Scene& scene, Transform* parent) const;
    // The templates whose builds are under way, outermost first (see TreeBuildContext).
    std::vector<std::string>& templateChain() { return _templateChain; }

    // Custom asset kinds (clips, sprites) plug in with a loader from a file path.
    using Loader = std::function<std::unique_ptr<Object>(const std::filesystem::path& file, Log& log)>;
    void RegisterLoader(std::string kind, std::vector<std::string> extensions, Loader loader);

private:
    friend class JsonTemplate;  // logs what its text turns out to be

    Object* _LoadTemplate(std::string_view path);
    Object* _LoadText(std::string_view path);
    Object* _LoadData(std::string_view path);
    Object* _LoadCustom(const std::string& kind, std::string_view path);
    Object* _Cached(const std::string& key, bool& found);
    Object* _Store(const std::string& key, std::unique_ptr<Object> asset, std::string_view path);
    bool _Check(std::string_view path);
    std::filesystem::path _FileOf(std::string_view path, std::string_view extension) const;
    bool _ReadJson(const std::filesystem::path& file, nlohmann::json& out);

    struct CustomKind {
        std::vector<std::string> extensions;
        Loader loader;
    };

    Log* _log;
    std::filesystem::path _root = "content";
    std::map<std::string, std::function<std::unique_ptr<DataAsset>()>, std::less<>> _dataTypes;
    std::map<std::string, CustomKind, std::less<>> _custom;
    std::map<std::string, std::unique_ptr<Object>, std::less<>> _cache;  // null entries: known missing
    TemplateBuilder _builder;
    std::vector<std::string> _templateChain;
    std::vector<std::string> _loadingData;  // data assets being read, outermost first
    bool _parseTemplatesOnUse = false;
};

// ---- templates ----------------------------------------------------------------------------

template <class T>
T* Resources::Load(std::string_view path) {
    if constexpr (std::is_base_of_v<Template, T>) {
        return dynamic_cast<T*>(_LoadTemplate(path));
    } else if constexpr (std::is_same_v<T, TextAsset>) {
        return static_cast<T*>(_LoadText(path));
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
        return dynamic_cast<T*>(_LoadData(path));
    } else {
        return dynamic_cast<T*>(_LoadCustom(T::kAssetKind, path));
    }
}

template <class T>
std::vector<T*> Resources::LoadAll(std::string_view folder) {
    std::vector<std::string> paths;
    if constexpr (std::is_base_of_v<Template, T> || std::is_base_of_v<DataAsset, T>) {
        paths = List(folder, {".json"});
    } else if constexpr (std::is_same_v<T, TextAsset>) {
        paths = List(folder, {".txt", ".json"});
    } else {
        auto it = _custom.find(T::kAssetKind);
        if (it != _custom.end())
            for (const std::string& e : it->second.extensions)
                for (std::string& p : List(folder, {e.c_str()})) paths.push_back(std::move(p));
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    }
    std::vector<T*> out;
    for (const std::string& p : paths) {
        T* asset = Load<T>(p);
        if constexpr (std::is_base_of_v<Template, T>) {
            auto* parsedOnUse = dynamic_cast<const JsonTemplate*>(asset);
            if (parsedOnUse && !parsedOnUse->valid()) continue;  // a data asset in the same folder
        }
        if (asset) out.push_back(asset);
    }
    return out;
}

}  // namespace engine

/*
 * Turns a relative path and an asset kind into one cached object. Each loader builds a key such as
 * "text:Maps/Map0", asks the cache, checks the path, reads the file and stores the outcome, a null
 * included, so a missing file is looked for once. The cache owns the assets and callers get raw
 * pointers. Data assets are filled through reflection, which can come back here for the assets
 * they refer to. Templates are kept as JSON, parsed at load or at first use, and built by the
 * function the engine has set.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/JsonFile.h"
#include "engine/scene/JsonReflector.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

// Segments are compared whole: "a/../b" is split into "a" and "..", and refused there, while
// "a..b" passes as one ordinary name.
bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find(':') != std::string_view::npos) return false;  // drive letters, URLs
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view segment = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment == ".." || segment == ".") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Clearing the cache destroys its assets and forgets the known-missing entries, so pointers handed
// out under the old root must not be used after this.
void Resources::SetContentRoot(fs::path root) {
    _root = std::move(root);
    _cache.clear();
}

bool Resources::_Check(std::string_view path) {
    if (IsSafePath(path)) return true;
    _log->Error("Resources : refused unsafe resource path '" + std::string(path) + "'");
    return false;
}

// The extension is appended as text because a path may itself hold a dot: "Maps/v1.2" becomes
// "Maps/v1.2.json", where replacing the extension would lose ".2".
fs::path Resources::_FileOf(std::string_view path, std::string_view extension) const {
    return resourcesFolder() / (std::string(path) + std::string(extension));
}

// `found` is separate from the result because a null entry is also a hit: it means the asset is
// known to be missing.
Object* Resources::_Cached(const std::string& key, bool& found) {
    auto it = _cache.find(key);
    found = it != _cache.end();
    return found ? it->second.get() : nullptr;
}

// A null `asset` is accepted and records a miss. An Asset also learns its path and, as its name,
// the last segment: "Maps/Map0" gives "Map0".
Object* Resources::_Store(const std::string& key, std::unique_ptr<Object> asset, std::string_view path) {
    if (auto* a = dynamic_cast<Asset*>(asset.get()))
        a->SetOrigin(std::string(path), fs::path(std::string(path)).filename().string());
    Object* raw = asset.get();
    _cache[key] = std::move(asset);
    return raw;
}

bool Resources::_ReadJson(const fs::path& file, json& out) {
    if (!ReadJsonFile(file, out)) return false;
    if (out.is_discarded()) {
        _log->Error("Resources : " + file.string() + " is not valid JSON");
        return false;
    }
    return true;
}

Object* Resources::_LoadTemplate(std::string_view path) {
    std::string key = "template:" + std::string(path);
    bool found = false;
    if (Object* o = _Cached(key, found); found) return o;
    // A refused path is not cached, so each request for it logs the error again.
    if (!_Check(path)) return nullptr;
    if (_parseTemplatesOnUse) {
        std::string text;
        // The text is stored unparsed here, so a non-null result does not yet mean a template;
        // valid() tells, at the cost of parsing.
        if (!ReadJsonText(_FileOf(path, ".json"), text)) return _Store(key, nullptr, path);
        return _Store(key, std::make_unique<JsonTemplate>(*this, std::string(path), std::move(text)), path);
    }
    json tree;
    if (!_ReadJson(_FileOf(path, ".json"), tree) || !tree.is_object() || tree.contains("type"))
        return _Store(key, nullptr, path);
    return _Store(key, std::make_unique<JsonTemplate>(*this, std::string(path), std::move(tree)), path);
}

Object* Resources::_LoadText(std::string_view path) {
    std::string key = "text:" + std::string(path);
    bool found = false;
    if (Object* o = _Cached(key, found); found) return o;
    if (!_Check(path)) return nullptr;
    // The order matters: with both files present, the .txt one is the asset.
    for (const char* ext : {".txt", ".json"}) {
        std::ifstream in(_FileOf(path, ext), std::ios::binary);
        if (!in) continue;
        auto asset = std::make_unique<TextAsset>();
        std::ostringstream text;
        text << in.rdbuf();
        asset->text = text.str();
        return _Store(key, std::move(asset), path);
    }
    return _Store(key, nullptr, path);
}

Object* Resources::_LoadData(std::string_view path) {
    std::string key = "data:" + std::string(path);
    bool found = false;
    if (Object* o = _Cached(key, found); found) return o;
    if (!_Check(path)) return nullptr;
    fs::path file = _FileOf(path, ".json");
    json data;
    if (!_ReadJson(file, data) || !data.is_object() || !data.contains("type")) return _Store(key, nullptr, path);
    // The cache cannot catch a cycle, as an asset is stored only once fully read. With A reading B
    // and B asking for A, the list holds A, B and the message says "A -> B -> A". Null is returned
    // without storing it, because the outer read of A is still under way and stores its own
    // result.
    if (auto first = std::find(_loadingData.begin(), _loadingData.end(), path); first != _loadingData.end()) {
        std::string cycle;
        for (auto it = first; it != _loadingData.end(); ++it) cycle += *it + " -> ";
        _log->Error("Resources : " + std::string(path) + ".json: data assets refer to each other: " + cycle +
                    std::string(path));
        return nullptr;
    }
    _loadingData.emplace_back(path);
    std::unique_ptr<DataAsset> asset = ReadDataAsset(std::string(path), data);
    _loadingData.pop_back();
    if (!asset) return _Store(key, nullptr, path);
    // Stored before OnLoaded runs, so a load of the same path from inside that hook finds this
    // asset instead of reading it again.
    Object* stored = _Store(key, std::move(asset), path);
    static_cast<DataAsset*>(stored)->OnLoaded();
    return stored;
}

std::unique_ptr<DataAsset> Resources::ReadDataAsset(const std::string& path, const json& data) {
    auto typeField = data.find("type");
    std::string type = typeField != data.end() && typeField->is_string() ? typeField->get<std::string>() : "";
    auto factory = _dataTypes.find(type);
    if (factory == _dataTypes.end()) {
        _log->Error("Resources : " + path + ".json field 'type': unknown data type '" + type + "'");
        return nullptr;
    }
    std::unique_ptr<DataAsset> asset = factory->second();
    ContentReport report(_log);
    JsonReadContext ctx;
    ctx.report = &report;
    ctx.assetExists = [this](const char* kind, const std::string& p) { return Exists(kind, p); };
    ctx.resources = this;
    // Known only from the created asset, which is why the factory runs before the context is
    // filled. Field problems go to the report and do not stop the asset from being returned.
    ctx.requireEveryField = asset->RequiresEveryField();
    JsonReader reader(data, ctx, path + ".json: data asset '" + type + "'");
    asset->Reflect(reader);
    reader.CheckUnknownFields();
    return asset;
}

void Resources::RegisterLoader(std::string kind, std::vector<std::string> extensions, Loader loader) {
    _custom[std::move(kind)] = {std::move(extensions), std::move(loader)};
}

Object* Resources::_LoadCustom(const std::string& kind, std::string_view path) {
    std::string key = kind + ":" + std::string(path);
    bool found = false;
    if (Object* o = _Cached(key, found); found) return o;
    if (!_Check(path)) return nullptr;
    auto it = _custom.find(kind);
    // An unregistered kind is not cached as missing, so registering its loader later still takes
    // effect.
    if (it == _custom.end()) return nullptr;
    for (const std::string& ext : it->second.extensions) {
        fs::path file = _FileOf(path, ext);
        if (!fs::exists(file)) continue;
        // The first extension with an existing file decides: if its loader returns null, that is
        // cached and no further extension is tried.
        return _Store(key, it->second.loader(file, *_log), path);
    }
    return _Store(key, nullptr, path);
}

// Answers by loading, so an asset that exists is in the cache afterwards and problems met on the
// way are logged.
bool Resources::Exists(std::string_view kind, const std::string& path) {
    if (kind == JsonTemplate::kAssetKind) return Load<Template>(path) != nullptr;
    if (kind == DataAsset::kAssetKind) return _LoadData(path) != nullptr;
    if (kind == TextAsset::kAssetKind) return Load<TextAsset>(path) != nullptr;
    if (_custom.find(kind) != _custom.end()) return _LoadCustom(std::string(kind), path) != nullptr;
    return false;
}

// Raw pointers from Load do not count as holders and dangle once their asset is dropped. Null
// entries stay, so known misses are not looked up again.
void Resources::UnloadUnusedAssets() {
    // Only the cache itself holds the liveness of an unreferenced asset.
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (it->second && it->second->Life().use_count() <= 1)
            it = _cache.erase(it);
        else
            ++it;
    }
}

std::vector<std::string> Resources::List(std::string_view folder, std::initializer_list<const char*> extensions) const {
    std::vector<std::string> out;
    // An empty folder, which IsSafePath refuses, is let through here to mean the whole Resources
    // folder.
    if (!folder.empty() && !IsSafePath(folder)) {
        _log->Error("Resources : refused unsafe resource path '" + std::string(folder) + "'");
        return out;
    }
    fs::path base = resourcesFolder() / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string ext = it->path().extension().string();
        if (std::none_of(extensions.begin(), extensions.end(), [&](const char* e) { return ext == e; })) continue;
        fs::path rel = fs::relative(it->path(), resourcesFolder(), ec);
        // Gives the form Load takes: "Maps/Map0.json" becomes "Maps/Map0", with '/' on every
        // platform.
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* Resources::BuildTemplate(const JsonTemplate& t, Scene& scene, Transform* parent) const {
    return _builder ? _builder(t, scene, parent) : nullptr;
}

JsonTemplate::JsonTemplate(Resources& resources, std::string path, nlohmann::json tree)
    : _resources(&resources), _path(std::move(path)), _tree(std::move(tree)) {
    _TakeName();
}

JsonTemplate::JsonTemplate(Resources& resources, std::string path, std::string text)
    : _resources(&resources), _path(std::move(path)), _text(std::move(text)), _parsed(false) {}

void JsonTemplate::_TakeName() const {
    // A "name" that is not a string is reported when the template is built.
    auto name = _tree.find("name");
    _name = name != _tree.end() && name->is_string() ? name->get<std::string>() : fs::path(_path).filename().string();
}

void JsonTemplate::_ParseText() const {
    _parsed = true;
    _tree = ParseJsonText(_text);
    // Swapping with a temporary releases the text's memory, which clear() need not do.
    std::string().swap(_text);
    _valid = !_tree.is_discarded() && _tree.is_object() && !_tree.contains("type");
    // An empty object lets tree() and _TakeName work as usual; the name then comes from the path.
    if (!_valid) _tree = json::object();
    _TakeName();
}

GameObject* JsonTemplate::Build(Scene& scene, Transform* parent) const {
    // valid() parses the text if that is still to be done, so a bad file is reported here, at each
    // attempt to build it.
    if (valid()) return _resources->BuildTemplate(*this, scene, parent);
    _resources->_log->Error("Resources : " + (_resources->resourcesFolder() / (_path + ".json")).string() +
                            " is not valid JSON, or no template (an object without a \"type\")");
    return nullptr;
}

}  // namespace engine

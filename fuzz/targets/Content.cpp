// Content comes from authors and mods: templates, data assets and the configuration asset.
#include <nlohmann/json.hpp>

#include "engine/resources/ContentCheck.h"
#include "framework/GameContentRules.h"
#include "fuzz/targets/FuzzEngine.h"
#include "fuzz/targets/FuzzTargets.h"
#include "services/ZolvaConfig.h"

namespace fuzz {

namespace {

// The game's data types, for inputs that name none.
const char* kDataTypes[] = {"SO_MergeDatas", "SO_MergeFamily", "PowerCatalogue", "ZolvaConfig"};

bool ParseObject(const uint8_t* data, size_t size, nlohmann::json& out) {
    // With exceptions off, malformed text comes back as a discarded value. Valid JSON that is an
    // array, number or string is turned down too, since DataAsset and Config index the result by
    // key.
    out = nlohmann::json::parse(data, data + size, nullptr, false);
    return !out.is_discarded() && out.is_object();
}

void ReadData(nlohmann::json& json) {
    engine::Engine& engine = ContentEngine();
    // A null asset skips OnLoaded; otherwise the asset is freed when this returns.
    std::unique_ptr<engine::DataAsset> asset = engine.resources.ReadDataAsset("Fuzz/Data", json);
    if (asset) asset->OnLoaded();
}

}  // namespace

int ContentTemplate(const uint8_t* data, size_t size) {
    nlohmann::json tree;
    if (!ParseObject(data, size, tree)) return 0;
    engine::Engine& engine = ContentEngine();
    engine::CheckTree(engine, tree, "Fuzz/Template.json", Zolva::GameContentRules(engine));
    return 0;
}

int DataAsset(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    nlohmann::json json;
    // The empty check above keeps size - 1 from wrapping; one byte alone leaves empty text, which
    // fails to parse.
    if (!ParseObject(data + 1, size - 1, json)) return 0;
    // A type in the text wins. Otherwise byte 0 wraps round the four names: 6 % 4 = 2 gives
    // PowerCatalogue.
    if (!json.contains("type")) json["type"] = kDataTypes[data[0] % std::size(kDataTypes)];
    ReadData(json);
    return 0;
}

int Config(const uint8_t* data, size_t size) {
    nlohmann::json json;
    if (!ParseObject(data, size, json)) return 0;
    // Replaces whatever type the text named, so each parsed object is read as this one type.
    json["type"] = Zolva::GameUtils::ZolvaConfig::kTypeName;
    ReadData(json);
    return 0;
}

}  // namespace fuzz

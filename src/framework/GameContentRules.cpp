/*
 * Supplies the game's own rules to the engine's content check. The tree hook looks at one object
 * tree at a time, reports what is wrong inside it, and notes the map count and the maps found in a
 * shared Seen. The finish hook then compares those notes across files and checks the merge
 * families, so it has to run after the trees. Seen is never cleared, so a new check needs a new
 * set of hooks.
 */
#include "framework/GameContentRules.h"

#include <memory>
#include <regex>
#include <set>

#include "combat/Map.h"
#include "data/ResourcesManager.h"
#include "engine/app/Engine.h"
#include "engine/scene/JsonReflector.h"
#include "merge/SO_MergeDatas.h"
#include "services/ZolvaManager.h"
#include "spinner/PowerData.h"

namespace Zolva {

namespace {

// What the trees showed, for the rules across files.
struct Seen {
    std::string mapCountFile;  // the scene that set the map count; empty when none did
    int numberMaps = 0;
    std::set<int> maps;  // numbers of the map templates with a Map at the root
};

std::string Where(const std::string& file, const engine::GameObject& object, const char* component) {
    return file + ": object '" + object.name() + "' component '" + component + "'";
}

void CheckMapCount(const std::string& file, engine::GameObject& root, Seen& seen, engine::ContentReport& report) {
    std::vector<ResourcesManager*> loaders;
    root.GetComponentsInChildren(loaders, true);
    for (ResourcesManager* loader : loaders) {
        std::string where = Where(file, loader->gameObject(), "ResourcesManager");
        // The count is tested first because the range of ignoreFirstMapRandom depends on it: with
        // numberMaps 5 the field may be 0 to 4.
        if (loader->numberMaps < 1)
            report.Error(where + " field 'numberMaps': " + std::to_string(loader->numberMaps) +
                         "; at least one map is needed");
        else if (loader->ignoreFirstMapRandom < 0 || loader->ignoreFirstMapRandom >= loader->numberMaps)
            report.Error(where + " field 'ignoreFirstMapRandom': " + std::to_string(loader->ignoreFirstMapRandom) +
                         " must be from 0 to numberMaps - 1 (" + std::to_string(loader->numberMaps - 1) + ")");
        // Noted even when the fields were faulty. If several loaders turn up, the last one read
        // sets the count that Finish uses.
        seen.mapCountFile = file;
        seen.numberMaps = loader->numberMaps;
    }
}

void CheckPowers(const std::string& where, const Map::SpinnerBuild& build, engine::Engine& engine,
                 engine::ContentReport& report) {
    auto* catalogue = engine.resources.Load<PowerCatalogue>(PowerCatalogue::kPath);
    for (SStats::Power power : build.powerList) {
        bool found = false;
        // If the catalogue cannot be loaded, found stays false and each listed power is reported.
        // An entry without a part counts as missing too.
        if (catalogue) {
            auto entry = catalogue->powerDataDictionnary.find(power);
            found = entry != catalogue->powerDataDictionnary.end() && entry->second.part;
        }
        if (!found)
            report.Error(where + " field 'powerList': power " + std::to_string(static_cast<int>(power)) +
                         " has no part in " + PowerCatalogue::kPath + ".json");
    }
}

void CheckMap(const std::string& file, int number, engine::GameObject& root, Seen& seen, engine::Engine& engine,
              engine::ContentReport& report) {
    Map* map = root.GetComponent<Map>();
    if (!map) {
        // Map numbers start at 0 and levels at 1, so Map0 is named as level 1 in the message.
        report.Error(file + ": object '" + root.name() + "': no Map component at the root; level " +
                     std::to_string(number + 1) + " cannot be played on it");
        return;
    }
    // Recorded after the Map test, so a file without one still counts as missing in Finish when
    // its number is below the map count.
    seen.maps.insert(number);
    // Tiers and spawn points are the map's own rules; powers need the catalogue.
    for (size_t i = 0; i < map->enemyList.size(); ++i)
        CheckPowers(Where(file, root, "Map") + " field 'enemyList[" + std::to_string(i) + "]'", map->enemyList[i],
                    engine, report);
}

void CheckFamilies(engine::Engine& engine, engine::ContentReport& report) {
    SO_MergeDatas* data = SO_MergeDatas::Instance(engine);
    if (!data) return;  // reported by the loader and the required files
    for (const auto& family : data->listMergeFamillies) {
        if (!family) continue;  // reported when the merge data was read
        if (family->TierCount() == 0)
            report.Error(family->path() + ".json: data asset 'SO_MergeFamily' field 'listTemplateTier': empty; " +
                         "the family has no object to show");
    }
    if (!data->GetFamily(MergeFamily::SpinnerEnemy, false))
        report.Error(std::string(SO_MergeDatas::kPath) + ".json: no SpinnerEnemy family; no enemy can be made");
}

void Finish(engine::Engine& engine, const Seen& seen, engine::ContentReport& report) {
    // With a count of 3 and maps 0 and 2 seen, Map1 is reported. Maps numbered past the count are
    // accepted, and a count of 0 asks for none.
    for (int i = 0; i < seen.numberMaps; ++i)
        if (!seen.maps.count(i))
            report.Error(std::string(ResourcesManager::PATH_MAP) + "Map" + std::to_string(i) +
                         ".json: missing or without a Map; " + seen.mapCountFile + " plays " +
                         std::to_string(seen.numberMaps) + " numbered maps");
    CheckFamilies(engine, report);
}

}  // namespace

engine::ContentCheckHooks GameContentRules(engine::Engine& engine) {
    // Shared ownership keeps the notes alive after this function returns, for as long as either
    // hook exists. The engine is captured by reference and must outlive both hooks.
    auto seen = std::make_shared<Seen>();
    engine::ContentCheckHooks rules;
    // The kPath and CONFIG_PATH constants carry neither the Resources folder nor the extension, so
    // both are added here.
    rules.requiredFiles = {"scenes/Main.json", std::string("Resources/") + SO_MergeDatas::kPath + ".json",
                           std::string("Resources/") + PowerCatalogue::kPath + ".json",
                           std::string("Resources/") + GameUtils::ZolvaManager::CONFIG_PATH + ".json"};
    rules.checkTree = [seen, &engine](const std::string& file, engine::GameObject& root,
                                      engine::ContentReport& report) {
        // The whole name must match: Maps/Map12.json gives 12. Six digits at most keep std::stoi
        // within the range of int, so it cannot throw. Being static, the pattern is compiled once.
        static const std::regex kMapFile(R"(Maps/Map([0-9]{1,6})\.json)");
        std::smatch match;
        if (std::regex_match(file, match, kMapFile))
            CheckMap(file, std::stoi(match[1].str()), root, *seen, engine, report);
        // Runs for map files as well as other trees, since a ResourcesManager is looked for
        // wherever it may sit.
        CheckMapCount(file, root, *seen, report);
    };
    rules.finish = [seen, &engine](engine::ContentReport& report) { Finish(engine, *seen, report); };
    return rules;
}

}  // namespace Zolva

/*
 * Loads the translation tables once, one per text asset under "I18n" named by its language code,
 * and answers lookups by language and key. Awake and GetStrings both go through LoadTables, so
 * whichever comes first does the loading. A base table of the same code fills in missing keys.
 */
#include "services/I18nResourcesManager.h"

namespace Zolva::GameUtils {

void I18nResourcesManager::Awake() {
    AResourcesManager::Awake();
    LoadTables();
}

void I18nResourcesManager::LoadTables() {
    if (_loaded) return;
    // Set before the work, so a load that finds nothing usable is not tried again.
    _loaded = true;
    std::vector<engine::TextAsset*> tables = GetEngine().resources.LoadAll<engine::TextAsset>("I18n");
    for (engine::TextAsset* asset : tables) {
        Table table;
        if (!_Parse(*asset, table, false)) continue;
        const std::string& code = asset->name();
        if (engine::TextAsset* base = Load<engine::TextAsset>("I18nBase/" + code)) _Parse(*base, table, true);
        // A second asset with the same code replaces the table but is not listed twice.
        if (!i18ns.contains(code)) _languages.push_back(code);
        i18ns[code] = std::move(table);
    }
    DebugLog("[I18n] : " + std::to_string(_languages.size()) + " languages load !");
}

bool I18nResourcesManager::_Parse(const engine::TextAsset& asset, Table& table, bool fillOnly) {
    // With exceptions off, malformed JSON yields a discarded value, which the object test below
    // rejects.
    nlohmann::json json = nlohmann::json::parse(asset.text, nullptr, false);
    const std::string file = asset.path() + ".txt";
    if (!json.is_object()) {
        GetLog().Error("[I18n] I18nResourcesManager : " + file + " is not a JSON object of texts; skipped");
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it.value().is_string()) {
            GetLog().Error("[I18n] I18nResourcesManager : " + file + " field '" + it.key() +
                           "': expected a string; skipped");
            continue;
        }
        // If both files hold "play", the text already in the table stays; the base only adds keys
        // the table lacks.
        if (fillOnly && table.contains(it.key())) continue;
        table[it.key()] = it.value().get<std::string>();
    }
    return true;
}

const I18nResourcesManager::Table* I18nResourcesManager::GetStrings(const std::string& lang) {
    LoadTables();
    auto it = i18ns.find(lang);
    return it == i18ns.end() ? nullptr : &it->second;
}

std::string I18nResourcesManager::GetString(const std::string& key, const std::string& lang) {
    const Table* table = GetStrings(lang);
    if (!table) return key;
    auto it = table->find(key);
    return it == table->end() ? key : it->second;
}

engine::Texture* I18nResourcesManager::GetSprite(const std::string& lang) {
    return Load<engine::Texture>("Sprites/I18n/" + lang);
}

}  // namespace Zolva::GameUtils

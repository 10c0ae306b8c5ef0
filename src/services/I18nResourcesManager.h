// The text tables: one JSON object of string members per language under "I18n" (the game's
// texts, named after the language code) and, under "I18nBase", the toolkit's own texts that
// fill the keys a language's table lacks. Only the "I18n" tables make a language available.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/AResourcesManager.h"
#include "engine/render/Texture.h"

namespace Zolva::GameUtils {

class I18nResourcesManager : public AResourcesManager {
public:
    ENGINE_COMPONENT(I18nResourcesManager)

    using Table = std::map<std::string, std::string>;
    std::map<std::string, Table> i18ns;  // language code -> key -> text

    // Loads the tables once (at creation, or at first use when asked before).
    void LoadTables();
    // The languages with a table, in table order; empty before loading.
    const std::vector<std::string>& languages() const { return _languages; }
    // The table of `lang`, or nullptr.
    const Table* GetStrings(const std::string& lang);
    // The text of `key` in `lang`; `key` itself when the language or the key is missing.
    std::string GetString(const std::string& key, const std::string& lang);
    // The flag "Sprites/I18n/" + lang; nullptr when there is none.
    engine::Texture* GetSprite(const std::string& lang);

protected:
    void Awake() override;

private:
    // The asset's members into `table`; existing keys win when `fillOnly`. False (logged with
    // the file and the member) when the text is not an object of strings.
    bool _Parse(const engine::TextAsset& asset, Table& table, bool fillOnly);

    std::vector<std::string> _languages;
    bool _loaded = false;
};

}  // namespace Zolva::GameUtils

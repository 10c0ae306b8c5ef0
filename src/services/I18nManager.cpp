/*
 * Picks the current language and serves texts and sprites for it. The choice lives in the data
 * manager and the translations in I18nResourcesManager, so a lookup goes from the stored language
 * to its table, or the fallback's, and then to the text. I18nElement objects register here;
 * NextLanguages stores the next language, rewrites them and raises onChange, in that order, so
 * listeners find the new texts in place.
 */
#include "services/I18nManager.h"

#include <algorithm>
#include <map>

#include "services/I18nElement.h"
#include "services/I18nResourcesManager.h"
#include "services/ZolvaDataManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

// The match is exact, so a code with a region such as "fr-CA" falls to "EN". Several codes can
// share one target: "hr" and "sr" both give "SH".
std::string I18nManager::MapSystemLanguage(const std::string& isoCode) {
    static const std::map<std::string, std::string> kCodes = {
        {"af", "AF"},  // Afrikaans
        {"ar", "AR"},  // Arabic
        {"eu", "ES"},  // Basque
        {"be", "RU"},  // Belarusian
        {"bg", "BG"},  // Bulgarian
        {"ca", "ES"},  // Catalan
        {"zh", "ZH"},  // Chinese, simplified and traditional
        {"cs", "CS"},  // Czech
        {"da", "DA"},  // Danish
        {"nl", "NL"},  // Dutch
        {"en", "EN"},  // English
        {"et", "ET"},  // Estonian
        {"fo", "FO"},  // Faroese
        {"fi", "FI"},  // Finnish
        {"fr", "FR"},  // French
        {"de", "DE"},  // German
        {"el", "EL"},  // Greek
        {"he", "IW"},  // Hebrew (and its older code)
        {"iw", "IW"},
        {"hu", "HU"},  // Hungarian
        {"is", "IS"},  // Icelandic
        {"id", "IN"},  // Indonesian (and its older code)
        {"in", "IN"},
        {"it", "IT"},  // Italian
        {"ja", "JA"},  // Japanese
        {"ko", "KO"},  // Korean
        {"lv", "LV"},  // Latvian
        {"lt", "LT"},  // Lithuanian
        {"no", "NO"},  // Norwegian, Bokmal and Nynorsk
        {"nb", "NO"},
        {"nn", "NO"},
        {"pl", "PL"},  // Polish
        {"pt", "PT"},  // Portuguese
        {"ro", "RO"},  // Romanian
        {"ru", "RU"},  // Russian
        {"sh", "SH"},  // Serbo-Croatian and the languages it covers
        {"sr", "SH"},
        {"hr", "SH"},
        {"bs", "SH"},
        {"sk", "SK"},  // Slovak
        {"sl", "SL"},  // Slovenian
        {"es", "ES"},  // Spanish
        {"sv", "SV"},  // Swedish
        {"th", "TH"},  // Thai
        {"tr", "TR"},  // Turkish
        {"uk", "RU"},  // Ukrainian
        {"vi", "VI"},  // Vietnamese
    };
    auto it = kCodes.find(isoCode);
    return it == kCodes.end() ? FALLBACK : it->second;
}

// Writes only when no language is stored, so a player's choice survives later launches. The code
// is stored even if no table exists for it; GetLanguage handles that case.
void I18nManager::Awake() {
    BaseManager::Awake();
    ZolvaDataManager* data = IsInit() ? ZOLVAMANAGER->dataManager.Get() : nullptr;
    if (data && !data->HasLanguage()) data->SetLanguage(MapSystemLanguage(GetEngine().platform.systemLanguage()));
}

// Searches this object first, then its children, and keeps the result. LoadTables is called here
// so that lookups work even before the tables' own Awake has run; later calls return at once.
I18nResourcesManager* I18nManager::_Tables() {
    if (!i18NResourcesManager) {
        I18nResourcesManager* found = GetComponent<I18nResourcesManager>();
        if (!found) found = GetComponentInChildren<I18nResourcesManager>(true);
        i18NResourcesManager = engine::Ref<I18nResourcesManager>(found);
    }
    if (i18NResourcesManager) i18NResourcesManager->LoadTables();
    return i18NResourcesManager.Get();
}

std::string I18nManager::_StoredLanguage() {
    ZolvaDataManager* data = IsInit() ? ZOLVAMANAGER->dataManager.Get() : nullptr;
    return data ? data->GetLanguage() : FALLBACK;
}

std::vector<std::string> I18nManager::Languages() {
    I18nResourcesManager* tables = _Tables();
    return tables ? tables->languages() : std::vector<std::string>{};
}

// With "AF" stored and no such table this gives "EN", while the stored value stays "AF".
std::string I18nManager::GetLanguage() {
    std::string lang = _StoredLanguage();
    I18nResourcesManager* tables = _Tables();
    return tables && tables->GetStrings(lang) ? lang : FALLBACK;
}

// Only stores the value; rewriting the texts and raising onChange are left to NextLanguages.
void I18nManager::SetLanguage(const std::string& lang) {
    if (IsInit() && ZOLVAMANAGER->dataManager) ZOLVAMANAGER->dataManager->SetLanguage(lang);
}

void I18nManager::NextLanguages() {
    std::vector<std::string> languages = Languages();
    if (languages.empty()) return;
    auto it = std::find(languages.begin(), languages.end(), GetLanguage());
    // Of three languages, index 2 gives (2 + 1) % 3 = 0. A current language missing from the list
    // also leads to 0.
    size_t next = it == languages.end() ? 0 : (static_cast<size_t>(it - languages.begin()) + 1) % languages.size();
    SetLanguage(languages[next]);
    RefreshElements();
    onChange.Invoke();
}

std::string I18nManager::GetString(const std::string& key) {
    I18nResourcesManager* tables = _Tables();
    if (!tables) return key;
    // A stored language without translations (a device language the game has no table for)
    // reads the fallback's texts, not the raw keys.
    std::string text = tables->GetString(key, GetLanguage());
    // An entry that exists but is empty also gives the key.
    return text.empty() ? key : text;
}

// Only the first "{0}" is replaced; 3 is the length of that placeholder.
std::string I18nManager::Format(const std::string& key, const std::string& arg) {
    std::string text = GetString(key);
    size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

engine::Texture* I18nManager::GetSprite() {
    I18nResourcesManager* tables = _Tables();
    return tables ? tables->GetSprite(GetLanguage()) : nullptr;
}

void I18nManager::AddElement(I18nElement& element) {
    _elements.emplace_back(&element);
}

// Also clears out references whose element is already gone.
void I18nManager::DelElement(I18nElement& element) {
    std::erase_if(_elements, [&](const engine::Ref<I18nElement>& e) { return !e || e.Get() == &element; });
}

// Iterates over a copy, so an element added or removed during UpdateText cannot invalidate the
// loop.
void I18nManager::RefreshElements() {
    std::vector<engine::Ref<I18nElement>> live = _elements;
    for (const engine::Ref<I18nElement>& e : live)
        if (e) e->UpdateText();
}

}  // namespace Zolva::GameUtils

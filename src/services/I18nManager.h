// The current language and the game's visible texts: the language is chosen once from the
// device's and kept in the settings store; every localised text registers here and is
// rewritten when the player switches language.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "services/BaseManager.h"

namespace engine {
class Texture;
}

namespace Zolva::GameUtils {

class I18nElement;
class I18nResourcesManager;

class I18nManager : public BaseManager {
public:
    ENGINE_COMPONENT(I18nManager)

    static constexpr const char* FALLBACK = "EN";

    engine::Ref<I18nResourcesManager> i18NResourcesManager;  // found on this object or below
    engine::Event<> onChange;

    // The toolkit code of a device language given as an ISO 639 code ("fr" -> "FR"); "EN" for
    // any other or unknown language.
    static std::string MapSystemLanguage(const std::string& isoCode);

    // The stored language when it has translations, else "EN".
    std::string GetLanguage();
    void SetLanguage(const std::string& lang);
    // Moves to the next language with translations (cyclically), stores it, rewrites every
    // registered text and raises onChange.
    void NextLanguages();
    // The languages with translations, in table order.
    std::vector<std::string> Languages();
    // The text of `key` in the stored language; `key` itself when there is none.
    std::string GetString(const std::string& key);
    // GetString with "{0}" replaced by `arg`.
    std::string Format(const std::string& key, const std::string& arg);
    engine::Texture* GetSprite();

    void AddElement(I18nElement& element);
    void DelElement(I18nElement& element);
    // Rewrites every registered text.
    void RefreshElements();

protected:
    void Awake() override;

private:
    I18nResourcesManager* _Tables();
    std::string _StoredLanguage();

    std::vector<engine::Ref<I18nElement>> _elements;
};

}  // namespace Zolva::GameUtils

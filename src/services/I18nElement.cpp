/*
 * Takes the authored text of a Text component as its key in Awake, shows the translation and
 * registers with the language manager so that later switches reach it.
 */
#include "services/I18nElement.h"

#include "engine/ui/Text.h"
#include "services/I18nManager.h"
#include "services/ZolvaManager.h"

namespace Zolva::GameUtils {

namespace {

I18nManager* Languages() {
    return BaseManager::IsInit() ? BaseManager::ZOLVAMANAGER->i18nManager.Get() : nullptr;
}

}  // namespace

void I18nElement::Awake() {
    BaseManager::Awake();
    _text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    if (!_text) {
        GetLog().Error("Text component not found for translation");
        return;
    }
    // Read before UpdateText, which overwrites the text with its translation.
    _key = _text->text;
    UpdateText();
    if (I18nManager* languages = Languages()) languages->AddElement(*this);
}

void I18nElement::SetKey(const std::string& key) {
    _key = key;
    UpdateText();
}

// Without a language manager the raw key is shown.
void I18nElement::UpdateText() {
    if (!_text) return;
    I18nManager* languages = Languages();
    _text->SetText(languages ? languages->GetString(_key) : _key);
}

void I18nElement::OnDestroyNotQuitting() {
    if (I18nManager* languages = Languages()) languages->DelElement(*this);
}

}  // namespace Zolva::GameUtils

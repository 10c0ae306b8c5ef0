/*
 * Draws a power as an icon on a rarity background and describes the selected one in text.
 * UpdateData replaces the slot's stored copy, then sets icon, lock mark and background from the
 * new power. The detail panel hands its power to a slot of its own and turns the power's type into
 * a text key for the title.
 */
#include "custom/UISlotSpinnerPart.h"

#include <cctype>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/I18nElement.h"
#include "util/ZolvaEnumExtensions.h"
#include "util/ZolvaStringExtensions.h"

namespace Zolva {

void UISlotSpinnerPart::Reflect(engine::Reflector& r) {
    r("button", button);
    r("imageBackground", imageBackground);
    r("imageIcon", imageIcon);
    r("imageLock", imageLock);
    r("arrRarityBackground", arrRarityBackground);
}

void UISlotSpinnerPart::UpdateData(const PowerData* powerData) {
    // Cleared before `powerData` is read, so the argument must not point into this slot's own
    // storedData.
    storedData.reset();
    if (!powerData) {
        _SetIcon(nullptr);
        _SetRarityBackground(Rarity::Common);
        return;
    }
    storedData = *powerData;
    engine::Texture* icon = nullptr;
    // An empty path shows the lock mark quietly; a path that fails to load shows it too, but is
    // logged.
    if (!powerData->icon.empty()) {
        icon = GetEngine().resources.Load<engine::Texture>(powerData->icon);
        if (!icon)
            GetLog().Error("UISlotSpinnerPart : no icon sprite at '" + powerData->icon + "' for power " +
                           EnumText(powerData->powerType));
    }
    _SetIcon(icon);
    _SetRarityBackground(powerData->rarity);
}

// Leaves storedData and the background as they were.
void UISlotSpinnerPart::SetNoIcon() {
    if (imageIcon != nullptr) imageIcon->gameObject().SetActive(false);
    if (imageLock != nullptr) imageLock->gameObject().SetActive(false);
}

void UISlotSpinnerPart::_SetIcon(engine::Texture* sprite) {
    if (imageIcon != nullptr) {
        imageIcon->gameObject().SetActive(sprite != nullptr);
        imageIcon->SetSprite(sprite);
    }
    if (imageLock != nullptr) imageLock->gameObject().SetActive(sprite == nullptr);
}

void UISlotSpinnerPart::_SetRarityBackground(Rarity rarity) {
    // Tested before the cast, which would turn a negative value into a huge index.
    if (static_cast<int>(rarity) < 0) {
        GetLog().Error("Wrong rarity : " + EnumText(rarity));
        return;
    }
    const size_t index = static_cast<size_t>(rarity);
    // With five sprites, Legendary (4) is the last index accepted. Beyond the list the previous
    // background stays.
    if (index >= arrRarityBackground.size()) {
        GetLog().Error("UISlotSpinnerPart : no background sprite for rarity " + EnumText(rarity) +
                       " (arrRarityBackground has " + std::to_string(arrRarityBackground.size()) + ")");
        return;
    }
    if (imageBackground != nullptr) imageBackground->SetSprite(arrRarityBackground[index].Get());
}

void UIShowSelectedPowerInfos::Reflect(engine::Reflector& r) {
    r("_uiSlot", _uiSlot);
    r("_textTitle", _textTitle);
    r("_textDescription", _textDescription);
}

namespace {

// A localised text shows the translation of `key` (and follows language switches); a plain one
// shows `key` as it is.
void ShowKey(engine::Text& text, const std::string& key) {
    if (auto* localised = text.GetComponent<GameUtils::I18nElement>())
        localised->SetKey(key);
    else
        text.SetText(key);
}

}  // namespace

void UIShowSelectedPowerInfos::SetSelectedPower(const PowerData* powerdata) {
    if (_uiSlot != nullptr) _uiSlot->UpdateData(powerdata);
    // Without a power only the slot changes; the texts keep their last content.
    if (!powerdata) return;
    if (_textTitle != nullptr) ShowKey(*_textTitle, TitleKeyOf(*powerdata));
    if (_textDescription != nullptr) ShowKey(*_textDescription, powerdata->Description);
}

std::string UIShowSelectedPowerInfos::TitleKeyOf(const PowerData& powerData) {
    std::string key = "POWER_";
    // "Empty Core" becomes "EMPTY_CORE". The cast to unsigned char is needed because toupper is
    // undefined for negative char values.
    for (char c : ZolvaStringExtensions::AddSpacesToSentence(EnumText(powerData.powerType)))
        key += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace Zolva

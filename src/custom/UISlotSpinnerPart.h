// One power slot of the customisation screens: a button on a rarity background with the power's
// icon, or a lock mark when it shows nothing; and the detail panel of a selected power.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/resources/AssetRef.h"
#include "framework/ZolvaBehaviour.h"
#include "spinner/PowerData.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Zolva {

class UISlotSpinnerPart : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(UISlotSpinnerPart)

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> imageBackground;
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Image> imageLock;
    std::optional<PowerData> storedData;  // the power shown; empty for an empty slot
    // Indexed by Rarity value, Common 0 to Legendary 4.
    std::vector<engine::AssetRef<engine::Texture>> arrRarityBackground;

    void Reflect(engine::Reflector& r) override;

    // Shows `powerData` (its icon on its rarity's background), or an empty slot (the lock mark on
    // the Common background) when it is null.
    void UpdateData(const PowerData* powerData);
    // Neither icon nor lock mark.
    void SetNoIcon();
    // The icon shown exactly when `sprite` exists, the lock mark exactly when it does not.
    void _SetIcon(engine::Texture* sprite);
    void _SetRarityBackground(Rarity rarity);
};

class UIShowSelectedPowerInfos : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(UIShowSelectedPowerInfos)

    engine::Ref<UISlotSpinnerPart> _uiSlot;
    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::Text> _textDescription;

    void Reflect(engine::Reflector& r) override;

    // The slot shows the power; with a power, its name and description (the catalogue's
    // Description is a text key) fill the texts, in the player's language.
    void SetSelectedPower(const PowerData* powerdata);
    // The text key of a power's name: "POWER_" and its name in capitals ("POWER_EMPTY_CORE").
    static std::string TitleKeyOf(const PowerData& powerData);
};

}  // namespace Zolva

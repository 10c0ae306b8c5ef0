// The scrolling list of one inventory's powers in the customisation window: at least ten slots,
// one per owned power, refreshed whenever the inventory changes; tapping a slot fits that power on
// the player's spinner.
#pragma once

#include <vector>

#include "custom/BaseInventoryList.h"
#include "engine/resources/AssetRef.h"
#include "engine/scene/Template.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class Button;
}

namespace Zolva {

class UISlotSpinnerPart;
class UIShowSelectedPowerInfos;

class UIBrowser : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(UIBrowser)

    using PowerInventory = BaseInventoryList<SStats::Power>;

    engine::Ref<engine::Button> buttonClose;
    engine::AssetRef<engine::Template> slotTemplate;  // carries a UISlotSpinnerPart
    engine::Ref<engine::Transform> contentSlots;      // parent of the slots (the scrolled content)
    engine::Ref<UIShowSelectedPowerInfos> _uiSelectedPowerInfos;
    std::vector<engine::Ref<UISlotSpinnerPart>> _listUISlots;  // in display order; never shrinks
    engine::Ref<PowerInventory> _inventoryToLook;
    int _baseNbSlots = 10;

    void Reflect(engine::Reflector& r) override;

    // Shows `inventoryPower` and follows its additions and removals.
    void SetInventoryToCheck(PowerInventory* inventoryPower);

    void _CreateSlot();
    // At least one slot per element of the inventory.
    void _UpdateSlotNumber();
    // Slot i shows element i; the slots past the end show nothing.
    void _UpdateUI();
    void _OnSlotClick(UISlotSpinnerPart* slot);

protected:
    void OnEnable() override;

private:
    bool _enabledOnce = false;
};

}  // namespace Zolva

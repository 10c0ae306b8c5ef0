/*
 * Shows the powers of one inventory in a list of slots and equips the one the player taps.
 * SetInventoryToCheck chooses the inventory and listens to it, and each addition or removal runs
 * _UpdateUI, which adds slots when they run short and rewrites them in list order. A tap shows the
 * power's details, confirms ownership and puts its part on the player's spinner. Slots are not
 * destroyed when the list shrinks; the surplus is emptied and reused.
 */
#include "custom/UIBrowser.h"

#include "custom/UISlotSpinnerPart.h"
#include "engine/ui/Button.h"
#include "framework/Player.h"
#include "spinner/Spinner.h"

namespace Zolva {

void UIBrowser::Reflect(engine::Reflector& r) {
    r("buttonClose", buttonClose);
    r("slotTemplate", slotTemplate);
    r("contentSlots", contentSlots);
    r("_uiSelectedPowerInfos", _uiSelectedPowerInfos);
    r("_baseNbSlots", _baseNbSlots);
}

void UIBrowser::OnEnable() {
    if (_enabledOnce) return;
    _enabledOnce = true;
    while (static_cast<int>(_listUISlots.size()) < _baseNbSlots) _CreateSlot();
    // The new slots start empty like the surplus ones.
    if (_inventoryToLook != nullptr) _UpdateUI();
}

void UIBrowser::SetInventoryToCheck(PowerInventory* inventoryPower) {
    _inventoryToLook = inventoryPower;
    // A null inventory gets no listeners, and _UpdateUI then only warns, leaving the slots as they
    // were.
    if (inventoryPower) {
        inventoryPower->onAddElement.AddListener(*this, [this](SStats::Power) { _UpdateUI(); });
        // After the removal, so the removed power is no longer shown (nor tappable).
        inventoryPower->onRemoveElement.AddListener(*this, [this](SStats::Power) { _UpdateUI(); });
    }
    _UpdateUI();
}

void UIBrowser::_CreateSlot() {
    if (!slotTemplate || contentSlots == nullptr) {
        GetLog().Error("UIBrowser : _CreateSlot needs the slot template and contentSlots");
        return;
    }
    engine::GameObject* object = GetEngine().scene.Instantiate(*slotTemplate.Get(), contentSlots.Get());
    UISlotSpinnerPart* slot = object ? object->GetComponent<UISlotSpinnerPart>() : nullptr;
    if (!slot) {
        GetLog().Error("UIBrowser : the slot template " + slotTemplate.path + " has no UISlotSpinnerPart");
        return;
    }
    // Named by position, so scripts can tap "…/Content/Slot3".
    object->SetName("Slot" + std::to_string(_listUISlots.size()));
    // The click listener keeps this reference and resolves it at the moment of the tap;
    // _OnSlotClick handles a null result.
    engine::Ref<UISlotSpinnerPart> ref(slot);
    if (slot->button != nullptr)
        slot->button->onClick.AddListener(*this, [this, ref] { _OnSlotClick(ref.Get()); });
    // Added after the naming above, so the first slot is Slot0 and the number in a name equals the
    // slot's index.
    _listUISlots.push_back(ref);
}

void UIBrowser::_UpdateSlotNumber() {
    const size_t wanted = _inventoryToLook != nullptr ? _inventoryToLook->listElements().size() : 0;
    while (_listUISlots.size() < wanted) {
        size_t before = _listUISlots.size();
        _CreateSlot();
        // _CreateSlot returns no result, so an unchanged count is the only sign that it failed.
        // Without this exit the loop would never end.
        if (_listUISlots.size() == before) return;  // the template is missing (logged)
    }
}

void UIBrowser::_UpdateUI() {
    if (_inventoryToLook == nullptr || !_inventoryToLook->hasList()) {
        GetLog().Warning("Cant update UI if data unavailable");
        return;
    }
    _UpdateSlotNumber();
    const std::vector<SStats::Power>& list = _inventoryToLook->listElements();
    for (size_t i = 0; i < _listUISlots.size(); ++i) {
        UISlotSpinnerPart* slot = _listUISlots[i].Get();
        if (!slot) {
            GetLog().Warning("That's weird");
            continue;
        }
        // With two powers and five slots, slots 0 and 1 are filled and 2 to 4 are emptied, which
        // clears what a removed power left behind.
        if (i >= list.size()) {
            slot->UpdateData(nullptr);
            continue;
        }
        const PowerData* data = DATAMANAGER != nullptr ? DATAMANAGER->GetPowerData(list[i]) : nullptr;
        if (!data)
            GetLog().Error("UIBrowser : power " + EnumText(list[i]) +
                           " has no entry in the power catalogue; its slot shows nothing");
        // Called even when data is null, so the slot does not go on showing the power it held
        // before.
        slot->UpdateData(data);
    }
}

void UIBrowser::_OnSlotClick(UISlotSpinnerPart* slot) {
    if (!slot) {
        GetLog().Error("Slot is null");
        return;
    }
    if (_uiSelectedPowerInfos == nullptr) {
        GetLog().Error("uiSelectedPowerInfos == null");
        return;
    }
    // Tapping an empty slot ends here, before the details panel is touched.
    if (!slot->storedData || !slot->storedData->part) {
        GetLog().Warning("Data empty or invalid");
        return;
    }
    const PowerData& data = *slot->storedData;
    // Comes before the ownership check, so the details appear even for a power that then cannot be
    // equipped.
    _uiSelectedPowerInfos->SetSelectedPower(&data);
    // Ownership is asked of the inventory at tap time, since a slot only holds what the last
    // refresh gave it.
    if (_inventoryToLook == nullptr || !_inventoryToLook->CheckIfOwn(data.powerType)) {
        GetLog().Error("UIBrowser : the player does not own " + EnumText(data.powerType) +
                       "; it is not equipped");
        return;
    }
    Spinner* spinner = PLAYER != nullptr ? PLAYER->spinner.Get() : nullptr;
    if (!spinner) {
        GetLog().Error("UIBrowser : no player spinner to equip " + EnumText(data.powerType) + " on");
        return;
    }
    // The part template is copied out of the slot first: equipping refreshes the slots.
    engine::AssetRef<engine::Template> part = data.part;
    spinner->Equip(*part.Get());
}

}  // namespace Zolva

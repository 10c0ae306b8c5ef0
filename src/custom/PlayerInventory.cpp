#include "custom/PlayerInventory.h"

namespace Zolva {

void PlayerInventory::Awake() {
    ZolvaBehaviour::Awake();
    inventoryCore = std::make_unique<PowerInventory>(GAME.Get(), INVENTORY_CORE);
    inventoryTip = std::make_unique<PowerInventory>(GAME.Get(), INVENTORY_TIP);
    _Seed(*inventoryTip, SStats::Power::Steer);
    _Seed(*inventoryCore, SStats::Power::EmptyCore);
    // After the seeds, so a first run's seeds are not logged.
    inventoryCore->onAddElement.AddListener(
        *this, [this](SStats::Power power) { GetLog().Info("Added core : " + EnumText(power)); });
    inventoryTip->onAddElement.AddListener(
        *this, [this](SStats::Power power) { GetLog().Info("Added tip : " + EnumText(power)); });
}

void PlayerInventory::_Seed(PowerInventory& inventory, SStats::Power seed) {
    // An empty live list is exactly a collection without a save (none, an empty list, or a text
    // with nothing the game can read).
    if (inventory.listElements().empty()) inventory.AddSeed(seed);
}

PlayerInventory::PowerInventory* PlayerInventory::GetInventoryPart(SpinnerPartType partType) const {
    switch (partType) {
        case SpinnerPartType::Tip:
            return inventoryTip.get();
        case SpinnerPartType::Core:
            return inventoryCore.get();
        case SpinnerPartType::Body:
        case SpinnerPartType::None:
            break;
    }
    return nullptr;
}

}  // namespace Zolva

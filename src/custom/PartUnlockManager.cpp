/*
 * Turns the powers of dying enemies into the player's own. Awake listens for spawns on the combat
 * controller, and each spawned enemy gets a death listener that tries its core and then its tip. A
 * power that is real and not yet owned goes into the matching inventory, after which _OnNewPower
 * updates the saved flag and the menu.
 */
#include "custom/PartUnlockManager.h"

#include "combat/Combat.h"
#include "custom/GarageManager.h"
#include "custom/PlayerInventory.h"
#include "framework/GameManager.h"
#include "framework/MenuHome.h"
#include "spinner/Spinner.h"

namespace Zolva {

engine::Ref<PartUnlockManager> PartUnlockManager::Instance;

void PartUnlockManager::Awake() {
    ZolvaBehaviour::Awake();
    // Set before the combat check, so Instance is available even when no enemy can be listened to.
    Instance = this;
    Combat* combat = GAME != nullptr && GAME->gManager != nullptr ? GAME->gManager->cManager.Get() : nullptr;
    if (!combat) {
        GetLog().Error(
            "PartUnlockManager : no combat controller (GAME.gManager.cManager); defeated enemies unlock "
            "nothing");
        return;
    }
    // Every enemy that dies, whatever defeats it, offers its powers.
    combat->onSpawnEnemy.AddListener(*this, [this](Spinner& enemy) {
        // An enemy announced twice would get two listeners; the ownership check makes the second
        // find nothing new.
        enemy.onDeath.AddListener(*this, [this](Spinner& dead) { UnlockSpinnerParts(dead); });
    });
}

void PartUnlockManager::UnlockSpinnerParts(Spinner& spinner) {
    TryUnlockPart(SpinnerPartType::Core, spinner);
    TryUnlockPart(SpinnerPartType::Tip, spinner);
}

void PartUnlockManager::TryUnlockPart(SpinnerPartType partType, Spinner& fromSpinner) {
    engine::Ref<SStats> part = fromSpinner.GetPart(partType);
    if (part == nullptr || part->powerList.empty()) return;
    // Only real powers: the empty core and tip and "no power" are never won.
    SStats::Power power = part->powerList.front();
    if (static_cast<int>(power) < 1) return;
    PlayerInventory* inventories = GAME != nullptr ? GAME->playerInventory.Get() : nullptr;
    if (!inventories) return;
    BaseInventoryList<SStats::Power>* inventory = inventories->GetInventoryPart(partType);
    // Stopping at an owned power keeps repeat wins from lighting the badge again.
    if (!inventory || inventory->CheckIfOwn(power)) return;
    inventory->AddElement(power, 1);
    _OnNewPower();
}

void PartUnlockManager::_OnNewPower() {
    if (DATAMANAGER != nullptr) DATAMANAGER->SetHasUnlockedPower(true);
    // GAME needs no check here: TryUnlockPart has already returned if it is null.
    GarageManager* garage = GAME->gManager != nullptr ? GAME->gManager->gManager.Get() : nullptr;
    if (garage)
        garage->EnableGarageCustom(true);
    else
        GetLog().Error(
            "PartUnlockManager : no garage (GAME.gManager.gManager); the customisation button stays locked");
    if (GAME->menuHome != nullptr) GAME->menuHome->EnablePastilleGarage(true);
}

}  // namespace Zolva

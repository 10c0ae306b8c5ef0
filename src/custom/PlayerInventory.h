// The powers the player owns, one collection of cores and one of tips: created and loaded at
// start-up, seeded on a first run (EmptyCore, Steer), handed out by part type.
#pragma once

#include <memory>

#include "custom/BaseInventoryList.h"
#include "spinner/SStats.h"

namespace Zolva {

class PlayerInventory : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(PlayerInventory)

    using PowerInventory = BaseInventoryList<SStats::Power>;

    static constexpr const char* INVENTORY_CORE = "INVENTORY_CORE";
    static constexpr const char* INVENTORY_TIP = "INVENTORY_TIP";

    std::unique_ptr<PowerInventory> inventoryCore;
    std::unique_ptr<PowerInventory> inventoryTip;

    void Reflect(engine::Reflector&) override {}

    // The tips for Tip, the cores for Core, nullptr for any other type.
    PowerInventory* GetInventoryPart(SpinnerPartType partType) const;

protected:
    void Awake() override;

private:
    // First run, or a stored collection with nothing the game knows left in it.
    static void _Seed(PowerInventory& inventory, SStats::Power seed);
};

}  // namespace Zolva

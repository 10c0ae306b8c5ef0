// The reward chest in the arena: every enemy the player defeats flies into it and is recorded as
// a new tier-0 neutral spinner for the garage. The list is kept in the store until the garage
// chest takes it over, so quitting in the middle of a fight loses nothing.
#pragma once

#include <vector>

#include "merge/BaseChest.h"
#include "merge/ObjectStoredInChest.h"

namespace Zolva {

class Spinner;
enum class StateCombat;

class CombatChestSpinner : public BaseChest {
public:
    ENGINE_COMPONENT(CombatChestSpinner)

    // The store key of the waiting list.
    static constexpr const char* COMBATCHEST = "COMBATCHEST";
    static constexpr float kCloseDelay = 0.2f;  // seconds after the last arrival

    // The last combat chest created.
    static engine::Ref<CombatChestSpinner> Instance;

    std::vector<ObjectStoredInChest> listSpinners;
    int _nbIncomingSpinners = 0;  // defeated spinners still flying toward the chest

    void Reflect(engine::Reflector& r) override;

    // A defeated spinner on its way here; the player's own is ignored.
    void AddIncomingSpinner(Spinner& incomingSpinner);
    void ConsumeSpinnerList();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void _OnStateCombatChange(StateCombat newState);
    void _OnSpinnerArrived();
    void _Save();

    bool _hasSubscribed = false;
};

}  // namespace Zolva

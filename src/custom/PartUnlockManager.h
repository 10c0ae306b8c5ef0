// Wins the player new powers: when an enemy spinner dies, the first power of its core and then of
// its tip join the player's inventories unless already owned; a new power stores the unlock flag,
// unlocks the garage's customisation button and shows its badge.
#pragma once

#include "framework/ZolvaBehaviour.h"
#include "spinner/SStats.h"

namespace Zolva {

class Spinner;

class PartUnlockManager : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(PartUnlockManager)

    static engine::Ref<PartUnlockManager> Instance;  // the last one created

    void Reflect(engine::Reflector&) override {}

    void UnlockSpinnerParts(Spinner& spinner);
    void TryUnlockPart(SpinnerPartType partType, Spinner& fromSpinner);

protected:
    void Awake() override;

private:
    void _OnNewPower();
};

}  // namespace Zolva

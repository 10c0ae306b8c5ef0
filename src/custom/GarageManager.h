// The garage's modes: Merge (the merge controller on the grid) and, later, Custom (fitting
// owned cores and tips on the best spinner). Entering the garage switches to Merge; leaving it
// hands the best spinner to the combat.
#pragma once

#include "engine/scene/Reflector.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class MergeDemoScript;

class GarageManager : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(GarageManager)

    enum class Mode : int { None = 0, Custom = 1, Merge = 2 };

    engine::Ref<MergeDemoScript> merge;
    bool isActive = false;  // not read by the game
    Mode currentMode = Mode::None;

    void Reflect(engine::Reflector& r) override;

    // Leaves the current mode and enters `_mode` (also when it is the current one).
    void ToggleMode(Mode _mode);
    void DisableMode(Mode _mode);
    void OnEnter() { ToggleMode(Mode::Merge); }
    // The best spinner goes to the player's spinner; merging stops.
    void OnExit();
};

const char* ToString(GarageManager::Mode mode);

}  // namespace Zolva

template <>
struct engine::EnumNames<Zolva::GarageManager::Mode> {
    static const EnumInfo* Get();
};

// The garage's modes: Merge (the merge controller on the grid) and Custom (fitting owned cores
// and tips on the best spinner). Entering the garage switches to Merge; leaving it hands the best
// spinner to the combat. Keeps the home menu's customisation button locked until a first power.
#pragma once

#include "engine/scene/Reflector.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class Custom;
class CustomManager;
class MergeDemoScript;

class GarageManager : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(GarageManager)

    enum class Mode : int { None = 0, Custom = 1, Merge = 2 };

    engine::Ref<MergeDemoScript> merge;
    engine::Ref<Custom> custom;  // the part carousel; may be empty
    engine::Ref<CustomManager> customManager;
    bool isActive = false;  // not read by the game
    Mode currentMode = Mode::None;

    void Reflect(engine::Reflector& r) override;

    // Leaves the current mode and enters `_mode` (also when it is the current one).
    void ToggleMode(Mode _mode);
    void DisableMode(Mode _mode);
    void OnEnter() { ToggleMode(Mode::Merge); }
    // The best spinner goes to the player's spinner; merging stops.
    void OnExit();
    // The home menu's garage button: usable with a white label, or greyed out with a dark grey
    // label and its lock mark (the button's second child).
    void EnableGarageCustom(bool value);
    // The carousel's parts onto the player's spinner, in Merge and Custom modes.
    void PlayerBuildSpinner();
    void ToggleUI(bool) {}

protected:
    void Awake() override;
    void Start() override;
};

const char* ToString(GarageManager::Mode mode);

}  // namespace Zolva

template <>
struct engine::EnumNames<Zolva::GarageManager::Mode> {
    static const EnumInfo* Get();
};

/*
 * Switches the garage between merging and customising, and connects the home menu's buttons to
 * those switches. ToggleMode closes the mode being left, opens the requested one and records it
 * last. Start sets the customisation button from the stored unlock flag, and EnableGarageCustom
 * can change it later. OnExit equips the best spinner and stops merging but leaves currentMode as
 * it is, so the next OnEnter first closes that mode.
 */
#include "custom/GarageManager.h"

#include "combat/Cam.h"
#include "custom/Custom.h"
#include "custom/CustomManager.h"
#include "data/DataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Game.h"
#include "framework/MenuHome.h"
#include "merge/MergeDemoScript.h"

namespace Zolva {

namespace {

constexpr glm::vec4 kUnlockedLabel{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kLockedLabel{0x49 / 255.0f, 0x49 / 255.0f, 0x49 / 255.0f, 1.0f};  // "#494949"
// Child indices start at 0; reordering the button's children would make EnableGarageCustom toggle
// the wrong object.
constexpr int kLockMarkChild = 1;

// The engine shows no start-up splash screen, so presses are never early.
bool IsSplashFinished() {
    return true;
}

}  // namespace

void GarageManager::Reflect(engine::Reflector& r) {
    r("merge", merge);
    r("custom", custom);
    r("customManager", customManager);
    r("isActive", isActive);
    r("currentMode", currentMode);
}

void GarageManager::Awake() {
    ZolvaBehaviour::Awake();
    MenuHome* home = GAME != nullptr ? GAME->menuHome.Get() : nullptr;
    if (!home) {
        GetLog().Error("GarageManager : no home menu (GAME.menuHome); the garage buttons do nothing");
        return;
    }
    if (home->bGarage != nullptr)
        home->bGarage->onClick.AddListener(*this, [this] {
            if (IsSplashFinished()) ToggleMode(Mode::Custom);
        });
    if (home->bBackToMenu != nullptr)
        home->bBackToMenu->onClick.AddListener(*this, [this] {
            if (IsSplashFinished()) ToggleMode(Mode::Merge);
        });
}

void GarageManager::Start() {
    // A missing data manager counts as nothing unlocked, so the button starts locked.
    EnableGarageCustom(DATAMANAGER != nullptr && DATAMANAGER->HasUnlockedPower());
}

void GarageManager::EnableGarageCustom(bool value) {
    MenuHome* home = GAME != nullptr ? GAME->menuHome.Get() : nullptr;
    engine::Button* button = home ? home->bGarage.Get() : nullptr;
    if (!button) {
        GetLog().Warning("GarageManager : EnableGarageCustom : the home menu has no garage button");
        return;
    }
    button->SetInteractable(value);
    if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true))
        label->SetColor(value ? kUnlockedLabel : kLockedLabel);
    if (engine::Transform* lock = button->transform().GetChild(kLockMarkChild))
        lock->gameObject().SetActive(!value);
}

void GarageManager::PlayerBuildSpinner() {
    // Outside both modes the request is dropped silently; a missing carousel is worth a warning.
    if (currentMode == Mode::None) return;
    if (custom != nullptr)
        custom->PlayerBuildSpinner();
    else
        GetLog().Warning("GarageManager : PlayerBuildSpinner has no part carousel (custom)");
}

void GarageManager::ToggleMode(Mode mode) {
    const Mode previous = currentMode;
    // The old mode closes before the new one opens. On a switch from Custom to Custom, the reverse
    // order would hide the window just shown and lower the camera just raised.
    DisableMode(previous);
    switch (mode) {
        case Mode::Merge:
            if (CAM != nullptr) CAM->SetCam(GameMode::Merge);
            if (merge != nullptr) {
                merge->EnableMergeMode(true, previous);
                // The 0.0 answers the -50.0 sent when Merge gave way to Custom, so it is needed
                // only on the way back from there.
                if (previous == Mode::Custom) merge->Feedback_MergeMoveY_ExceptBestSpinner(0.0f, 0.5f, nullptr);
            }
            break;
        case Mode::Custom:
            if (customManager != nullptr)
                customManager->OnCustomStart();
            else
                GetLog().Error("GarageManager : ToggleMode(Custom) has no customisation manager");
            if (previous == Mode::Merge && merge != nullptr)
                merge->Feedback_MergeMoveY_ExceptBestSpinner(-50.0f, 0.5f, nullptr);
            break;
        case Mode::None:
            break;
    }
    // Stored last because DisableMode passes currentMode to the merge controller, which must be
    // told the mode being left.
    currentMode = mode;
}

// None takes the second branch too, so the first entry into the garage also hides the
// customisation window and lowers its cameras.
void GarageManager::DisableMode(Mode mode) {
    if (mode == Mode::Merge) {
        if (merge != nullptr) merge->EnableMergeMode(false, currentMode);
    } else if (customManager != nullptr) {
        customManager->OnCustomEnd();
    }
}

void GarageManager::OnExit() {
    if (merge != nullptr) {
        merge->EquipBestSpinner();
        merge->isActive = false;
    } else {
        GetLog().Error("GarageManager : OnExit has no merge controller; the player keeps its spinner");
    }
    GetLog().Info("Garage : OnExit()");
}

const char* ToString(GarageManager::Mode mode) {
    switch (mode) {
        case GarageManager::Mode::None:
            return "None";
        case GarageManager::Mode::Custom:
            return "Custom";
        case GarageManager::Mode::Merge:
            return "Merge";
    }
    // Reached only by a value outside the enum, such as one cast from an unknown number.
    return "?";
}

}  // namespace Zolva

// The numbers must match the Mode enum in the header. The table is built on the first call and
// lives until the program ends, so the pointer stays valid.
const engine::EnumInfo* engine::EnumNames<Zolva::GarageManager::Mode>::Get() {
    static const EnumInfo info{"GarageManager.Mode", {{"None", 0}, {"Custom", 1}, {"Merge", 2}}};
    return &info;
}

#include "custom/GarageManager.h"

#include "combat/Cam.h"
#include "merge/MergeDemoScript.h"

namespace Zolva {

void GarageManager::Reflect(engine::Reflector& r) {
    r("merge", merge);
    r("isActive", isActive);
    r("currentMode", currentMode);
}

void GarageManager::ToggleMode(Mode mode) {
    const Mode previous = currentMode;
    DisableMode(previous);
    switch (mode) {
        case Mode::Merge:
            if (CAM != nullptr) CAM->SetCam(GameMode::Merge);
            if (merge != nullptr) {
                merge->EnableMergeMode(true, previous);
                if (previous == Mode::Custom) merge->Feedback_MergeMoveY_ExceptBestSpinner(0.0f, 0.5f, nullptr);
            }
            break;
        case Mode::Custom:
            // The customisation view opens here once it exists (CustomManager.OnCustomStart).
            if (previous == Mode::Merge && merge != nullptr)
                merge->Feedback_MergeMoveY_ExceptBestSpinner(-50.0f, 0.5f, nullptr);
            break;
        case Mode::None:
            break;
    }
    currentMode = mode;
}

void GarageManager::DisableMode(Mode mode) {
    if (mode == Mode::Merge) {
        if (merge != nullptr) merge->EnableMergeMode(false, currentMode);
    }
    // None and Custom: the customisation window closes here once it exists (CustomManager.OnCustomEnd).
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
    return "?";
}

}  // namespace Zolva

const engine::EnumInfo* engine::EnumNames<Zolva::GarageManager::Mode>::Get() {
    static const EnumInfo info{"GarageManager.Mode", {{"None", 0}, {"Custom", 1}, {"Merge", 2}}};
    return &info;
}

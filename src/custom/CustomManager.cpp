#include "custom/CustomManager.h"

#include "combat/Cam.h"
#include "custom/GarageManager.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "framework/MenuHome.h"
#include "merge/MergeDemoScript.h"
#include "spinner/Spinner.h"
#include "util/ZolvaEnumExtensions.h"

namespace Zolva {

namespace {

constexpr SpinnerPartType kAllTypes[] = {SpinnerPartType::None, SpinnerPartType::Core, SpinnerPartType::Body,
                                         SpinnerPartType::Tip};

}  // namespace

GameManager* CustomManager::gameManager() const {
    return GAME != nullptr ? GAME->gManager.Get() : nullptr;
}

GarageManager* CustomManager::garageManager() const {
    GameManager* manager = gameManager();
    return manager ? manager->gManager.Get() : nullptr;
}

MergeDemoScript* CustomManager::mergeManager() const {
    GarageManager* garage = garageManager();
    return garage ? garage->merge.Get() : nullptr;
}

void CustomManager::Start() {
    if (CAM == nullptr) return;
    for (engine::Ref<engine::VirtualCamera>* cam :
         {&CAM->virtualCam_Custom, &CAM->virtualCam_Custom_Core, &CAM->virtualCam_Custom_Body,
          &CAM->virtualCam_Custom_Tip})
        if (*cam != nullptr && (*cam)->follow == nullptr) (*cam)->follow = &transform();
}

void CustomManager::OnCustomStart() {
    if (GAME != nullptr && GAME->menuHome != nullptr && GAME->menuHome->window_Custom != nullptr)
        GAME->menuHome->window_Custom->SetActive(true);
    MergeDemoScript* merge = mergeManager();
    if (Spinner* best = merge ? merge->bestSpinner() : nullptr)
        transform().SetPosition(best->transform().position());
    SetCamera(SpinnerPartType::None);
    _UpdateAllCamLookAt();
}

void CustomManager::OnCustomEnd() {
    if (GAME != nullptr && GAME->menuHome != nullptr && GAME->menuHome->window_Custom != nullptr)
        GAME->menuHome->window_Custom->SetActive(false);
    _LowerAllCamPriorities_Custom();
}

void CustomManager::SetCamera(SpinnerPartType partType) {
    if (CAM != nullptr) CAM->LowerAllCamPriorities_GameMode();
    _LowerAllCamPriorities_Custom();
    if (engine::VirtualCamera* cam = _GetCam(partType)) cam->priority = Cam::kLivePriority;
}

engine::VirtualCamera* CustomManager::_GetCam(SpinnerPartType partType) {
    engine::VirtualCamera* cam = nullptr;
    if (CAM != nullptr) {
        switch (partType) {
            case SpinnerPartType::None:
                cam = CAM->virtualCam_Custom.Get();
                break;
            case SpinnerPartType::Core:
                cam = CAM->virtualCam_Custom_Core.Get();
                break;
            case SpinnerPartType::Body:
                cam = CAM->virtualCam_Custom_Body.Get();
                break;
            case SpinnerPartType::Tip:
                cam = CAM->virtualCam_Custom_Tip.Get();
                break;
        }
    }
    if (!cam) GetLog().Error("Cant find cam of type " + EnumText(partType));
    return cam;
}

void CustomManager::_LowerAllCamPriorities_Custom() {
    for (SpinnerPartType type : kAllTypes)
        if (engine::VirtualCamera* cam = _GetCam(type)) cam->priority = Cam::kLowPriority;
}

void CustomManager::_UpdateAllCamLookAt() {
    MergeDemoScript* merge = mergeManager();
    Spinner* best = merge ? merge->bestSpinner() : nullptr;
    if (!best) return;
    if (engine::VirtualCamera* cam = _GetCam(SpinnerPartType::None)) cam->lookAt = &best->transform();
    _SetupCamLookAt(SpinnerPartType::Core);
    _SetupCamLookAt(SpinnerPartType::Body);
    _SetupCamLookAt(SpinnerPartType::Tip);
}

void CustomManager::_SetupCamLookAt(SpinnerPartType partType) {
    MergeDemoScript* merge = mergeManager();
    Spinner* best = merge ? merge->bestSpinner() : nullptr;
    engine::VirtualCamera* cam = _GetCam(partType);
    if (!cam || !best) return;
    engine::Ref<SStats> part = best->GetPart(partType);
    if (part == nullptr) {
        GetLog().Error("Selected part is null");
        return;
    }
    // The part's folder stands where the part does and outlives it: equipping replaces the part.
    engine::Ref<engine::Transform> folder = best->_GetPartFolderTransform(partType);
    cam->lookAt = folder != nullptr ? folder.Get() : &part->transform();
}

}  // namespace Zolva

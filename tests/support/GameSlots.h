// The game's process-wide slots (the registry and the single-instance statics), emptied so
// every test starts from a clean process state.
#pragma once

#include "combat/SlopeManager.h"
#include "custom/PartUnlockManager.h"
#include "framework/ZolvaBehaviour.h"
#include "input/InputManager.h"
#include "merge/CombatChestSpinner.h"
#include "merge/SO_MergeDatas.h"
#include "services/ZolvaManager.h"

namespace testing_support {

inline void ClearGameSlots() {
    using Zolva::ZolvaBehaviour;
    ZolvaBehaviour::GAME = nullptr;
    ZolvaBehaviour::DATAMANAGER = nullptr;
    ZolvaBehaviour::RESOURCESMANAGER = nullptr;
    ZolvaBehaviour::ZOLVAMANAGER = nullptr;
    ZolvaBehaviour::PLAYER = nullptr;
    ZolvaBehaviour::CAM = nullptr;
    Zolva::GameUtils::ZolvaManager::instance = nullptr;
    Zolva::GameUtils::BaseManager::ZOLVAMANAGER = nullptr;
    Zolva::InputManager::Instance = nullptr;
    Zolva::SlopeManager::Instance = nullptr;
    Zolva::SO_MergeDatas::_instance = nullptr;
    Zolva::CombatChestSpinner::Instance = nullptr;
    Zolva::PartUnlockManager::Instance = nullptr;
}

}  // namespace testing_support

#include "framework/GameManager.h"

#include "combat/Combat.h"

namespace Zolva {

void GameManager::Reflect(engine::Reflector& r) {
    r("cManager", cManager);
    r("state", state);
}

void GameManager::SetSubState(SubState newState) {
    if (newState == state) {
        GetLog().Info("Cant switch to same state");
        return;
    }
    GetLog().Info(std::string("GameManager : SetSubState(") + ToString(newState) +
                  ") previous state was : " + ToString(state));
    switch (state) {
        case SubState::Garage:
            OnGarageEnd();
            break;
        case SubState::Combat:
            OnCombatEnd();
            break;
        case SubState::None:
            break;
    }
    state = newState;
    switch (newState) {
        case SubState::Garage:
            OnGarageStart();
            break;
        case SubState::Combat:
            OnCombatStart();
            break;
        case SubState::None:
            break;
    }
}

void GameManager::OnCombatStart() {
    if (cManager == nullptr) {
        GetLog().Error("GameManager : OnCombatStart has no combat controller (cManager); no fight opens");
        return;
    }
    cManager->OnCombatStart();
}

void GameManager::OnCombatEnd() {
    if (cManager != nullptr) cManager->OnCombatEnd();
}

// The garage switches to merge mode through GarageManager.ToggleMode(GameMode::Merge) once the
// garage exists; until then the scene stays as it is.
void GameManager::OnGarageStart() {}

// The garage's OnExit (best merged spinner equipped on the player, merging off) runs here once
// the garage exists; until then the player fights with the parts it has equipped.
void GameManager::OnGarageEnd() {}

void GameManager::TogglePause(bool _pause) {
    GetEngine().time.timeScale = _pause ? 0.0f : 1.0f;
}

}  // namespace Zolva

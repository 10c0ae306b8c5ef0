/*
 * Runs the scene's sub-state switch: SetSubState calls the exit hook of the old state, stores the
 * new one, then calls its entry hook. The hooks pass the work on to the combat and garage
 * controllers. A missing controller is logged on entry and ignored on exit, and the state changes
 * all the same.
 */
#include "framework/GameManager.h"

#include "combat/Combat.h"
#include "custom/GarageManager.h"

namespace Zolva {

void GameManager::Reflect(engine::Reflector& r) {
    r("cManager", cManager);
    r("gManager", gManager);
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
    // Stored between the two hooks, so exit work still sees the old state and entry work the new
    // one. Garage to Combat runs OnGarageEnd, this line, then OnCombatStart.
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

void GameManager::OnGarageStart() {
    if (gManager == nullptr) {
        GetLog().Error("GameManager : OnGarageStart has no garage (gManager); the home screen has no grid");
        return;
    }
    gManager->ToggleMode(GarageManager::Mode::Merge);
}

// The best merged spinner goes to the player; without a garage the player keeps its parts.
void GameManager::OnGarageEnd() {
    if (gManager != nullptr) gManager->OnExit();
}

// Resuming sets the scale to 1 outright, whatever it was before the pause.
void GameManager::TogglePause(bool _pause) {
    GetEngine().time.timeScale = _pause ? 0.0f : 1.0f;
}

}  // namespace Zolva

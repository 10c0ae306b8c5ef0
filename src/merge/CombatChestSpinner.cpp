#include "merge/CombatChestSpinner.h"

#include "combat/Combat.h"
#include "data/DataManager.h"
#include "engine/scene/Reflector.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "spinner/Spinner.h"

namespace Zolva {

engine::Ref<CombatChestSpinner> CombatChestSpinner::Instance;

void CombatChestSpinner::Reflect(engine::Reflector& r) {
    BaseChest::Reflect(r);
}

void CombatChestSpinner::Awake() {
    ZolvaBehaviour::Awake();
    Instance = this;
    if (DATAMANAGER != nullptr) listSpinners = DATAMANAGER->GetObject<ChestSave>(COMBATCHEST, "").listObjects;
}

void CombatChestSpinner::OnEnable() {
    if (_hasSubscribed) return;
    _hasSubscribed = true;
    Combat* combat = GAME != nullptr && GAME->gManager != nullptr ? GAME->gManager->cManager.Get() : nullptr;
    if (!combat) {
        GetLog().Warning("CombatChestSpinner : no combat controller; the chest is not emptied when a fight starts");
        return;
    }
    combat->onStateCombatChange.AddListener(*this, [this](StateCombat newState, StateCombat) {
        _OnStateCombatChange(newState);
    });
}

// A fight about to start begins with an empty, shut chest (the last fight may have ended before
// its last spinner landed, leaving the lid open).
void CombatChestSpinner::_OnStateCombatChange(StateCombat newState) {
    if (newState != StateCombat::WaitForInput) return;
    _nbIncomingSpinners = 0;
    if (_isOpening) Close();
    if (listSpinners.empty()) return;
    listSpinners.clear();
    _Save();
}

// Every enemy becomes one tier-0 neutral spinner, whatever its own tier.
void CombatChestSpinner::AddIncomingSpinner(Spinner& incoming) {
    if (incoming.isPlayer) return;
    Open();
    listSpinners.push_back({0, MergeFamily::SpinnerNeutral, false});
    _Save();
    ++_nbIncomingSpinners;
    incoming.onFollowBezierCurveEnd.AddListener(*this, [this](Spinner&) { _OnSpinnerArrived(); });
}

// The lid closes a moment after the last one landed, unless another one is on its way by then.
void CombatChestSpinner::_OnSpinnerArrived() {
    const int before = _nbIncomingSpinners;
    if (_nbIncomingSpinners > 0) --_nbIncomingSpinners;
    if (before != 1) return;
    InvokeCallback(kCloseDelay, [this] {
        if (_nbIncomingSpinners == 0) Close();
    });
}

void CombatChestSpinner::ConsumeSpinnerList() {
    listSpinners.clear();
    _Save();
}

void CombatChestSpinner::_Save() {
    if (DATAMANAGER == nullptr) {
        GetLog().Error("CombatChestSpinner : no data manager; the chest's spinners are kept in memory only");
        return;
    }
    DATAMANAGER->SetObject(COMBATCHEST, ChestSave{listSpinners});
}

}  // namespace Zolva

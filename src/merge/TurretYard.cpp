/*
 * Puts the starting turrets into their slots, then forwards the pan gesture to the cursor: Start
 * does both, and _OnPan turns the phases into drag calls.
 */
#include "merge/TurretYard.h"

#include "engine/input/PanGesture.h"
#include "engine/scene/Template.h"
#include "merge/MergeCursor.h"
#include "merge/TurretSlot.h"

namespace Zolva {

void TurretYard::Reflect(engine::Reflector& r) {
    r("cursor", cursor);
    r("placements", placements);
}

void TurretYard::Start() {
    for (const TurretPlacement& placement : placements)
        if (placement.slot != nullptr && placement.turret) placement.slot->SetTurret(placement.turret.Get());
    // Checked after the filling, so a yard without a cursor still gets its turrets but no pan
    // listener.
    if (cursor == nullptr) {
        GetLog().Error("TurretYard : no turret cursor; the turrets cannot be dragged");
        return;
    }
    GetEngine().input.pan.stateUpdated.AddListener(*this, [this](const engine::PanGestureState& s) { _OnPan(s); });
}

void TurretYard::_OnPan(const engine::PanGestureState& state) {
    if (cursor == nullptr) return;
    if (state.phase == engine::PanPhase::Began) cursor->TryStartMergeDragMode();
    if (state.phase == engine::PanPhase::Ended) cursor->ReleaseTurret();
}

}  // namespace Zolva

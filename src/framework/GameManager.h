// Switches the scene between its two activity modes, the merge garage and combat, running
// the exit work of the old mode and the entry work of the new one.
#pragma once

#include "framework/GameEnums.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class Combat;
class GarageManager;

class GameManager : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(GameManager)

    engine::Ref<Combat> cManager;
    engine::Ref<GarageManager> gManager;
    SubState state = SubState::None;

    void SetSubState(SubState newState);
    void OnCombatStart();
    void OnCombatEnd();
    void OnGarageStart();
    void OnGarageEnd();
    void TogglePause(bool _pause);

    void Reflect(engine::Reflector& r) override;
};

}  // namespace Zolva

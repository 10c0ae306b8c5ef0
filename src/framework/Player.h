// On the player's own spinner: exposes it to the rest of the game and moves the cameras'
// aim point ahead while a finger is held during a fight.
#pragma once

#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class SStats;
class Spinner;
class Combat;

class Player : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(Player)

    engine::Ref<SStats> sSTats;
    engine::Ref<Spinner> spinner;
    engine::Ref<engine::Transform> camTarget;
    engine::Ref<engine::Transform> forwardTarget;
    engine::Ref<engine::Transform> centerTarget;
    engine::Ref<Combat> cManager;
    bool aimForward = false;

    void Init();
    void OnCombatStart();

    // The registered player's spinner; before the player's first frame, the spinner on its
    // object. Null without a player.
    static Spinner* FindSpinner();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace Zolva

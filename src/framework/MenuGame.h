// The in-game menu during a fight: its back button abandons the fight (after the
// publisher's interstitial), setting the game state to Home; a fight already decided keeps its
// result.
#pragma once

#include "framework/AMenu.h"

namespace Zolva {

class MenuGame : public AMenu {
public:
    ENGINE_COMPONENT(MenuGame)

    engine::Ref<engine::Button> bBack;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    static void _LeaveFight();
};

}  // namespace Zolva

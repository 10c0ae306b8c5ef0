// The win menu: its next button returns to the garage (after the
// publisher's interstitial), setting the game state to Home.
#pragma once

#include "framework/AMenu.h"

namespace Zolva {

class MenuWin : public AMenu {
public:
    ENGINE_COMPONENT(MenuWin)

    engine::Ref<engine::Button> bNext;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
};

}  // namespace Zolva

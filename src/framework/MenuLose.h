// The lose menu: its retry button returns to the garage (after the
// publisher's interstitial), setting the game state to Home.
#pragma once

#include "framework/AMenu.h"

namespace Zolva {

class MenuLose : public AMenu {
public:
    ENGINE_COMPONENT(MenuLose)

    engine::Ref<engine::Button> bRetry;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
};

}  // namespace Zolva

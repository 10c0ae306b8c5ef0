// The home menu over the garage: the play button that starts a fight, the garage (customisation)
// button with its notification badge, the settings button, and the merge and custom panels that
// the garage modes show and hide.
#pragma once

#include "framework/AMenu.h"

namespace Zolva {

class MenuHome : public AMenu {
public:
    ENGINE_COMPONENT(MenuHome)

    engine::Ref<engine::Button> bPlay;
    engine::Ref<engine::Button> bGarage;      // its main listener belongs to the garage modes
    engine::Ref<engine::Button> bBackToMenu;  // listener in the garage modes
    engine::Ref<engine::Button> bSetting;
    engine::Ref<engine::GameObject> window_Custom;
    engine::Ref<engine::GameObject> window_Merge;
    engine::Ref<engine::GameObject> _bGaragePastille;  // badge on the garage button; may be empty

    void Reflect(engine::Reflector& r) override;

    // Shows or hides the garage badge.
    void EnablePastilleGarage(bool enable);

protected:
    void Start() override;
    // After the frame's updates: the connectivity check, unless a full-screen ad is up.
    void LateUpdate() override;

private:
    void _OnPlay();
    void _OnGarage();
    void _OnSetting();
};

}  // namespace Zolva

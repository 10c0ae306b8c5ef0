// Base of the four full-screen menus: a menu is visible exactly while its object is active.
// Holds the interstitial step the state-changing buttons share.
#pragma once

#include <functional>

#include "framework/ZolvaBehaviour.h"

namespace engine {
class Button;
}

namespace Zolva {

class AMenu : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(AMenu)

    virtual void Display();
    virtual void Hide();

protected:
    // Offers the publisher's interstitial, then runs `then` when it is over (at once when none is
    // due or the ads service is absent).
    void _ShowInterstitialThen(std::function<void()> then);
    // Wires `button` so that a press offers the interstitial and then returns the game Home.
    void _WireReturnHome(const engine::Ref<engine::Button>& button, const char* field);
    // The engine shows no start-up splash screen, so presses are never early.
    static bool _IsSplashFinished() { return true; }
    // Logs that a button field of this menu is not set.
    void _ReportMissing(const char* field) const;
};

}  // namespace Zolva

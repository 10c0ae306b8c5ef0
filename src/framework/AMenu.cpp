/*
 * Switches a menu's object on and off, and sends a return-home press through the interstitial
 * step, which hands the follow-up to the ads manager or runs it at once.
 */
#include "framework/AMenu.h"

#include "engine/ui/Button.h"
#include "framework/Game.h"
#include "services/AdsManager.h"
#include "services/ZolvaManager.h"

namespace Zolva {

void AMenu::Display() {
    gameObject().SetActive(true);
}

void AMenu::Hide() {
    gameObject().SetActive(false);
}

void AMenu::_ShowInterstitialThen(std::function<void()> then) {
    if (ZOLVAMANAGER != nullptr && ZOLVAMANAGER->adsManager != nullptr) {
        ZOLVAMANAGER->adsManager->ShowInterstitial(std::move(then), -1.0f, false);
        // `then` was moved into the call above, so falling through would invoke a moved-from
        // function.
        return;
    }
    then();
}

void AMenu::_WireReturnHome(const engine::Ref<engine::Button>& button, const char* field) {
    if (button == nullptr) {
        _ReportMissing(field);
        return;
    }
    button->onClick.AddListener(*this, [this] {
        _ShowInterstitialThen([] {
            // GAME is looked up when the callback runs, not when the button is wired.
            if (GAME != nullptr) GAME->SetState(Game::States::Home);
        });
    });
}

void AMenu::_ReportMissing(const char* field) const {
    GetLog().Error(std::string(TypeName()) + " : " + name() + " has no " + field +
                   "; that button does nothing");
}

}  // namespace Zolva

#include "framework/MenuGame.h"

#include "combat/Combat.h"
#include "engine/scene/Reflector.h"
#include "engine/ui/Button.h"
#include "framework/Game.h"
#include "framework/GameManager.h"

namespace Zolva {

void MenuGame::Reflect(engine::Reflector& r) {
    r("bBack", bBack);
}

void MenuGame::Start() {
    if (bBack == nullptr) {
        _ReportMissing("bBack");
        return;
    }
    bBack->onClick.AddListener(*this, [this] { _ShowInterstitialThen(_LeaveFight); });
}

// Back while the end-of-fight board shows applies the result first: a won fight still counts.
void MenuGame::_LeaveFight() {
    if (GAME == nullptr) return;
    Combat* combat = GAME->gManager != nullptr ? GAME->gManager->cManager.Get() : nullptr;
    if (combat && combat->IsDecided())
        combat->ReportResult();
    else
        GAME->SetState(Game::States::Home);
}

}  // namespace Zolva

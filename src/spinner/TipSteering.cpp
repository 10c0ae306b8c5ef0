// The steering tip: while the finger is held the player's spinner accelerates towards the
// joystick direction; the release switches the move feedback off.
#include "framework/Game.h"
#include "spinner/PartBehaviours.h"
#include "spinner/Spinner.h"

namespace Zolva {

void TipSteering::OnClickHeld() {
    SBase::OnClickHeld();
    if (GAME == nullptr || GAME->state() != Game::States::Playing) return;
    if (spinner == nullptr || spinner->state != Spinner::State::Normal) return;
    spinner->SteeringUpdate(true);
}

void TipSteering::OnClickReleased() {
    SBase::OnClickReleased();
    if (CanPlay()) spinner->ToggleMoveFeedBack(false);
}

}  // namespace Zolva

// The dash tip: a press starts charging the player's spinner, holding fills the charge over
// chargeTime, and the release throws the spinner along the joystick with the charged power.
#include <algorithm>
#include <sstream>

#include "framework/Game.h"
#include "input/InputManager.h"
#include "spinner/PartBehaviours.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

// Shortest form: 3 reads "3", 2.5 reads "2.5".
std::string FormatValue(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

void TipDash::OnClick() {
    SBase::OnClick();
    if (GAME == nullptr || GAME->state() != Game::States::Playing) return;
    if (spinner == nullptr || spinner->state != Spinner::State::Normal) return;
    spinner->OnChargeStart();
    powerCharge = 0.0f;
}

void TipDash::Update() {
    if (!IsPlayer()) return;
    if (spinner->state == Spinner::State::Charging) {
        // A charge time of 0 or less fills the charge at once.
        float step = chargeTime > 0.0f ? GetTime().deltaTime / chargeTime : 1.0f;
        powerCharge = std::min(1.0f, powerCharge + step);
    }
    spinner->DashUpdate(powerCharge);
}

// Like the press, the release only needs a game in play: a release without a charge dashes
// with startPower. The finger's offset counts up to the joystick's radius, so the charge, not
// the length of the drag in pixels, makes the dash fast.
void TipDash::OnClickReleased() {
    SBase::OnClickReleased();
    if (!CanPlay() || InputManager::Instance == nullptr) return;
    glm::vec3 dir = InputManager::Instance->GetJoystickDeflection() * speedPerPower;
    float power = startPower + (maxPower - startPower) * powerCharge;
    GetLog().Info("power: " + FormatValue(power));
    spinner->OnChargeRelease(dir, power);
    powerCharge = 0.0f;
}

}  // namespace Zolva

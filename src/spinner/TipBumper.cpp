// The bumper tip: a press shows a placement preview, holding moves it one unit ahead in the
// finger's direction, and the release plants a short-lived pillar one unit behind the spinner
// that throws it the other way at once.
#include <glm/geometric.hpp>

#include "combat/PillarBumper.h"
#include "data/SoundManager.h"
#include "engine/scene/Template.h"
#include "framework/Game.h"
#include "spinner/PartBehaviours.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

constexpr float kPlantedPillarSeconds = 2.0f;

}  // namespace

void TipBumper::OnClick() {
    SBase::OnClick();
    if (GAME == nullptr || GAME->state() != Game::States::Playing) return;
    if (spinner == nullptr || spinner->state != Spinner::State::Normal || bumperHologram == nullptr) return;
    // Unit size in the world, whatever the scale of the spinner.
    float worldScale = transform().lossyScale().x;
    if (worldScale == 0.0f) return;
    bumperHologram->SetLocalScale(glm::vec3(1.0f) / worldScale);
}

void TipBumper::OnClickHeld() {
    SBase::OnClickHeld();
    if (bumperHologram == nullptr || spinner == nullptr) return;
    glm::vec3 n = SpinnerPhysic::SafeNormalize(spinner->GetJoystick());
    bumperHologram->SetPosition(transform().position() + n);
}

void TipBumper::OnClickReleased() {
    SBase::OnClickReleased();
    // The preview goes away even when the fight ended under the finger.
    if (bumperHologram != nullptr) bumperHologram->SetLocalScale(glm::vec3(0.0f));
    if (!CanPlay()) return;
    if (!bumperTemplate) {
        GetLog().Error("TipBumper : OnClickReleased has no bumperTemplate on " + name());
        return;
    }
    glm::vec3 n = SpinnerPhysic::SafeNormalize(spinner->GetJoystick());
    engine::GameObject* planted = GetEngine().scene.Instantiate(*bumperTemplate.Get());
    PillarBumper* pillar = planted ? planted->GetComponent<PillarBumper>() : nullptr;
    if (!pillar) {
        GetLog().Error("TipBumper : the bumperTemplate of " + name() + " has no PillarBumper");
        if (planted) Destroy(*planted);
        return;
    }
    planted->transform().SetPosition(transform().position() - n);
    pillar->isTemporary = true;
    pillar->Toggle(true, kPlantedPillarSeconds);
    GameUtils::SoundManager::PlayAt("BumperPlanted", planted->transform());
    pillar->HitSpinner(*spinner, n);
}

}  // namespace Zolva

// The storm strike body: each spinner it hits gets a lightning strike and, 0.2 s later, a kick
// of 3 in the direction it is already flying.
#include "engine/scene/Template.h"
#include "spinner/STop.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

constexpr float kKickDelay = 0.2f;  // seconds of scaled time
constexpr float kKick = 3.0f;

}  // namespace

void Body_StormStrike::OnHitSpinner(Spinner& partOwner, Spinner* enemyHit) {
    STop::OnHitSpinner(partOwner, enemyHit);
    if (!enemyHit) return;
    if (templateLightningStrike) {
        engine::GameObject* strike =
            GetEngine().scene.Instantiate(*templateLightningStrike.Get(), &enemyHit->transform());
        if (strike) strike->transform().SetLocalPosition(glm::vec3(0.0f));
    }
    InvokeCallback(kKickDelay, [hit = engine::Ref<Spinner>(enemyHit)] {
        if (hit == nullptr) return;
        glm::vec3& v = hit->spinnerPhysic.v3CurrentSpeed;
        v += SpinnerPhysic::SafeNormalize(v) * kKick;
    });
}

}  // namespace Zolva

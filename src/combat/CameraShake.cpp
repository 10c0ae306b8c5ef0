/*
 * Drives the noise gain of the combat camera: ApplyShake sets it and restarts the timer, and
 * Update counts game time until the duration has passed, then returns the gain to zero.
 */
#include "combat/CameraShake.h"

#include "combat/Cam.h"

namespace Zolva {

void CameraShake::Reflect(engine::Reflector& r) {
    r("timerShake", timerShake);
    r("timerShakeMax", timerShakeMax);
}

void CameraShake::Awake() {
    ZolvaBehaviour::Awake();
    // Needs Cam's Awake to have run, since that is what registers CAM.
    if (CAM != nullptr) _noise = CAM->virtualCam_Combat;
    if (_noise == nullptr) GetLog().Error("CameraShake : Awake : no CAM.virtualCam_Combat to shake");
}

void CameraShake::ApplyShake(float intensity, float duration) {
    _SetGain(intensity);
    timerShake = 0.0f;
    timerShakeMax = duration;
}

void CameraShake::Update() {
    if (timerShake > timerShakeMax) return;
    timerShake += GetTime().deltaTime;
    if (timerShake > timerShakeMax) {
        timerShake = timerShakeMax;
        _SetGain(0.0f);
    }
}

void CameraShake::_SetGain(float gain) {
    if (_noise != nullptr) _noise->noise.amplitudeGain = gain;
}

}  // namespace Zolva

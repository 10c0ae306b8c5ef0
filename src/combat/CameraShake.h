// Shakes the combat camera: its noise runs at a given amplitude gain for a given time of game
// time, then stops.
#pragma once

#include "engine/camerarig/VirtualCamera.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class CameraShake : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(CameraShake)

    float timerShake = 0.0f;     // seconds of game time into the current shake
    float timerShakeMax = 0.0f;  // seconds the current shake lasts

    void Reflect(engine::Reflector& r) override;

    // Sets the noise gain to `intensity` for `duration` seconds; a new shake restarts the time.
    void ApplyShake(float intensity, float duration);

protected:
    void Awake() override;
    void Update() override;

private:
    void _SetGain(float gain);

    engine::Ref<engine::VirtualCamera> _noise;  // CAM.virtualCam_Combat, whose noise this drives
};

}  // namespace Zolva

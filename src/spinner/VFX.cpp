/*
 * Counts down scaled time each frame and requests its object's destruction just once.
 */
#include "spinner/VFX.h"

namespace Zolva {

void VFX::Start() {
    lifeTime = kLifeTime;
}

void VFX::Update() {
    lifeTime -= GetTime().deltaTime;
    if (lifeTime < 0.0f && !_destroying) {
        _destroying = true;
        Destroy(gameObject());
    }
}

}  // namespace Zolva

// A self-destroying effect: its object is destroyed about five seconds of scaled time after its
// first frame.
#pragma once

#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class VFX : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(VFX)

    static constexpr float kLifeTime = 5.0f;  // seconds of scaled time

    float lifeTime = kLifeTime;  // seconds left

protected:
    void Start() override;
    void Update() override;

private:
    bool _destroying = false;
};

}  // namespace Zolva

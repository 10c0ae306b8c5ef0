// Turns an object towards the scene's camera every frame (or away from it): the gauges and timers
// over spinners and bubbles, which are only seen (a run that draws no frames leaves them as they are).
#pragma once

#include "engine/scene/Reflector.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class FaceCamera : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(FaceCamera)

    bool inverted = false;  // face away from the camera

    void Reflect(engine::Reflector& r) override { r("inverted", inverted); }
    bool UpdateOnlyShows() const override { return true; }

protected:
    void Update() override;
};

}  // namespace Zolva

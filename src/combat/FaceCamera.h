// Turns an object towards the scene's camera every frame (or away from it).
#pragma once

#include "engine/scene/Reflector.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class FaceCamera : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(FaceCamera)

    bool inverted = false;  // face away from the camera

    void Reflect(engine::Reflector& r) override { r("inverted", inverted); }

protected:
    void Update() override;
};

}  // namespace Zolva

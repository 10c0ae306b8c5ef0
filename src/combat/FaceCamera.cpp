#include "combat/FaceCamera.h"

#include "combat/Cam.h"

namespace Zolva {

void FaceCamera::Update() {
    // Without a camera (no CAM yet, or a scene without one) the object keeps its heading.
    if (CAM == nullptr || CAM->zolvaCamera == nullptr) return;
    glm::vec3 d = CAM->zolvaCamera->transform().position() - transform().position();
    if (glm::dot(d, d) < 1e-12f) return;
    transform().SetForward(inverted ? -d : d);
}

}  // namespace Zolva

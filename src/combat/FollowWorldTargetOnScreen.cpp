#include "combat/FollowWorldTargetOnScreen.h"

#include <algorithm>

#include "combat/Cam.h"

namespace Zolva {

void FollowWorldTargetOnScreen::Reflect(engine::Reflector& r) {
    r("_canvasParent", _canvasParent);
    r("target", target);
    r("offsetNormalized", offsetNormalized);
}

void FollowWorldTargetOnScreen::Awake() {
    ZolvaBehaviour::Awake();
    if (CAM != nullptr) _camera = CAM->zolvaCamera;
    if (_camera == nullptr) GetLog().Error("FollowWorldTargetOnScreen : Awake : no CAM.zolvaCamera");
}

void FollowWorldTargetOnScreen::Update() {
    engine::RectTransform* rect = transformRect();
    if (target == nullptr || _camera == nullptr || _canvasParent == nullptr || rect == nullptr) return;
    glm::vec3 s = _camera->WorldToScreenPoint(target->position());
    glm::vec3 canvasScale = _canvasParent->transform().localScale();
    const engine::Platform& platform = GetEngine().platform;
    // The offset is in screen pixels while the point is divided by the canvas scale.
    rect->anchoredPosition = {
        s.x / canvasScale.x + std::clamp(offsetNormalized.x, -1.0f, 1.0f) * platform.screenWidth(),
        s.y / canvasScale.y + std::clamp(offsetNormalized.y, -1.0f, 1.0f) * platform.screenHeight()};
}

}  // namespace Zolva

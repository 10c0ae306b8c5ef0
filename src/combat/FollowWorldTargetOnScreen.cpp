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
}

void FollowWorldTargetOnScreen::Update() {
    engine::RectTransform* rect = transformRect();
    if (target == nullptr || _canvasParent == nullptr || rect == nullptr) return;
    // A canvas built before the cameras finds the scene's camera once it has something to follow.
    if (_camera == nullptr && CAM != nullptr) _camera = CAM->zolvaCamera;
    if (_camera == nullptr) {
        if (!_reportedNoCamera) GetLog().Error("FollowWorldTargetOnScreen : Update : no CAM.zolvaCamera");
        _reportedNoCamera = true;
        return;
    }
    glm::vec3 s = _camera->WorldToScreenPoint(target->position());
    glm::vec3 canvasScale = _canvasParent->transform().localScale();
    const engine::Platform& platform = GetEngine().platform;
    // The offset is in screen pixels while the point is divided by the canvas scale.
    rect->SetAnchoredPosition(
        {s.x / canvasScale.x + std::clamp(offsetNormalized.x, -1.0f, 1.0f) * platform.screenWidth(),
         s.y / canvasScale.y + std::clamp(offsetNormalized.y, -1.0f, 1.0f) * platform.screenHeight()});
}

}  // namespace Zolva

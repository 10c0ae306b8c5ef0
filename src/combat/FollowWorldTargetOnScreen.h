// Keeps a UI element over a world object: each frame its rectangle moves to the target's
// screen point, plus an offset in screen sizes.
#pragma once

#include <glm/glm.hpp>

#include "engine/camerarig/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class FollowWorldTargetOnScreen : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(FollowWorldTargetOnScreen)

    engine::Ref<engine::Transform> target;  // may be empty: the element stays where it is
    glm::vec2 offsetNormalized{0.0f};       // fractions of the screen size, each within [-1, 1]

    void Reflect(engine::Reflector& r) override;

    const engine::Ref<engine::Canvas>& canvasParent() const { return _canvasParent; }
    void SetCanvasParent(engine::Canvas* canvas) { _canvasParent = canvas; }
    engine::RectTransform* transformRect() const { return GetComponent<engine::RectTransform>(); }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Canvas> _canvasParent;
    engine::Ref<engine::Camera> _camera;  // CAM.zolvaCamera
    bool _reportedNoCamera = false;
};

}  // namespace Zolva

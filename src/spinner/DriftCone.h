// The triple drift cone under a spinner: three cones that turn and flicker while drawn, grown in
// or shrunk out by a scale transition of the component's own object.
#pragma once

#include <glm/glm.hpp>

#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class DriftCone : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(DriftCone)

    engine::Ref<engine::Transform> c1;
    engine::Ref<engine::Transform> c2;
    engine::Ref<engine::Transform> c3;
    engine::Ref<engine::GameObject> folder;  // holds the three cones
    bool active = false;                     // cones drawn
    bool inTransition = false;
    bool nextState = false;
    float timer = 0.0f;  // seconds
    float tTime = 0.0f;  // seconds
    glm::vec3 startingScale{1.0f};
    glm::vec3 targetScale{1.0f};
    glm::vec3 c1Scale{1.0f};  // the cones' authored scales, stored at the first frame
    glm::vec3 c2Scale{1.0f};
    glm::vec3 c3Scale{1.0f};

    void Reflect(engine::Reflector& r) override;

    // Grows the cones in (to `_size`) or shrinks them out over `_time` seconds.
    void Toggle(bool _on, float _time, float _size);
    // Shows or hides the cones at once.
    void ToggleDraw(bool _on);

protected:
    void Start() override;
    void Update() override;

private:
    void _StepTransition(float dt);
    void _Animate(float dt);
};

}  // namespace Zolva

/*
 * Scales on two levels: the component's own transform follows a timed transition, while each cone
 * spins and flickers around its authored scale. Toggle records the start, goal and length, and
 * Update steps the transition before animating, so cones hidden at the end of a shrink are not
 * animated in that frame.
 */
#include "spinner/DriftCone.h"

#include "engine/scene/Reflector.h"

namespace Zolva {

namespace {

// Turn of each cone about its own up axis.
constexpr float kConeDegreesPerSecond[] = {1000.0f, -1500.0f, 1500.0f};
constexpr float kFlickerMin = 0.8f;
constexpr float kFlickerMax = 1.2f;

}  // namespace

void DriftCone::Reflect(engine::Reflector& r) {
    r("c1", c1);
    r("c2", c2);
    r("c3", c3);
    r("folder", folder);
}

void DriftCone::Start() {
    engine::Ref<engine::Transform>* cones[] = {&c1, &c2, &c3};
    glm::vec3* scales[] = {&c1Scale, &c2Scale, &c3Scale};
    for (int i = 0; i < 3; ++i) {
        if (*cones[i] == nullptr) continue;
        *scales[i] = (*cones[i])->localScale();
        (*cones[i])->SetLocalScale(glm::vec3(0.0f));
    }
}

void DriftCone::Toggle(bool _on, float _time, float _size) {
    timer = 0.0f;
    tTime = _time;
    // Starting from the current scale lets a call in mid-transition turn round without a jump; the
    // new transition still takes the full _time.
    startingScale = transform().localScale();
    nextState = _on;
    inTransition = true;
    targetScale = _on ? glm::vec3(_size) : glm::vec3(0.0f);
    // Growing cones must be drawn from the start, while shrinking ones stay drawn until
    // _StepTransition reaches the end.
    if (_on) ToggleDraw(true);
}

void DriftCone::ToggleDraw(bool _on) {
    if (folder != nullptr) folder->SetActive(_on);
    active = _on;
}

void DriftCone::Update() {
    float dt = GetTime().deltaTime;
    if (inTransition) _StepTransition(dt);
    if (active) _Animate(dt);
}

void DriftCone::_StepTransition(float dt) {
    timer += dt;
    // A zero length ends at once (and never divides by zero).
    float t = tTime > 0.0f ? timer / tTime : 1.0f;
    if (t >= 1.0f) {
        t = 1.0f;
        inTransition = false;
        if (!nextState) ToggleDraw(false);
    }
    transform().SetLocalScale(glm::mix(startingScale, targetScale, glm::clamp(t, 0.0f, 1.0f)));
}

void DriftCone::_Animate(float dt) {
    engine::Ref<engine::Transform>* cones[] = {&c1, &c2, &c3};
    const glm::vec3 scales[] = {c1Scale, c2Scale, c3Scale};
    engine::Random& random = GetRandom();
    for (int i = 0; i < 3; ++i) {
        if (*cones[i] == nullptr) continue;
        engine::Transform& cone = **cones[i];
        cone.Rotate(glm::vec3(0.0f, 1.0f, 0.0f), kConeDegreesPerSecond[i] * dt, engine::Space::Self);
        // Scaled from the stored copy, since random factors applied to the current scale would
        // pile up; a stored 2 stays between 1.6 and 2.4.
        cone.SetLocalScale(scales[i] * random.Range(kFlickerMin, kFlickerMax));
    }
}

}  // namespace Zolva

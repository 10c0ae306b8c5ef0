#include "spinner/Stamp.h"

namespace Zolva {

namespace {

struct PopStep {
    float scale;
    float seconds;  // at a time scale of 1
};
constexpr float kPopStartScale = 2.0f;
constexpr PopStep kPopSteps[] = {{0.8f, 0.3f}, {1.2f, 0.05f}, {1.0f, 0.05f}};

}  // namespace

engine::Tween& Stamp::PlayPop(engine::TweenManager& tweens, engine::Transform& target, float timeScale) {
    target.SetLocalScale(glm::vec3(kPopStartScale));
    engine::TweenSequence& pop = tweens.CreateSequence();
    for (const PopStep& step : kPopSteps)
        pop.Append(tweens.Scale(target, step.scale, step.seconds * timeScale));
    pop.SetTarget(target);
    return pop;
}

void Stamp::Start() {
    float degrees = static_cast<float>(GetRandom().Range(0, 360));
    transform().SetLocalEulerAngles(transform().localEulerAngles() + glm::vec3(0.0f, 0.0f, degrees));
    tween = &PlayPop(GetEngine().tweens, transform(), GetTime().timeScale);
}

void Stamp::Update() {
    // The pop's steps were shortened by the time scale; the speed factor then plays them on
    // real time. A paused game (time scale 0) keeps the last factor.
    float timeScale = GetTime().timeScale;
    if (tween != nullptr && timeScale > 0.0f) tween->SetSpeed(1.0f / timeScale);
}

}  // namespace Zolva

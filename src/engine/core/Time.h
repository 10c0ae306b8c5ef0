// Frame time as game code reads it: scaled and real deltas, clocks, the time scale, frame count.
#pragma once

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;  // seconds of scaled time per physics step
    static constexpr float kMaxDeltaTime = 0.333f;   // a long stall counts as a third of a second

    float deltaTime = 0.0f;          // this frame, scaled, seconds
    float unscaledDeltaTime = 0.0f;  // this frame, real, seconds
    float fixedDeltaTime = kFixedDeltaTime;
    double time = 0.0;               // scaled seconds since start
    double unscaledTime = 0.0;       // real seconds since start
    float timeScale = 1.0f;
    long frameCount = 0;
};

}  // namespace engine

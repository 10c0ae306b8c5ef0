// Cost of the tween phase of one frame with 1,000 running tweens.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/Engine.h"

namespace {

// 1,000 objects each moving back and forth for ever (out-quad, yoyo), one advance per iteration.
void BM_Tweens1000(benchmark::State& state) {
    engine::EngineConfig config;
    config.headless = true;
    engine::Engine e(config);
    for (int i = 0; i < 1000; ++i) {
        engine::Transform& t = e.scene.CreateObject("mover" + std::to_string(i)).transform();
        float phase = static_cast<float>(i % 10);
        e.tweens.LocalMove(t, {phase, 1.0f, -phase}, 0.5f + 0.05f * phase)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Time time;
    time.deltaTime = time.unscaledDeltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        e.tweens.Advance(time);
        benchmark::ClobberMemory();
    }
    if (e.tweens.Count() != 1000) state.SkipWithError("tweens were lost");
}
BENCHMARK(BM_Tweens1000)->Unit(benchmark::kMicrosecond);

}  // namespace

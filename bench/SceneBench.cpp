// Cost of one headless frame of a scene with 1,000 objects, each with one component that
// turns its transform a little every Update.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/Engine.h"

namespace {

class Turner : public engine::Component {
    ENGINE_COMPONENT(Turner)

    void Update() override {
        engine::Transform& t = transform();
        t.SetLocalRotation(t.localRotation() * _step);
    }

private:
    // A tenth of a degree about y per frame.
    glm::quat _step = glm::angleAxis(glm::radians(0.1f), glm::vec3(0, 1, 0));
};

void BM_SceneTick1000(benchmark::State& state) {
    engine::EngineConfig config;
    config.headless = true;
    engine::Engine e(config);
    for (int i = 0; i < 1000; ++i) e.scene.CreateObject("turner" + std::to_string(i)).AddComponent<Turner>();
    e.Tick(1.0f / 60.0f);  // Start runs once, outside the measured frames
    for (auto _ : state) {
        e.Tick(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    if (e.scene.objectCount() != 1000) state.SkipWithError("objects were lost");
}
BENCHMARK(BM_SceneTick1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// What drawing costs a headless frame: the null renderer's call over a scene of 100 mesh
// renderers, and the CPU particles that run in every frame (window or not).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

// The render call of frame phase 8 in a headless run; target under 2 us.
void BM_NullRenderFrame(benchmark::State& state) {
    engine::Engine e;
    engine::MeshShape box;
    box.kind = "box";
    for (int i = 0; i < 100; ++i)
        e.scene.CreateObject("part" + std::to_string(i)).AddComponent<engine::MeshRenderer>().SetShape(box);
    e.RunFrames(2);
    for (auto _ : state) {
        e.renderer->Render(e);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NullRenderFrame)->Unit(benchmark::kMicrosecond);

// One frame of five spark emitters at their steady state (the fight's worst case).
void BM_SparksFrame(benchmark::State& state) {
    engine::Engine e;
    std::vector<engine::ParticleSystem*> systems;
    for (int i = 0; i < 5; ++i) {
        auto& p = e.scene.CreateObject("sparks" + std::to_string(i)).AddComponent<engine::ParticleSystem>();
        p.ApplyPreset("sparks");
        p.Play();
        systems.push_back(&p);
    }
    for (int i = 0; i < 60; ++i) e.particles.Step(1.0f / 60.0f);
    for (auto _ : state) {
        e.particles.Step(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = systems.front()->particleCount() * 5.0;
}
BENCHMARK(BM_SparksFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

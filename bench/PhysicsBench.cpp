// Cost of the arena's ground ray against the bowl, and of one physics step of a five-spinner fight.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/render/MeshBuilder.h"

namespace {

constexpr int kBowlSegments = 64;
constexpr int kBowlRings = 24;  // with 64 segments: 3,008 triangles

engine::EngineConfig Headless() {
    engine::EngineConfig c;
    c.headless = true;
    return c;
}

// The default arena bowl (radius 10, height 2.5) on the terrain layer.
void MakeBowl(engine::Engine& e) {
    engine::GameObject& bowl = e.scene.CreateObject("bowl");
    bowl.SetLayer(e.layers.NameToLayer("Terrain"));
    auto mesh = std::make_shared<engine::Mesh>(engine::MeshBuilder::Bowl({}, 10, kBowlSegments, kBowlRings));
    bowl.AddComponent<engine::MeshCollider>().SetMesh(mesh);
}

// Points spread over the bowl, on its surface, where spinners ask for the ground.
std::vector<glm::vec3> SurfacePoints(int count) {
    std::vector<glm::vec3> points;
    engine::BowlProfile profile;
    for (int i = 0; i < count; ++i) {
        float d = 9.5f * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        float a = 2.39996f * static_cast<float>(i);
        points.push_back({d * std::cos(a), profile.HeightAt(d), d * std::sin(a)});
    }
    return points;
}

// One ground ray as the arena casts it: 3 up, 5 long, straight down, terrain only. Argument 0
// takes Bullet's own way (broadphase, then the tree), 1 the engine's shortcuts. The points are
// more than the world remembers rays for, so every ray is cast.
void BM_GroundRaycast(benchmark::State& state) {
    engine::Engine e(Headless());
    e.log.SetStderrEnabled(false);
    MakeBowl(e);
    e.physics.SetRayShortcuts(state.range(0) == 1);
    const int terrain = engine::LayerMask::GetMask(e.layers, {"Terrain"});
    constexpr size_t kPoints = 8192;
    const std::vector<glm::vec3> points = SurfacePoints(kPoints);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        const glm::vec3& p = points[i++ & (kPoints - 1)];
        bool found = e.physics.Raycast(p + glm::vec3(0, 3, 0), {0, -1, 0}, 5, hit, terrain);
        hits += found;
        benchmark::DoNotOptimize(hit.point);
    }
    if (hits != static_cast<int>(state.iterations())) state.SkipWithError("a ground ray missed the bowl");
}
BENCHMARK(BM_GroundRaycast)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// One physics step: five spinner spheres with rigid bodies circling on the bowl, two of them
// touching. Argument 1 turns off contacts between the spinners' layer and the terrain, which
// the game does not use (it finds the ground by rays).
void BM_PhysicsStep5(benchmark::State& state) {
    engine::Engine e(Headless());
    e.log.SetStderrEnabled(false);
    MakeBowl(e);
    if (state.range(0) == 1) e.physics.IgnoreLayerCollision(e.layers.NameToLayer("Terrain"), 0);
    engine::BowlProfile profile;
    std::vector<engine::Transform*> spinners;
    for (int k = 0; k < 5; ++k) {
        engine::GameObject& s = e.scene.CreateObject("spinner");
        s.AddComponent<engine::Rigidbody>();
        s.AddComponent<engine::SphereCollider>().radius = 0.5f;
        spinners.push_back(&s.transform());
    }
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.02f;
        for (size_t k = 0; k < spinners.size(); ++k) {
            float d = 2.0f + 1.5f * static_cast<float>(k % 3);
            float a = angle * (1.0f + 0.1f * static_cast<float>(k)) + 1.3f * static_cast<float>(k);
            spinners[k]->SetPosition({d * std::cos(a), profile.HeightAt(d) + 0.45f, d * std::sin(a)});
        }
        // The second spinner rides against the first.
        spinners[1]->SetPosition(spinners[0]->position() + glm::vec3(0.8f, 0.0f, 0.0f));
        e.physics.Step();
    }
}
BENCHMARK(BM_PhysicsStep5)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

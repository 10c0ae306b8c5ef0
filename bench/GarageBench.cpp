// The garage's costs on the real scene with a full 5 x 5 grid: one frame of dragging (the ray
// onto the grid plane, the hover and the follow, and the leaning of the merge candidates), a
// save of the grid into the SQLite store with the end-of-frame commit that makes it last, and a load that rebuilds every cell.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/SceneLoader.h"
#include "combat/Cam.h"
#include "engine/camerarig/Camera.h"
#include "engine/app/Engine.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "framework/GameTypes.h"
#include "merge/MergeDemoScript.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridCursor.h"
#include "merge/MergeGridSlot.h"

namespace {

namespace fs = std::filesystem;

// The game's scene at home with every cell of the grid holding a spinner (two tiers, so that
// half of them can merge with the one held), saving into a store in a fresh folder.
class Garage {
public:
    Garage() : folder(fs::temp_directory_path() / "spinforge_garage_bench") {
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine.log.SetStderrEnabled(false);
        engine.resources.SetContentRoot(fs::path(SPINFORGE_SOURCE_DIR) / "content");
        Zolva::RegisterGameTypes(engine);
        engine.SetPreferenceStore(std::make_unique<engine::SqlitePreferenceStore>(
            (folder / engine::SqlitePreferenceStore::FILE_NAME).string(), engine.log));
        // A returning player: the consent screen was answered, so it does not cover the grid.
        engine.prefs().SetInt("GDPR_ANALYTICS1", 1);
        engine.prefs().SetInt("GDPR_ADS1", 1);
        if (!app::LoadScene(engine)) return;
        engine.RunFrames(2);
        merge = Zolva::MergeDemoScript::Of(Zolva::ZolvaBehaviour::GAME);
        if (!merge || !merge->mergeGrid()) return;
        Zolva::MergeGrid& grid = *merge->mergeGrid();
        for (int y = 0; y < grid.gridSize().y; ++y)
            for (int x = 0; x < grid.gridSize().x; ++x)
                if (grid.IsSlotEmpty(x, y)) grid.Add(Zolva::MergeFamily::SpinnerNeutral, (x + y) % 2, x, y);
        engine.RunFrames(2);
    }
    ~Garage() {
        engine.Shutdown();
        fs::remove_all(folder);
    }
    bool ok() const { return merge && merge->mergeGrid() && !merge->mergeGrid()->HasFreeSpace(); }

    fs::path folder;
    engine::Engine engine;
    Zolva::MergeDemoScript* merge = nullptr;
};

// The timed frame under a name of its own, so that a profiler can count it alone
// (valgrind --tool=callgrind --toggle-collect='*DragFrame*').
[[gnu::noinline]] void DragFrame(engine::Engine& engine) {
    engine.RunFrames(1);
}

void BM_GarageDragFrame(benchmark::State& state) {
    Garage g;
    if (!g.ok()) return state.SkipWithError("the garage could not be filled");
    Zolva::MergeGridCursor& cursor = *g.merge->mergeGridCursor();
    Zolva::MergeGrid& grid = *g.merge->mergeGrid();
    engine::Camera& camera = *Zolva::ZolvaBehaviour::CAM->zolvaCamera;
    auto screen = [&](int x, int y) {
        return glm::vec2(camera.WorldToScreenPoint(grid.GetSlot(x, y, true)->transform().position()));
    };
    // Held over the middle, the finger already out of the dead zone: a drag in progress.
    g.engine.input.scripted.Press(screen(2, 2));
    g.engine.RunFrames(2);
    g.engine.input.scripted.Move(screen(3, 3));
    g.engine.RunFrames(2);
    if (!cursor.isHoldingObject()) return state.SkipWithError("the drag did not start");
    for (auto _ : state) DragFrame(g.engine);
}
BENCHMARK(BM_GarageDragFrame)->Unit(benchmark::kMicrosecond);

void BM_GridSave(benchmark::State& state) {
    Garage g;
    if (!g.ok()) return state.SkipWithError("the garage could not be filled");
    Zolva::MergeGrid& grid = *g.merge->mergeGrid();
    for (auto _ : state) {
        grid.Save();
        g.engine.prefs().EndFrame();
    }
}
BENCHMARK(BM_GridSave)->Unit(benchmark::kMicrosecond);

void BM_GridLoad(benchmark::State& state) {
    Garage g;
    if (!g.ok()) return state.SkipWithError("the garage could not be filled");
    Zolva::MergeGrid& grid = *g.merge->mergeGrid();
    for (auto _ : state) {
        grid.Load(grid.SaveKey());
        // The objects replaced by the load are destroyed at the end of a frame, outside the figure.
        state.PauseTiming();
        g.engine.RunFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

// The garage chest throwing 10 objects onto the empty 5 x 5 grid, frames from the delivery until
// the last one has landed: the objects made, their delayed take-offs, the jump arcs and bounces,
// the trails and landing puffs, and the rest of the garage's frame (grid, cursor, merge
// controller, grinder). The garage is the game's own template, without the arena and menus.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/DataManager.h"
#include "engine/app/Engine.h"
#include "engine/scene/Template.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "framework/GameTypes.h"
#include "merge/MergeChestSpinner.h"
#include "merge/MergeDemoScript.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridSlot.h"

namespace {

namespace fs = std::filesystem;

class GarageScene {
public:
    GarageScene() {
        engine.log.SetStderrEnabled(false);
        engine.resources.SetContentRoot(fs::path(SPINFORGE_SOURCE_DIR) / "content");
        Zolva::RegisterGameTypes(engine);
        engine.scene.CreateObject("DataManager").AddComponent<Zolva::DataManager>();
        engine::GameObject& game = engine.scene.CreateObject("Game");
        auto& manager = game.AddComponent<Zolva::GameManager>();
        game.AddComponent<Zolva::Game>().gManager = &manager;
        engine::Template* garage = engine.resources.Load<engine::Template>("Garage/Garage");
        engine::GameObject* root = garage ? engine.scene.Instantiate(*garage) : nullptr;
        if (!root) return;
        manager.gManager = root->GetComponent<Zolva::GarageManager>();
        merge = Zolva::MergeDemoScript::Of(Zolva::ZolvaBehaviour::GAME);
        chest = root->GetComponentInChildren<Zolva::MergeChestSpinner>();
        if (!merge || !chest) return;
        chest->_mergeManager = merge;
        chest->_chanceToBubbleSpinner = 0.0f;  // ten objects, no bonus
        engine.RunFrames(30);
    }
    ~GarageScene() { engine.Shutdown(); }
    bool ok() const { return merge && merge->mergeGrid() && chest; }

    void EmptyGrid() {
        for (const auto& row : merge->mergeGrid()->list2DSlots().listArrays)
            for (const auto& slot : row.listCells) slot->UnsetGridObject(true);
        engine.RunFrames(1);
    }

    engine::Engine engine;
    Zolva::MergeDemoScript* merge = nullptr;
    Zolva::MergeChestSpinner* chest = nullptr;
};

void BM_ChestDelivery(benchmark::State& state) {
    GarageScene g;
    if (!g.ok()) return state.SkipWithError("the garage could not be built");
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.EmptyGrid();
        for (int i = 0; i < 10; ++i) g.chest->AddObjectDataInChest(Zolva::MergeFamily::SpinnerNeutral, i % 3, false);
        state.ResumeTiming();
        g.chest->_SpawnSpinnersOnGrid();
        do {
            g.engine.RunFrames(1);
            ++frames;
        } while (g.chest->IsBusy());
    }
    // Seconds per frame, the figure of the budget; and the frames of one delivery.
    state.counters["frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChestDelivery)->Unit(benchmark::kMillisecond);

}  // namespace

// A small garage built in code: merge data with a few families whose tier visuals are empty
// objects, a data manager on the in-memory store, and a grid of chosen size at the origin
// with unit cells on the ground plane.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/scene/Template.h"
#include "framework/GameTypes.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridObject.h"
#include "merge/MergeGridSlot.h"
#include "merge/SO_MergeDatas.h"
#include "support/GameSlots.h"
#include "support/SceneFixture.h"

namespace testing_support {

class GridWorld : public SceneFixture {
protected:
    GridWorld() {
        ClearGameSlots();
        Zolva::RegisterGameTypes(engine);
        Make("DataManager").AddComponent<Zolva::DataManager>();
        _base = std::make_unique<engine::CodeTemplate>("GridObject", [](engine::GameObject& root) {
            auto& visual = root.scene().CreateObject("Visual", &root.transform());
            root.AddComponent<Zolva::MergeGridObjectMergeable>()._visualTransform = &visual.transform();
        });
        data.templateBaseGridObject = engine::AssetRef<engine::Template>(_base.get());
        Family(Zolva::MergeFamily::SpinnerNeutral, 4);
        Zolva::SO_MergeFamily& frag = Family(Zolva::MergeFamily::FragNeutral, 2);
        frag.hasNextFamily = true;
        frag.nextFamily = Zolva::MergeFamily::SpinnerNeutral;
        // A next family without a tier-0 template: its last tier merges into nothing.
        Zolva::SO_MergeFamily& broken = Family(Zolva::MergeFamily::FragBow, 2);
        broken.hasNextFamily = true;
        broken.nextFamily = Zolva::MergeFamily::SpinnerBow;
        Zolva::SO_MergeDatas::Use(engine, data);
    }
    ~GridWorld() override { ClearGameSlots(); }

    Zolva::SO_MergeFamily& Family(Zolva::MergeFamily family, int tiers) {
        auto record = std::make_unique<Zolva::SO_MergeFamily>();
        record->mergeFamilyType = family;
        for (int t = 0; t < tiers; ++t) {
            _templates.push_back(std::make_unique<engine::CodeTemplate>(
                std::string(Zolva::ToString(family)) + "_T" + std::to_string(t), [](engine::GameObject&) {}));
            record->listTemplateTier.emplace_back(_templates.back().get());
        }
        data.listMergeFamillies.emplace_back(record.get());
        _records.push_back(std::move(record));
        return *_records.back();
    }

    // A grid of `columns` x `rows` cells that saves on every change report, as the merge
    // controller has it; `configure` runs before its creation hook.
    Zolva::MergeGrid& MakeGrid(int columns, int rows, const std::function<void(Zolva::MergeGrid&)>& configure = {}) {
        engine::GameObject& holder = Make("Grid");
        holder.SetActive(false);
        auto& grid = holder.AddComponent<Zolva::MergeGrid>();
        grid._gridSize = {columns, rows};
        if (configure) configure(grid);
        holder.SetActive(true);
        grid.onIsDirty.AddListener([](Zolva::MergeGrid& g) { g.Save(); });
        return grid;
    }

    Zolva::DataManager& store() const { return *Zolva::ZolvaBehaviour::DATAMANAGER; }
    std::string Stored(const std::string& key = "MergeGrid0") const { return store().GetString(key, "<none>"); }
    // Family and tier of cell (x, y), "-" when empty.
    static std::string Cell(const Zolva::MergeGrid& grid, int x, int y) {
        Zolva::MergeGridObject* o = grid.GetSlot(x, y, true)->gridObject();
        return o ? std::string(Zolva::ToString(o->family())) + ":" + std::to_string(o->tier()) : "-";
    }
    Zolva::MergeGridObjectMergeable& At(const Zolva::MergeGrid& grid, int x, int y) {
        return *dynamic_cast<Zolva::MergeGridObjectMergeable*>(grid.GetSlot(x, y, true)->gridObject());
    }

    Zolva::SO_MergeDatas data;

private:
    std::unique_ptr<engine::CodeTemplate> _base;
    std::vector<std::unique_ptr<engine::CodeTemplate>> _templates;
    std::vector<std::unique_ptr<Zolva::SO_MergeFamily>> _records;
};

}  // namespace testing_support

// Stored records are the player's file: hand-edited, written by another version, or damaged.
#include "custom/BaseInventoryList.h"
#include "custom/PlayerInventory.h"
#include "data/DataManager.h"
#include "framework/Game.h"
#include "fuzz/targets/FuzzEngine.h"
#include "fuzz/targets/FuzzTargets.h"
#include "merge/MergeGrid.h"

namespace fuzz {

namespace {

Zolva::MergeGrid* Grid(engine::Engine& engine) {
    // The first grid in root order wins; a scene without one gives null, which the caller tests.
    for (engine::Transform* root : engine.scene.roots())
        if (auto* grid = root->gameObject().GetComponentInChildren<Zolva::MergeGrid>(true)) return grid;
    return nullptr;
}

void ReadInventory(Zolva::DataManager& data, const char* key, const std::string& text) {
    // The write comes first so that the inventory, built on the same key, finds this text rather
    // than what an earlier input left.
    data.SetString(key, text);
    Zolva::BaseInventoryList<Zolva::SStats::Power> inventory(Zolva::ZolvaBehaviour::GAME.Get(), key);
    (void)inventory.HasASave();
}

}  // namespace

int StoreRecords(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The same engine serves each input, so the store and the grid keep what earlier inputs left,
    // and a failure may need those inputs to show again.
    engine::Engine& engine = SceneEngine();
    Zolva::DataManager* store = Zolva::ZolvaBehaviour::DATAMANAGER.Get();
    if (!store) return 0;
    const std::string text = Text(data + 1, size - 1);
    // Byte 0 wraps round the five cases: 7 % 5 = 2 picks the tips, 9 % 5 = 4 the bare array.
    switch (data[0] % 5) {
        case 0:
            if (Zolva::MergeGrid* grid = Grid(engine)) {
                store->SetString(grid->SaveKey(), text);
                // Loads through the key just written; with no grid nothing is stored, yet the
                // frame below still runs.
                grid->Load(grid->SaveKey());
            }
            break;
        case 1:
            ReadInventory(*store, Zolva::PlayerInventory::INVENTORY_CORE, text);
            break;
        case 2:
            ReadInventory(*store, Zolva::PlayerInventory::INVENTORY_TIP, text);
            break;
        case 3:
            store->SetString(Zolva::DataManager::SPINNERINVENTORY, text);
            (void)store->GetSpinnerInventoryData();
            break;
        default:
            store->SetString("FUZZARRAY", text);
            (void)store->GetArray<int>("FUZZARRAY", "");
            break;
    }
    // Objects the grid replaced are destroyed at the end of a frame.
    engine.RunFrames(1);
    return 0;
}

}  // namespace fuzz

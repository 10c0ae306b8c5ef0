#include "app/GarageView.h"

#include <vector>

#include "combat/Cam.h"
#include "engine/app/Engine.h"
#include "engine/camerarig/Camera.h"
#include "framework/Game.h"
#include "framework/Player.h"
#include "merge/BaseBubble.h"
#include "merge/MergeChestSpinner.h"
#include "merge/MergeDemoScript.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridObject.h"
#include "merge/MergeGridSlot.h"
#include "spinner/Spinner.h"

namespace app {

using Json = nlohmann::ordered_json;
using Zolva::MergeGridObject;
using Zolva::MergeGridObjectMergeable;
using Zolva::ResultCanMergeWith;
using Zolva::ZolvaBehaviour;

namespace {

std::vector<MergeGridObjectMergeable*> Mergeables(const Zolva::MergeGrid& grid) {
    std::vector<MergeGridObjectMergeable*> out;
    for (const auto& row : grid.list2DSlots().listArrays)
        for (const auto& slot : row.listCells)
            if (auto* m = slot != nullptr ? dynamic_cast<MergeGridObjectMergeable*>(slot->gridObject()) : nullptr)
                out.push_back(m);
    return out;
}

Json ObjectJson(const MergeGridObject& o) {
    const Zolva::MergeGridSlot* slot = o.gridSlot();
    return Json{{"family", Zolva::ToString(o.family())},
                {"tier", o.tier()},
                {"cell", slot ? Json{slot->cellPos().x, slot->cellPos().y} : Json(nullptr)}};
}

// "Family:tier", "bubble:Family:tier" for a bubble.
std::string CellText(const MergeGridObject& o) {
    const char* kind = dynamic_cast<const Zolva::BaseBubble*>(&o) ? "bubble:" : "";
    return kind + std::string(Zolva::ToString(o.family())) + ":" + std::to_string(o.tier());
}

// The garage chest's waiting objects, next delivered last, and how many it has delivered.
Json ChestJson() {
    Zolva::Game* game = ZolvaBehaviour::GAME.Get();
    Zolva::MergeChestSpinner* chest = game ? game->mergeChest.Get() : nullptr;
    if (!chest) return nullptr;
    Json waiting = Json::array();
    for (const Zolva::ObjectStoredInChest& entry : chest->listObjects())
        waiting.push_back(std::string(entry.isBubble ? "bubble:" : "") + Zolva::ToString(entry.family) + ":" +
                          std::to_string(entry.tier));
    return Json{{"waiting", std::move(waiting)}, {"delivered", chest->deliveredCount()}};
}

}  // namespace

std::optional<GarageDrag> NextGarageMerge(engine::Engine&) {
    Zolva::MergeDemoScript* merge = Zolva::MergeDemoScript::Of(ZolvaBehaviour::GAME);
    Zolva::Cam* cam = ZolvaBehaviour::CAM.Get();
    if (!merge || !merge->mergeGrid() || !cam || cam->zolvaCamera == nullptr) return std::nullopt;
    std::vector<MergeGridObjectMergeable*> objects = Mergeables(*merge->mergeGrid());
    auto* best = dynamic_cast<MergeGridObjectMergeable*>(merge->bestObject());
    // The best spinner's partners first: its line grows before anything else is touched.
    auto pick = [&](auto accept) -> std::optional<std::pair<MergeGridObjectMergeable*, MergeGridObjectMergeable*>> {
        for (MergeGridObjectMergeable* target : objects)
            for (MergeGridObjectMergeable* dragged : objects)
                if (dragged != target && accept(*dragged, *target) &&
                    dragged->CanMergeWith(*target) == ResultCanMergeWith::Yes)
                    return std::make_pair(dragged, target);
        return std::nullopt;
    };
    auto pair = pick([best](auto&, auto& target) { return &target == best; });
    if (!pair) pair = pick([](auto&, auto&) { return true; });
    if (!pair) return std::nullopt;
    const engine::Camera& camera = *cam->zolvaCamera;
    auto screen = [&camera](const MergeGridObject& o) {
        return glm::vec2(camera.WorldToScreenPoint(o.gridSlot()->transform().position()));
    };
    return GarageDrag{screen(*pair->first), screen(*pair->second)};
}

Json GarageJson() {
    Json garage;
    Zolva::MergeDemoScript* merge = Zolva::MergeDemoScript::Of(ZolvaBehaviour::GAME);
    Json rows = Json::array();
    if (merge && merge->mergeGrid()) {
        for (const auto& row : merge->mergeGrid()->list2DSlots().listArrays) {
            Json cells = Json::array();
            for (const auto& slot : row.listCells) {
                MergeGridObject* o = slot != nullptr ? slot->gridObject() : nullptr;
                cells.push_back(o ? Json(CellText(*o)) : Json(nullptr));
            }
            rows.push_back(std::move(cells));
        }
    }
    garage["grid"] = std::move(rows);
    garage["chest"] = ChestJson();
    MergeGridObject* best = merge ? merge->bestObject() : nullptr;
    garage["bestSpinner"] = best ? ObjectJson(*best) : Json(nullptr);
    Zolva::Player* player = ZolvaBehaviour::PLAYER.Get();
    Zolva::Spinner* spinner = player && player->spinner != nullptr ? player->spinner.Get() : nullptr;
    garage["playerSpinner"] =
        spinner ? Json{{"tier", spinner->tier},
                       {"body", spinner->partBody != nullptr ? spinner->partBody->gameObject().name() : ""}}
                : Json(nullptr);
    return garage;
}

}  // namespace app

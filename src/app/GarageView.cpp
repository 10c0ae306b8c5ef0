/*
 * Reads the merge grid, the chest, the grinder and the camera to find the next drag or tap a
 * player could make, and describes the garage as JSON. The Next functions search the grid afresh
 * on each call and return nothing when an object they need is missing or no move fits; the touch
 * itself is left to the caller. NextGarageGrind builds on NextGarageMerge, so an object is offered
 * to the grinder only once no merge is left. Screen points come from the camera as it stands
 * during the call, so they should be used before it moves.
 */
#include "app/GarageView.h"

#include <algorithm>
#include <vector>

#include "combat/Cam.h"
#include "combat/Grindeable.h"
#include "combat/RockGrinder.h"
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
#include "services/AdsManager.h"
#include "services/ZolvaManager.h"
#include "spinner/Spinner.h"

namespace app {

using Json = nlohmann::ordered_json;
using Zolva::MergeGridObject;
using Zolva::MergeGridObjectMergeable;
using Zolva::ResultCanMergeWith;
using Zolva::ZolvaBehaviour;

namespace {

// Lists objects row by row, an order that later decides which of several possible merges is
// picked. Empty slots and objects of other types fail the cast and are left out. The pointers are
// borrowed from the grid, so the list should not be kept beyond the current call.
std::vector<MergeGridObjectMergeable*> Mergeables(const Zolva::MergeGrid& grid) {
    std::vector<MergeGridObjectMergeable*> out;
    for (const auto& row : grid.list2DSlots().listArrays)
        for (const auto& slot : row.listCells)
            if (auto* m = slot != nullptr ? dynamic_cast<MergeGridObjectMergeable*>(slot->gridObject()) : nullptr)
                out.push_back(m);
    return out;
}

// An object that sits in no slot gets a null cell.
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
    // A missing chest gives null, which readers can tell from an empty chest, whose "waiting" is
    // an empty array.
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
    // Null when there is no best object or it is not mergeable; the first pass below then matches
    // no target and the second one decides.
    auto* best = dynamic_cast<MergeGridObjectMergeable*>(merge->bestObject());
    // The best spinner's partners first: its line grows before anything else is touched.
    auto pick = [&](auto accept) -> std::optional<std::pair<MergeGridObjectMergeable*, MergeGridObjectMergeable*>> {
        // Tries ordered pairs, so both A onto B and B onto A are tested: 5 objects give up to 20
        // checks. The first accepted pair wins, and the cheap tests run before CanMergeWith.
        // Without the identity test an object could be paired with itself.
        for (MergeGridObjectMergeable* target : objects)
            for (MergeGridObjectMergeable* dragged : objects)
                if (dragged != target && accept(*dragged, *target) &&
                    dragged->CanMergeWith(*target) == ResultCanMergeWith::Yes)
                    return std::make_pair(dragged, target);
        return std::nullopt;
    };
    // The best object is fixed as the target, so its partner is the one dragged and the best one
    // stays in its cell.
    auto pair = pick([best](auto&, auto& target) { return &target == best; });
    if (!pair) pair = pick([](auto&, auto&) { return true; });
    if (!pair) return std::nullopt;
    const engine::Camera& camera = *cam->zolvaCamera;
    // Projects the slot's position, not the object's own, and needs an object that sits in a slot.
    // This holds here because the candidates were gathered from the grid's slots.
    auto screen = [&camera](const MergeGridObject& o) {
        return glm::vec2(camera.WorldToScreenPoint(o.gridSlot()->transform().position()));
    };
    return GarageDrag{screen(*pair->first), screen(*pair->second)};
}

namespace {

// Looked up by name on each call; null when the scene has no such object or it lacks the
// component, which callers must allow for.
Zolva::RockGrinder* Grinder(engine::Engine& engine) {
    engine::GameObject* object = engine.scene.Find("RockGrinder");
    return object ? object->GetComponent<Zolva::RockGrinder>() : nullptr;
}

glm::vec2 ScreenOfCell(const engine::Camera& camera, const MergeGridObject& o) {
    return glm::vec2(camera.WorldToScreenPoint(o.gridSlot()->transform().position()));
}

}  // namespace

std::optional<GarageDrag> NextGarageGrind(engine::Engine& engine) {
    Zolva::MergeDemoScript* merge = Zolva::MergeDemoScript::Of(ZolvaBehaviour::GAME);
    Zolva::Cam* cam = ZolvaBehaviour::CAM.Get();
    Zolva::RockGrinder* grinder = Grinder(engine);
    if (!merge || !merge->mergeGrid() || !cam || cam->zolvaCamera == nullptr || !grinder ||
        grinder->_detectionOrigin == nullptr)
        return std::nullopt;
    Zolva::MergeGrid& grid = *merge->mergeGrid();
    // Free space is asked first, which skips the costlier pair search while the grid still has
    // room.
    if (grid.HasFreeSpace() || NextGarageMerge(engine)) return std::nullopt;
    const MergeGridObject* best = merge->bestObject();
    const MergeGridObject* least = nullptr;
    for (const auto& row : grid.list2DSlots().listArrays)
        for (const auto& slot : row.listCells) {
            // The best object and bubbles are never offered, nor is anything without a Grindeable
            // on itself or its children.
            const MergeGridObject* o = slot != nullptr ? slot->gridObject() : nullptr;
            if (!o || o == best || dynamic_cast<const Zolva::BaseBubble*>(o) ||
                !o->GetComponentInChildren<Zolva::Grindeable>())
                continue;
            // The strict comparison keeps the first of equal tiers in grid order: for tiers 3, 1,
            // 1 the second object is chosen.
            if (!least || o->tier() < least->tier()) least = o;
        }
    // A full grid can still have no candidate, for instance when it holds only bubbles and the
    // best object.
    if (!least) return std::nullopt;
    // The finger under the mouth: the held object, a metre above the plane, is at the mouth.
    glm::vec3 mouth = grinder->_detectionOrigin->position();
    // Only the height changes, so the target is the point of the grid's plane straight below the
    // mouth: a mouth at (2, 3, 5) over a grid at height 0.5 gives (2, 0.5, 5). Under a tilted
    // camera the mouth itself would project to a different screen point.
    mouth.y = grid.gridParent().position().y;
    const engine::Camera& camera = *cam->zolvaCamera;
    return GarageDrag{ScreenOfCell(camera, *least), glm::vec2(camera.WorldToScreenPoint(mouth))};
}

std::optional<BubbleTap> NextBubbleTap(const std::vector<engine::Ref<Zolva::BaseBubble>>& skip) {
    Zolva::MergeDemoScript* merge = Zolva::MergeDemoScript::Of(ZolvaBehaviour::GAME);
    Zolva::Cam* cam = ZolvaBehaviour::CAM.Get();
    if (!merge || !merge->mergeGrid() || !cam || cam->zolvaCamera == nullptr) return std::nullopt;
    for (const auto& row : merge->mergeGrid()->list2DSlots().listArrays)
        for (const auto& slot : row.listCells) {
            // The first bubble in grid order that is neither expired nor in the skip list is
            // returned along with its screen point, so the caller can add it to that list and get
            // a different one next time.
            auto* bubble = slot != nullptr ? dynamic_cast<Zolva::BaseBubble*>(slot->gridObject()) : nullptr;
            if (!bubble || bubble->expired() ||
                std::find(skip.begin(), skip.end(), engine::Ref<Zolva::BaseBubble>(bubble)) != skip.end())
                continue;
            return BubbleTap{ScreenOfCell(*cam->zolvaCamera, *bubble), bubble};
        }
    return std::nullopt;
}

// Any one of the three is enough: a busy chest, a running grinder or a rewarded ad on screen. A
// missing game, grinder or ads manager counts as not busy.
bool GarageBusy(engine::Engine& engine) {
    Zolva::Game* game = ZolvaBehaviour::GAME.Get();
    if (game && game->mergeChest != nullptr && game->mergeChest->IsBusy()) return true;
    if (Zolva::RockGrinder* grinder = Grinder(engine); grinder && grinder->isGrinding()) return true;
    Zolva::GameUtils::ZolvaManager* hub = ZolvaBehaviour::ZOLVAMANAGER.Get();
    return hub && hub->adsManager != nullptr && hub->adsManager->rewardedVisible();
}

bool RewardedVideoReady() {
    Zolva::GameUtils::ZolvaManager* hub = ZolvaBehaviour::ZOLVAMANAGER.Get();
    return hub && hub->adsManager != nullptr && hub->adsManager->IsRewardBasedVideo();
}

Json GarageJson() {
    Json garage;
    Zolva::MergeDemoScript* merge = Zolva::MergeDemoScript::Of(ZolvaBehaviour::GAME);
    Json rows = Json::array();
    // Without a merge grid "grid" stays an empty array; otherwise it has one array per row, with
    // null for an empty cell so that positions are kept.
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
    // No spinner makes the whole entry null, while a spinner without a body part keeps its tier
    // and gets a blank body name.
    garage["playerSpinner"] =
        spinner ? Json{{"tier", spinner->tier},
                       {"body", spinner->partBody != nullptr ? spinner->partBody->gameObject().name() : ""}}
                : Json(nullptr);
    return garage;
}

}  // namespace app

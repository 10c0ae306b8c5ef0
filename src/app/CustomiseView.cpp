/*
 * Works out which UI taps would fit better parts on the player's spinner, and reports the same
 * state as JSON. PlanCustomisation compares StrongestOwned with WornPower for the core and the
 * tip, and PlanPart adds the taps for a part that differs. Nothing here taps or equips: the caller
 * plays the list in order and waits the frames given with each tap. Paths are built from object
 * names when the plan is made, so a plan goes stale if the UI hierarchy changes before it is
 * played.
 */
#include "app/CustomiseView.h"

#include "custom/PlayerInventory.h"
#include "custom/UIBrowser.h"
#include "custom/UICustomSpinner.h"
#include "custom/UISlotSpinnerPart.h"
#include "data/DataManager.h"
#include "engine/ui/Button.h"
#include "framework/Game.h"
#include "framework/MenuHome.h"
#include "framework/Player.h"
#include "spinner/Spinner.h"
#include "util/ZolvaEnumExtensions.h"

namespace app {

using Json = nlohmann::ordered_json;
using Zolva::SpinnerPartType;
using Zolva::ZolvaBehaviour;
using Power = Zolva::SStats::Power;

namespace {

// A camera blend or a slide ends before the next tap.
constexpr int kOpenFrames = 75;
// Waited both after a browser opens and after it closes.
constexpr int kBrowserFrames = 35;
constexpr int kEquipFrames = 20;
constexpr int kMaxShownSlots = 10;  // taps past the browser's first rows would need a scroll

// "Root/Child/Leaf", the path the UI's click resolver looks up.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    // Climbs to the root, putting each parent's name in front; an object without a parent gives
    // just its own name.
    for (engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// Null without a game or a player inventory, so callers test the result before they list its
// elements.
const Zolva::PlayerInventory::PowerInventory* Inventory(SpinnerPartType type) {
    Zolva::Game* game = ZolvaBehaviour::GAME.Get();
    Zolva::PlayerInventory* inventories = game ? game->playerInventory.Get() : nullptr;
    return inventories ? inventories->GetInventoryPart(type) : nullptr;
}

Json Names(SpinnerPartType type) {
    Json names = Json::array();
    if (const auto* inventory = Inventory(type))
        for (Power p : inventory->listElements()) names.push_back(Zolva::EnumText(p));
    return names;
}

// The customisation window of the home menu, found under its panel even while hidden.
Zolva::UICustomSpinner* Window() {
    // The plan is made before its first tap opens the garage, so the search has to include
    // inactive objects.
    Zolva::Game* game = ZolvaBehaviour::GAME.Get();
    Zolva::MenuHome* home = game ? game->menuHome.Get() : nullptr;
    if (!home || home->window_Custom == nullptr) return nullptr;
    return home->window_Custom->GetComponentInChildren<Zolva::UICustomSpinner>(true);
}

// The taps that fit `power` on `type` through the window.
void PlanPart(Zolva::UICustomSpinner& window, SpinnerPartType type, Power power,
              std::vector<CustomiseTap>& out) {
    // All the checks come before the first push, so a part gets its three taps or none; a half
    // plan could leave a browser open over the window.
    const auto* inventory = Inventory(type);
    Zolva::UISlotSpinnerPart* slot = window.slot(type);
    Zolva::UIBrowser* browser = window.browser(type);
    if (!inventory || !slot || !browser || browser->contentSlots == nullptr ||
        browser->buttonClose == nullptr)
        return;
    const std::vector<Power>& owned = inventory->listElements();
    const auto it = std::find(owned.begin(), owned.end(), power);
    const int index = static_cast<int>(it - owned.begin());
    // The index is the power's place in the inventory list: the third owned power is tapped as
    // "Slot2", and index 9 is the last one accepted. The slot path is composed, not looked up, so
    // it relies on the browser numbering its slots in that same order.
    if (it == owned.end() || index >= kMaxShownSlots) return;
    const std::string content = PathOf(browser->contentSlots->gameObject());
    out.push_back({PathOf(slot->gameObject()), kBrowserFrames});
    out.push_back({content + "/Slot" + std::to_string(index), kEquipFrames});
    out.push_back({PathOf(browser->buttonClose->gameObject()), kBrowserFrames});
}

}  // namespace

Power StrongestOwned(SpinnerPartType type) {
    const auto* inventory = Inventory(type);
    Zolva::DataManager* data = ZolvaBehaviour::DATAMANAGER.Get();
    if (!inventory || !data) return Power::None;
    Power best = Power::None;
    Zolva::Rarity bestRarity = Zolva::Rarity::None;
    for (Power p : inventory->listElements()) {
        auto entry = data->powerDataDictionnary.find(p);
        if (entry == data->powerDataDictionnary.end()) continue;
        const Zolva::Rarity rarity = entry->second.rarity;
        // The first catalogued power is taken whatever its rarity. For (rarity 2, value 7), (3,
        // 4), (3, 9) the best goes 7, 4, 9: rarity decides first, then the enum value breaks the
        // tie.
        if (best == Power::None || rarity > bestRarity || (rarity == bestRarity && p > best)) {
            best = p;
            bestRarity = rarity;
        }
    }
    return best;
}

Power WornPower(SpinnerPartType type) {
    Zolva::Player* player = ZolvaBehaviour::PLAYER.Get();
    Zolva::Spinner* spinner = player ? player->spinner.Get() : nullptr;
    engine::Ref<Zolva::SStats> part = spinner ? spinner->GetPart(type) : nullptr;
    return part != nullptr ? part->GetPower() : Power::None;
}

bool CustomisationInvites() {
    Zolva::Game* game = ZolvaBehaviour::GAME.Get();
    Zolva::MenuHome* home = game ? game->menuHome.Get() : nullptr;
    if (!home || home->bGarage == nullptr || home->_bGaragePastille == nullptr) return false;
    return home->bGarage->IsInteractable() && home->_bGaragePastille->activeInHierarchy();
}

std::vector<CustomiseTap> PlanCustomisation() {
    std::vector<CustomiseTap> taps;
    Zolva::Game* game = ZolvaBehaviour::GAME.Get();
    Zolva::MenuHome* home = game ? game->menuHome.Get() : nullptr;
    Zolva::UICustomSpinner* window = Window();
    if (!home || home->bGarage == nullptr || home->bBackToMenu == nullptr || !window) return taps;
    // Each part's taps end by closing its browser, so the core's is shut before the tip's slot is
    // tapped.
    for (SpinnerPartType type : {SpinnerPartType::Core, SpinnerPartType::Tip}) {
        const Power strongest = StrongestOwned(type);
        if (strongest != Power::None && strongest != WornPower(type))
            PlanPart(*window, type, strongest, taps);
    }
    // Tested before the opening and closing taps go in, otherwise the result would never be empty.
    // With both parts to change the plan has 1 + 3 + 3 + 1 = 8 taps and 75 + 2 * 90 + 75 = 330
    // frames of waiting.
    if (taps.empty()) return taps;
    taps.insert(taps.begin(), {PathOf(home->bGarage->gameObject()), kOpenFrames});
    taps.push_back({PathOf(home->bBackToMenu->gameObject()), kOpenFrames});
    return taps;
}

Json CustomiseJson() {
    Zolva::DataManager* data = ZolvaBehaviour::DATAMANAGER.Get();
    // Null here means there is no data manager, whereas "equipped" names Power::None when nothing
    // is worn.
    auto last = [data](SpinnerPartType type) {
        return data ? Json(Zolva::EnumText(data->GetLastEquipedPart(type))) : Json(nullptr);
    };
    return Json{
        {"unlocked", data ? data->HasUnlockedPower() : false},
        {"ownedCores", Names(SpinnerPartType::Core)},
        {"ownedTips", Names(SpinnerPartType::Tip)},
        {"equipped",
         {{"core", Zolva::EnumText(WornPower(SpinnerPartType::Core))},
          {"tip", Zolva::EnumText(WornPower(SpinnerPartType::Tip))}}},
        {"lastEquipped", {{"core", last(SpinnerPartType::Core)}, {"tip", last(SpinnerPartType::Tip)}}}};
}

}  // namespace app

// What the bot and the state dump read of the customisation: the owned powers, the parts the
// player's spinner wears, and the taps that fit the strongest owned core and tip through the
// customisation window, as a player would make them.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "spinner/SStats.h"

namespace app {

// One tap of a plan: a UI path, and the frames to wait after it (camera blends, slides).
struct CustomiseTap {
    std::string path;
    int waitFrames = 0;
};

// The strongest power of an inventory: the highest rarity, then the highest value; None when
// nothing in it has catalogue data.
Zolva::SStats::Power StrongestOwned(Zolva::SpinnerPartType type);

// The power the player's spinner wears for `type` (None without a spinner or part).
Zolva::SStats::Power WornPower(Zolva::SpinnerPartType type);

// Whether the home screen invites a visit: the garage button usable and its badge showing.
bool CustomisationInvites();

// Open the garage's customisation, then for the core and the tip whose strongest owned power is
// not worn: open its browser, tap that power, close; then back to merging. Empty when nothing
// would change.
std::vector<CustomiseTap> PlanCustomisation();

// {"unlocked": flag, "ownedCores": [...], "ownedTips": [...], "equipped": {"core", "tip"},
//  "lastEquipped": {"core", "tip"}}, powers by name.
nlohmann::ordered_json CustomiseJson();

}  // namespace app

/*
 * Gives the fight's enums their text: ToString for the states, and a table of names and values per
 * enum for the engine. Each table is a static local, built on the first call, so the returned
 * pointer stays valid afterwards. The numbers repeat the enum definitions and must change together
 * with them.
 */
#include "combat/CombatTypes.h"

namespace Zolva {

const char* ToString(StateCombat state) {
    switch (state) {
        case StateCombat::None: return "None";
        case StateCombat::WaitForInput: return "WaitForInput";
        case StateCombat::Fight: return "Fight";
        case StateCombat::PlayerWin: return "PlayerWin";
        case StateCombat::PlayerLose: return "PlayerLose";
        case StateCombat::EndPeriod: return "EndPeriod";
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return "?";
}

}  // namespace Zolva

const engine::EnumInfo* engine::EnumNames<Zolva::StateCombat>::Get() {
    static const EnumInfo info{"StateCombat",
                               {{"None", 0}, {"WaitForInput", 1}, {"Fight", 2}, {"PlayerWin", 3}, {"PlayerLose", 4}, {"EndPeriod", 5}}};
    return &info;
}
const engine::EnumInfo* engine::EnumNames<Zolva::SpawnType>::Get() {
    static const EnumInfo info{"SpawnType", {{"SetInMap", 0}, {"Budget", 1}}};
    return &info;
}
const engine::EnumInfo* engine::EnumNames<Zolva::EffectOnBudget>::Get() {
    static const EnumInfo info{"EffectOnBudget", {{"None", 0}, {"Log", 1}, {"Fixed", 2}, {"Linear", 3}, {"Exponential", 4}}};
    return &info;
}

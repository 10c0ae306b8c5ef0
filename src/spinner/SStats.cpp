/*
 * Classifies spinner parts by their behaviour component and adds the stats of three parts up into
 * one total for the spinner. The same component serves both roles: on a part it holds authored
 * values, on a spinner root it holds the sums that GetPartsStats writes. The enum tables at the
 * end give content the names of powers, part types and rarities.
 */
#include "spinner/SStats.h"

#include <algorithm>

#include "spinner/PartBehaviours.h"
#include "spinner/SCore.h"
#include "spinner/STop.h"
#include "spinner/Spinner.h"

namespace Zolva {

void SStats::Reflect(engine::Reflector& r) {
    r("attack", attack);
    r("endurance", endurance);
    r("defense", defense);
    r("speed", speed);
    r("powerList", powerList);
    r("chargeTime", chargeTime);
}

bool SStats::HasPower(Power power) const {
    return std::find(powerList.begin(), powerList.end(), power) != powerList.end();
}

void SStats::Awake() {
    ZolvaBehaviour::Awake();
    _spinner = GetComponent<Spinner>();
}

// The first match wins, so an object with both an STop and an SCore counts as a body.
SpinnerPartType SStats::GetPartType(const engine::GameObject& part) {
    if (part.GetComponent<STop>()) return SpinnerPartType::Body;
    if (part.GetComponent<SCore>()) return SpinnerPartType::Core;
    if (part.GetComponent<SBase>()) return SpinnerPartType::Tip;
    return SpinnerPartType::None;
}

SStats::Power SStats::GetPower() const {
    SpinnerPartType type = GetPartType(gameObject());
    // Powers listed on a body are ignored here, although GetPartsStats still copies them into the
    // spinner's list.
    if (type == SpinnerPartType::None || type == SpinnerPartType::Body) return Power::None;
    if (!powerList.empty()) return powerList.front();
    return type == SpinnerPartType::Core ? Power::EmptyCore : Power::EmptyTip;
}

void SStats::GetPartsStats() {
    // Looked up again so that the call does not depend on this component's Awake having run.
    _spinner = GetComponent<Spinner>();
    Spinner* spinner = _spinner.Get();
    if (!spinner) return;
    if (spinner->partBody == nullptr || spinner->partCore == nullptr || spinner->partTip == nullptr) return;
    // Clearing first makes repeated calls harmless: parts with attack 3, 2 and 1 give 6 each time,
    // not 12 on the second call.
    _ResetStats();
    _AddStatsFromPart(spinner->partBody, *this);
    _AddStatsFromPart(spinner->partCore, *this);
    _AddStatsFromPart(spinner->partTip, *this);
}

// chargeTime is left out because it is not summed; SCore reads it from the stats beside it.
void SStats::_ResetStats() {
    defense = 0.0f;
    speed = 0.0f;
    attack = 0.0f;
    endurance = 0.0f;
    powerList.clear();
}

void SStats::_AddStatsFromPart(const engine::Ref<SStats>& part, SStats& target) {
    if (part == nullptr) return;
    target.attack += part->attack;
    target.endurance += part->endurance;
    target.defense += part->defense;
    target.speed += part->speed;
    // Appends without removing duplicates, so a power carried by two parts is listed twice.
    target.powerList.insert(target.powerList.end(), part->powerList.begin(), part->powerList.end());
}

}  // namespace Zolva

using Zolva::Rarity;
using Zolva::SpinnerPartType;
using Zolva::SStats;

// The numbers repeat those of SStats::Power by hand, so a change to the enum must be made here
// too. The table is built at the first call and lives until the program ends, which keeps the
// returned pointer valid.
const engine::EnumInfo* engine::EnumNames<SStats::Power>::Get() {
    static const EnumInfo info{"SStats.Power",
                               {{"None", -2},
                                {"EmptyCore", -1},
                                {"EmptyTip", 0},
                                {"Dash", 1},
                                {"Steer", 2},
                                {"Blast", 3},
                                {"Counter", 4},
                                {"Bumper", 5}}};
    return &info;
}

const engine::EnumInfo* engine::EnumNames<SpinnerPartType>::Get() {
    static const EnumInfo info{"SpinnerPartType", {{"None", -1}, {"Core", 0}, {"Body", 1}, {"Tip", 2}}};
    return &info;
}

const engine::EnumInfo* engine::EnumNames<Rarity>::Get() {
    static const EnumInfo info{
        "Rarity", {{"None", -1}, {"Common", 0}, {"Uncommon", 1}, {"Rare", 2}, {"Epic", 3}, {"Legendary", 4}}};
    return &info;
}

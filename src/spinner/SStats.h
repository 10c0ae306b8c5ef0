// The stats of a spinner part or of a whole spinner, and the vocabulary of parts and powers:
// SStats::Power, SpinnerPartType and Rarity, with their names for content.
#pragma once

#include <vector>

#include "engine/scene/Reflector.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class Spinner;

enum class SpinnerPartType : int { None = -1, Core = 0, Body = 1, Tip = 2 };

enum class Rarity : int { None = -1, Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };

class SStats : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(SStats)

    // Values above 0 are real powers; 0 and below are empty parts or nothing.
    enum class Power : int {
        None = -2,
        EmptyCore = -1,
        EmptyTip = 0,
        Dash = 1,
        Steer = 2,
        Blast = 3,
        Counter = 4,
        Bumper = 5
    };

    void Reflect(engine::Reflector& r) override;

    bool HasPower(Power power) const;
    // The kind of the given part object (not of this one): Body (STop), else Core (SCore), else Tip
    // (any SBase), else None, checked in that order.
    static SpinnerPartType GetPartType(const engine::GameObject& part);
    // The power of this part: None for bodies and non-parts, else the first listed power, else
    // EmptyCore or EmptyTip.
    Power GetPower() const;
    // On a spinner root: the sums of its three parts' stats and their powers, body, core, tip.
    // Leaves the totals unchanged when the spinner or one of its parts is missing.
    void GetPartsStats();

    float attack = 0.0f;
    float endurance = 0.0f;
    float defense = 0.0f;
    float speed = 0.0f;
    std::vector<Power> powerList;  // on a spinner root: its parts' lists, body then core then tip
    float chargeTime = 0.0f;       // seconds the core's power takes to charge

    void _ResetStats();
    // Adds the stats and powers of `part` (when alive) to `target`'s.
    static void _AddStatsFromPart(const engine::Ref<SStats>& part, SStats& target);

protected:
    void Awake() override;

private:
    engine::Ref<Spinner> _spinner;  // the spinner on the same object, when there is one
};

}  // namespace Zolva

template <>
struct engine::EnumNames<Zolva::SStats::Power> {
    static const EnumInfo* Get();
};
template <>
struct engine::EnumNames<Zolva::SpinnerPartType> {
    static const EnumInfo* Get();
};
template <>
struct engine::EnumNames<Zolva::Rarity> {
    static const EnumInfo* Get();
};

// Values shared by the fight controller and everything that listens to it.
#pragma once

#include "engine/scene/Reflector.h"

namespace Zolva {

enum class StateCombat { None = 0, WaitForInput = 1, Fight = 2, PlayerWin = 3, PlayerLose = 4, EndPeriod = 5 };
enum class SpawnType { SetInMap = 0, Budget = 1 };
enum class EffectOnBudget { None = 0, Log = 1, Fixed = 2, Linear = 3, Exponential = 4 };

const char* ToString(StateCombat state);

}  // namespace Zolva

template <>
struct engine::EnumNames<Zolva::StateCombat> {
    static const EnumInfo* Get();
};
template <>
struct engine::EnumNames<Zolva::SpawnType> {
    static const EnumInfo* Get();
};
template <>
struct engine::EnumNames<Zolva::EffectOnBudget> {
    static const EnumInfo* Get();
};

// The merge families: everything on the merge grid belongs to one. The numbers are saved
// with the grid and must never change.
#pragma once

#include "engine/scene/Reflector.h"

namespace Zolva {

enum class MergeFamily : int {
    None = 0,
    SpinnerEnemy = 1,
    SpinnerNeutral = 2,
    MergeLevelUp = 3,
    FragNeutral = 4,
    FragBow = 15,
    SpinnerBow = 16,
    FragStorm = 25,
    SpinnerStorm = 26,
};

const char* ToString(MergeFamily family);

}  // namespace Zolva

template <>
struct engine::EnumNames<Zolva::MergeFamily> {
    static const EnumInfo* Get();
};

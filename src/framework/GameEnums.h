// The game's top-level states and modes, with their names for content and logs.
#pragma once

#include "engine/scene/Reflector.h"

namespace Zolva {

enum class SubState { None = 0, Combat = 1, Garage = 2 };
// The three camera set-ups of the scene.
enum class GameMode { Merge = 0, Combat = 1, Custom = 2 };

const char* ToString(SubState state);
const char* ToString(GameMode mode);

}  // namespace Zolva

template <>
struct engine::EnumNames<Zolva::SubState> {
    static const EnumInfo* Get();
};
template <>
struct engine::EnumNames<Zolva::GameMode> {
    static const EnumInfo* Get();
};

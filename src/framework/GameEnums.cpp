/*
 * Maps the two enums to text twice over: ToString for code and logs, and EnumInfo tables for the
 * engine. A new enumerator needs an entry in both.
 */
#include "framework/GameEnums.h"

namespace Zolva {

const char* ToString(SubState state) {
    switch (state) {
        case SubState::None: return "None";
        case SubState::Combat: return "Combat";
        case SubState::Garage: return "Garage";
    }
    // Reached only by a number cast in from outside the enum.
    return "?";
}

const char* ToString(GameMode mode) {
    switch (mode) {
        case GameMode::Merge: return "Merge";
        case GameMode::Combat: return "Combat";
        case GameMode::Custom: return "Custom";
    }
    return "?";
}

}  // namespace Zolva

// The numbers repeat the enum's own values and must change with them.
const engine::EnumInfo* engine::EnumNames<Zolva::SubState>::Get() {
    static const EnumInfo info{"SubState", {{"None", 0}, {"Combat", 1}, {"Garage", 2}}};
    return &info;
}
const engine::EnumInfo* engine::EnumNames<Zolva::GameMode>::Get() {
    static const EnumInfo info{"GameMode", {{"Merge", 0}, {"Combat", 1}, {"Custom", 2}}};
    return &info;
}

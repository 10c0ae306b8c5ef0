// Names of enumeration values for messages and labels.
#pragma once

#include <string>

#include "engine/scene/Reflector.h"

namespace Zolva {

// The name of an enumeration value, or its number when it has none.
template <class E>
std::string EnumText(E value) {
    const engine::EnumInfo* info = engine::EnumNames<E>::Get();
    const std::string* name = info ? info->NameOf(static_cast<int>(value)) : nullptr;
    return name ? *name : std::to_string(static_cast<int>(value));
}

}  // namespace Zolva

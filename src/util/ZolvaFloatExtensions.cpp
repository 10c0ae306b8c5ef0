#include "util/ZolvaFloatExtensions.h"

#include <cstdio>

namespace Zolva {

std::string ZolvaFloatExtensions::ToStringTime(float that) {
    // Capped so that the cast stays defined; a billion seconds is far beyond any timer of the game.
    constexpr float kMaxSeconds = 1e9f;
    long long t = that > 0.0f ? static_cast<long long>(that < kMaxSeconds ? that : kMaxSeconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", t / 60, t % 60);
    return text;
}

}  // namespace Zolva

#include "engine/core/Random.h"

#include <cmath>

namespace engine {

float Random::Value() {
    // 24 bits of mantissa divided by 2^24 - 1 so that both 0 and 1 can come out.
    constexpr uint32_t kMax = (1u << 24) - 1;
    return static_cast<float>(Next() & kMax) / static_cast<float>(kMax);
}

float Random::Fraction() {
    constexpr uint32_t kSteps = 1u << 24;
    return static_cast<float>(Next() & (kSteps - 1)) / static_cast<float>(kSteps);
}

// std::lerp lands exactly on a at 0 and b at 1 and never leaves [a, b]; a + (b - a) * t can miss
// b by a rounding step either way.
float Random::Range(float a, float b) { return std::lerp(a, b, Value()); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> dist(a, b - 1);
    return dist(_gen);
}

}  // namespace engine

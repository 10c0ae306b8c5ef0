#include "engine/core/Random.h"

namespace engine {

float Random::Value() {
    // 24 bits of mantissa divided by 2^24 - 1 so that both 0 and 1 can come out.
    constexpr uint32_t kMax = (1u << 24) - 1;
    return static_cast<float>(Next() & kMax) / static_cast<float>(kMax);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> dist(a, b - 1);
    return dist(_gen);
}

}  // namespace engine

// The process's seedable random generator. Real ranges include both ends; integer ranges
// exclude the upper end, as game code expects.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 1) : _gen(seed) {}

    void Seed(uint32_t seed) { _gen.seed(seed); }
    // A float in [a, b] (either order).
    float Range(float a, float b);
    // An int in [a, b); returns a when b <= a.
    int Range(int a, int b);
    // A float in [0, 1].
    float Value();
    // A float in [0, 1): 1 never comes out.
    float Fraction();
    // A raw 32-bit draw, for seeding other generators.
    uint32_t Next() { return static_cast<uint32_t>(_gen()); }

private:
    std::mt19937 _gen;
};

}  // namespace engine

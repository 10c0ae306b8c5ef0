// The process generator: real ranges reach both ends exactly and never leave them, integer
// ranges exclude the upper end, and a seed repeats its sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace {

// Seed 3 brings an exact 0 and an exact 1 within the first four million draws; the loop
// allows far more so that any seed would pass, only more slowly.
constexpr uint32_t kQuickEndsSeed = 3;
constexpr long kMaxDraws = 200'000'000;

TEST(RandomTest, RangeFloatReachesBothEndsExactlyAndNeverLeavesThem) {
    struct Case {
        float a, b;
    };
    // Pairs where a + (b - a) * 1 rounds away from b.
    const Case cases[] = {{0.0f, 1.0f}, {-3.3f, -1.1f}, {0.3f, 1.9f},
                          {2.2f, 7.9f}, {-0.7f, 0.35f}, {5.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        engine::Random random(kQuickEndsSeed);
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        bool sawLo = false, sawHi = false;
        long outside = 0;
        for (long i = 0; i < kMaxDraws && !(sawLo && sawHi); ++i) {
            float v = random.Range(c.a, c.b);
            outside += v < lo || v > hi;
            sawLo |= v == lo;
            sawHi |= v == hi;
        }
        EXPECT_TRUE(sawLo);
        EXPECT_TRUE(sawHi);
        EXPECT_EQ(outside, 0);
    }
}

TEST(RandomTest, RangeFloatSpreadsOverTheWholeRange) {
    engine::Random random(42);
    float lo = 1e9f, hi = -1e9f;
    double sum = 0.0;
    constexpr int kDraws = 100'000;
    for (int i = 0; i < kDraws; ++i) {
        float v = random.Range(-2.0f, 2.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    EXPECT_LT(lo, -1.999f);
    EXPECT_GT(hi, 1.999f);
    EXPECT_NEAR(sum / kDraws, 0.0, 0.02);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, RangeIntExcludesTheUpperEndAndGivesAWhenEmpty) {
    struct Case {
        int a, b;
        std::set<int> expected;  // every value that must come out, and nothing else
    };
    const Case cases[] = {
        {0, 1, {0}},
        {-2, 3, {-2, -1, 0, 1, 2}},
        {4, 4, {4}},
        {5, 2, {5}},
        {0, 0, {0}},
        {INT_MIN, INT_MIN + 2, {INT_MIN, INT_MIN + 1}},
        {INT_MAX - 1, INT_MAX, {INT_MAX - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        engine::Random random(7);
        std::set<int> seen;
        for (int i = 0; i < 1000; ++i) seen.insert(random.Range(c.a, c.b));
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    auto draw = [](engine::Random& r) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) out.push_back(i % 2 ? r.Value() : static_cast<float>(r.Range(0, 1000)));
        return out;
    };
    engine::Random a(123), b(123), other(124);
    std::vector<float> first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(other));
    a.Seed(123);
    EXPECT_EQ(draw(a), first) << "reseeding starts the sequence again";
}

}  // namespace

// Floats to text and back: the same text and the same readings as the standard library's
// to_chars/from_chars, which the browser build lacks.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/FloatText.h"

namespace {

// Checks the engine's number text against the standard library, which serves as the reference for
// both directions. One test compares a fixed table, one feeds random bit patterns and short
// decimals through FloatToText and back through TextToFloat, and one gives awkward strings to
// TextToFloat and TextToDouble. StdText supplies the reference text for writing, while reading is
// compared with from_chars directly.
std::string StdText(float v) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof(text), v);
    return ec == std::errc() ? std::string(text, end) : "?";
}

TEST(FloatTextTest, WritesTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The shorter of plain and exponent form wins: 100 takes three characters against five for
    // 1e+02, while 1e+10 beats eleven plain digits.
    const Case cases[] = {
        {7.0f, "7"},          {5.5f, "5.5"},           {0.1f, "0.1"},
        {-0.8f, "-0.8"},      {100.0f, "100"},         {1e10f, "1e+10"},
        {1.5e-7f, "1.5e-07"}, {123456792.0f, "123456792"}, {0.0f, "0"},
        {-0.0f, "-0"},        {inf, "inf"},            {-inf, "-inf"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::FloatToText(c.value), c.text) << c.text;
}

TEST(FloatTextTest, AgreesWithToCharsOnEveryKindOfFloat) {
    // The fixed seed draws the same bit patterns in each run, so a failure can be repeated from
    // the printed bits.
    std::mt19937 gen(7);
    for (int i = 0; i < 30000; ++i) {
        const uint32_t bits = static_cast<uint32_t>(gen());
        float v;
        std::memcpy(&v, &bits, sizeof(v));
        // NaN is unequal even to itself, so the read-back comparison could not hold for it.
        if (std::isnan(v)) continue;
        ASSERT_EQ(engine::FloatToText(v), StdText(v)) << "bits " << bits;
        ASSERT_EQ(engine::TextToFloat(engine::FloatToText(v)), v) << "bits " << bits;
    }
    // Short decimals, the numbers content and scripts hold.
    for (int i = -20000; i <= 20000; ++i) {
        const float v = static_cast<float>(i) / 100.0f;
        ASSERT_EQ(engine::FloatToText(v), StdText(v)) << i;
    }
}

TEST(FloatTextTest, ReadsTheWholeTextAsFromCharsDoes) {
    const char* texts[] = {"0.5", "-2",   "1e3",   ".5",    "5.",   "-0",     "1E-2", "3.4028235e+38",
                           "1e-40", "",   " 1",    "1 ",    "+1",   "0x10",   "1e",   "1e+",
                           "-",     ".",  "1..2",  "1e400", "1e-50", "1,5",   "inf",  "nan",
                           "12abc", "--1", "1e3.5", "00012", "-.25"};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string("'") + text + "'");
        const size_t n = std::strlen(text);
        float expectedFloat = 0.0f;
        // from_chars stops at the first character that does not fit and still reports success, so
        // "12abc" reads as 12. Comparing the end pointer with the text's end turns that into a
        // rejection.
        auto f = std::from_chars(text, text + n, expectedFloat);
        // Non-finite words are read by from_chars but are no decimal number here.
        const bool floatOk = f.ec == std::errc() && f.ptr == text + n && std::isfinite(expectedFloat);
        std::optional<float> gotFloat = engine::TextToFloat(text);
        // ASSERT leaves the test here on a mismatch, so the dereference below is reached only with
        // a value present.
        ASSERT_EQ(gotFloat.has_value(), floatOk);
        if (floatOk) {
            EXPECT_EQ(*gotFloat, expectedFloat);
        }

        // Double gets its own expectation because the ranges differ: 1e-50 is too small for a
        // float but fits a double.
        double expectedDouble = 0.0;
        auto d = std::from_chars(text, text + n, expectedDouble);
        const bool doubleOk = d.ec == std::errc() && d.ptr == text + n && std::isfinite(expectedDouble);
        std::optional<double> gotDouble = engine::TextToDouble(text);
        ASSERT_EQ(gotDouble.has_value(), doubleOk);
        if (doubleOk) {
            EXPECT_EQ(*gotDouble, expectedDouble);
        }
    }
}

}  // namespace

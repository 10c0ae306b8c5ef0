// List shuffles and filters, time and number display, and string casing.
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>

#include "support/Recorder.h"
#include "support/SceneFixture.h"
#include "util/ZolvaArrayExtensions.h"
#include "util/ZolvaFloatExtensions.h"
#include "util/ZolvaIntegerExtensions.h"
#include "util/ZolvaStringExtensions.h"

using testing::ElementsAre;
using testing_support::Recorder;
using Zolva::ZolvaArrayExtensions;

namespace {

// Checks the list, number and string helpers mostly through tables of inputs and expected results,
// with the failing input added to the message. Shuffles draw from generators with fixed seeds, so
// their results repeat from run to run and a check that the order changed cannot fail now and then
// by chance. Most tests call the helpers without an engine; only the filter for disabled
// components needs a scene, and has a fixture for it.
TEST(ZolvaExtensionsArrayTest, RandomSelfShufflesInPlaceKeepingTheElements) {
    engine::Random seed(5);
    std::vector<int> v(20);
    std::iota(v.begin(), v.end(), 0);
    std::vector<int>& back = ZolvaArrayExtensions::RandomSelf(v, seed);
    EXPECT_EQ(&back, &v);
    // Sorted on a copy, so that v keeps its shuffled order for the last check. Equality with 0 to
    // 19 shows that no element was lost or doubled.
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(v, expected);
}

TEST(ZolvaExtensionsArrayTest, RandomSelfOfZeroOrOneElementIsUnchanged) {
    std::vector<std::string> one{"only"};
    std::vector<std::string> none;
    // No generator is passed, and none matters: a list of fewer than two elements has only one
    // order.
    EXPECT_THAT(ZolvaArrayExtensions::RandomSelf(one), ElementsAre("only"));
    EXPECT_TRUE(ZolvaArrayExtensions::RandomSelf(none).empty());
}

TEST(ZolvaExtensionsArrayTest, ShuffleFromTheSameSeedRepeats) {
    std::vector<int> base{1, 2, 3, 4, 5, 6, 7, 8};
    // Two generators are needed, since a shared one would have moved on after the first shuffle
    // and the second would draw other numbers.
    engine::Random r1(77), r2(77);
    std::vector<int> a = base, b = base;
    ZolvaArrayExtensions::RandomSelf(a, r1);
    ZolvaArrayExtensions::RandomSelf(b, r2);
    EXPECT_EQ(a, b);
}

TEST(ZolvaExtensionsArrayTest, EveryOrderIsEquallyLikely) {
    // 3 elements, 6 orders; 12,000 shuffles give 2,000 each, give or take 41.
    engine::Random seed(11);
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < 12'000; ++i) {
        // Made anew on each pass, so every shuffle starts from the same order and the counts
        // measure a single shuffle.
        std::vector<int> v{0, 1, 2};
        ++counts[ZolvaArrayExtensions::RandomSelf(v, seed)];
    }
    // An order that never came up has no entry in the map, so the loop below would not notice it.
    // This check does.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, n] : counts) {
        // The bounds lie 200 from the expected 2,000, nearly five times the spread of 41, so an
        // even shuffle has ample room while a clearly biased one falls outside.
        EXPECT_GT(n, 1'800);
        EXPECT_LT(n, 2'200);
    }
}

TEST(ZolvaExtensionsArrayTest, RandomGivesAShuffledCopy) {
    engine::Random seed(3);
    const std::vector<int> original{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<int> copy = ZolvaArrayExtensions::Random(original, seed);
    // Unlike RandomSelf, which works in place, Random must leave its source as it was.
    EXPECT_THAT(original, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_TRUE(std::is_permutation(copy.begin(), copy.end(), original.begin()));
    EXPECT_NE(copy, original);
}

TEST(ZolvaExtensionsArrayTest, RemoveAtKeepsTheOrder) {
    struct Case {
        int index;
        std::vector<char> expected;
    };
    const std::vector<char> abc{'a', 'b', 'c'};
    // For three elements the valid indices are 0 to 2. Both 3, one past the end, and -1 give the
    // whole list back, and these two account for the two errors counted below.
    const Case cases[] = {
        {0, {'b', 'c'}}, {1, {'a', 'c'}}, {2, {'a', 'b'}}, {3, {'a', 'b', 'c'}}, {-1, {'a', 'b', 'c'}}};
    engine::Log log;
    log.SetStderrEnabled(false);
    log.StartCapture();
    for (const Case& c : cases)
        EXPECT_EQ(ZolvaArrayExtensions::RemoveAt(abc, c.index, &log), c.expected) << c.index;
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2) << "each index out of range is reported";
    EXPECT_THAT(abc, ElementsAre('a', 'b', 'c'));
}

// Supplies a scene, since enabled state and destruction need real components.
class ZolvaExtensionsArrayScene : public testing_support::SceneFixture {};

TEST_F(ZolvaExtensionsArrayScene, RemoveDisableKeepsEnabledLiveComponentsInOrder) {
    Recorder& on1 = Make("1").AddComponent<Recorder>();
    Recorder& off = Make("2").AddComponent<Recorder>();
    Recorder& on2 = Make("3").AddComponent<Recorder>();
    Recorder& gone = Make("4").AddComponent<Recorder>();
    off.SetEnabled(false);
    std::vector<Recorder*> raw{&on1, &off, &on2};
    EXPECT_THAT(ZolvaArrayExtensions::RemoveDisable(raw), ElementsAre(&on1, &on2));
    // Filled before the destruction, so that it holds a reference to an object that then goes
    // away, besides a null one. The raw list above leaves that component out.
    std::vector<engine::Ref<Recorder>> refs{gone, on1, off, on2, nullptr};
    engine.scene.Destroy(gone);
    // Lets the destruction be carried out before the list is filtered.
    Frames(1);
    std::vector<engine::Ref<Recorder>> kept = ZolvaArrayExtensions::RemoveDisable(refs);
    // Stops the test here on a wrong size, as the lines below index the result.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Get(), &on1);
    EXPECT_EQ(kept[1].Get(), &on2);
}

TEST(ZolvaExtensionsFloatTest, ToStringTime) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, not rounded: 75.9 is one minute and 15 seconds. There is no hour field, so
    // 3600 gives 60 minutes and 6000 widens the minutes to three digits. Negative and NaN input
    // both show as zero.
    const Case cases[] = {
        {0.0f, "00:00"},     {5.0f, "00:05"},   {59.99f, "00:59"},
        {75.9f, "01:15"},    {600.0f, "10:00"}, {3600.0f, "60:00"},
        {6000.0f, "100:00"}, {-3.0f, "00:00"},  {std::nanf(""), "00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zolva::ZolvaFloatExtensions::ToStringTime(c.seconds), c.text) << c.seconds;
}

struct IntCase {
    int n;
    const char* text;
};

TEST(ZolvaExtensionsIntegerTest, ToStringWithSuffix) {
    // The last two digits decide before the last one: 11, 12, 13, 111 and 112 take "th", although
    // 1, 21 and 101 take "st". The sign plays no part in the suffix. INT_MIN is included because
    // its positive counterpart does not fit in an int.
    const IntCase cases[] = {
        {0, "0th"},     {1, "1st"},     {2, "2nd"},     {3, "3rd"},   {4, "4th"},
        {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"}, {22, "22nd"},
        {101, "101st"}, {111, "111th"}, {112, "112th"}, {-1, "-1st"}, {INT_MIN, "-2147483648th"}};
    for (const IntCase& c : cases)
        EXPECT_EQ(Zolva::ZolvaIntegerExtensions::ToStringWithSuffix(c.n), c.text) << c.n;
}

TEST(ZolvaExtensionsIntegerTest, ToDisplay) {
    // One decimal is kept, cut towards zero, and dropped when it is 0: 1999 is 1.9K and 1000 is
    // 1K. Cutting also keeps 999999 at 999.9K, where rounding would give 1000K. INT_MIN, about
    // -2.147 billion, becomes -2.1B.
    const IntCase cases[] = {
        {0, "0"},          {999, "999"},       {1000, "1K"},    {1500, "1.5K"},     {1999, "1.9K"},
        {12345, "12.3K"},  {999999, "999.9K"}, {1000000, "1M"}, {2500000, "2.5M"},  {1000000000, "1B"},
        {INT_MAX, "2.1B"}, {-1500, "-1.5K"},   {-999, "-999"},  {INT_MIN, "-2.1B"},
    };
    for (const IntCase& c : cases) EXPECT_EQ(Zolva::ZolvaIntegerExtensions::ToDisplay(c.n), c.text) << c.n;
}

TEST(ZolvaExtensionsStringTest, Casing) {
    using S = Zolva::ZolvaStringExtensions;
    struct Case {
        // A plain function pointer is enough, because the lambdas below capture nothing and so
        // convert to it.
        std::string (*convert)(std::string_view);
        const char* in;
        const char* out;
    };
    // Wrapped because AddSpacesToSentence takes a second argument, so its own address does not fit
    // the pointer type; default arguments are not part of a function's type.
    auto spaces = [](std::string_view s) { return S::AddSpacesToSentence(s); };
    auto spacesEveryCapital = [](std::string_view s) { return S::AddSpacesToSentence(s, false); };
    // By default a run of capitals stays together and is split only before its last one when a
    // small letter follows: HTMLParser gives "HTML Parser". Passing false splits before each
    // capital after the first. An existing space is not doubled. ToCamelCase drops spaces,
    // underscores and hyphens and raises the letter after them, but the first letter of the result
    // is small even after leading spaces.
    const Case cases[] = {
        {S::ToCapitalize, "merge", "Merge"},
        {S::ToCapitalize, "", ""},
        {S::ToCapitalize, "already Up", "Already Up"},
        {spaces, "SpinnerNeutral", "Spinner Neutral"},
        {spaces, "ThisIsATest", "This Is A Test"},
        {spaces, "HTMLParser", "HTML Parser"},
        {spaces, "MP3Player", "MP3 Player"},
        {spaces, "Already Spaced", "Already Spaced"},
        {spaces, "", ""},
        {spacesEveryCapital, "HTMLParser", "H T M L Parser"},
        {S::ToCamelCase, "Sound effect_volume", "soundEffectVolume"},
        {S::ToCamelCase, "SpinnerNeutral", "spinnerNeutral"},
        {S::ToCamelCase, "merge-level up", "mergeLevelUp"},
        {S::ToCamelCase, "  padded  ", "padded"},
        {S::ToCamelCase, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.convert(c.in), c.out) << "'" << c.in << "'";
}

}  // namespace

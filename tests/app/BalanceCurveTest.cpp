// The balance curve: workers' lines read back, the per-level figures gathered over seeds and
// tries, and the targets and the test guard judged on a small made-up run.
#include <gmock/gmock.h>

#include <sstream>

#include "app/BalanceCurve.h"

using app::BalanceCurve;
using app::BalanceFight;
using app::LevelResult;
using testing::HasSubstr;

namespace {

// Fight fills a whole record from a few arguments, and SmallRun adds six such records and one
// stuck mark to a curve. The figures, the targets and the guard are all judged on that same small
// run, so changing one of its fights shifts the expected numbers in two tests. The line format is
// tested on single records, without a curve.
constexpr auto kWin = LevelResult::Outcome::Win;
constexpr auto kLose = LevelResult::Outcome::Lose;

// The remaining fields follow from the arguments so that expected values can be worked out by
// hand: a win downs all enemies and a loss none, delivered equals the level, and tier 6 gives
// power 1.5 + 6 = 7.5.
BalanceFight Fight(int seed, int level, int attempt, LevelResult::Outcome outcome, double seconds, int tier = 0) {
    BalanceFight f;
    f.seed = seed;
    f.level = level;
    f.attempt = attempt;
    f.outcome = outcome;
    f.seconds = seconds;
    f.enemies = level;
    f.enemiesDown = outcome == kWin ? level : 0;
    f.tier = tier;
    f.power = 1.5f + tier;
    f.delivered = level;
    f.merged = 1;
    return f;
}

// Two seeds over two levels: seed 1 wins both first try; seed 2 loses level 1 once, then wins it,
// and loses level 2 twice in fights of 70 s before stopping.
BalanceCurve SmallRun() {
    BalanceCurve curve(2, 2);
    for (const BalanceFight& f : {Fight(1, 1, 1, kWin, 5.0), Fight(1, 2, 1, kWin, 8.0, 1), Fight(2, 1, 1, kLose, 4.0),
                                  Fight(2, 1, 2, kWin, 6.0), Fight(2, 2, 1, kLose, 70.0, 2),
                                  Fight(2, 2, 2, kLose, 30.0, 2)})
        curve.Add(f);
    curve.AddStuck(2, 2);
    return curve;
}

TEST(BalanceCurveTest, AWorkersLinesReadBackAndDamagedOnesAreRefused) {
    // Seed, level, attempt and tier all differ, so swapped fields would show. 41.25 and 7.5 are
    // exact in binary, so the trip through text can be compared exactly.
    BalanceFight f = Fight(7, 12, 3, kLose, 41.25, 6);
    std::optional<BalanceFight> back = app::ParseFightLine(app::FormatFightLine(f));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seed, 7);
    EXPECT_EQ(back->level, 12);
    EXPECT_EQ(back->attempt, 3);
    EXPECT_EQ(back->outcome, kLose);
    EXPECT_DOUBLE_EQ(back->seconds, 41.25);
    EXPECT_EQ(back->tier, 6);
    EXPECT_FLOAT_EQ(back->power, 7.5f);
    EXPECT_EQ(back->delivered, 12);
    EXPECT_EQ(back->merged, 1);
    EXPECT_EQ(app::ParseStuckLine(app::FormatStuckLine(4, 9)), std::make_pair(4, 9));

    // Both parsers must refuse every line: an empty one, one cut short, a complete one with the
    // unknown result "draw", a line in another format, and a seed that is not a number.
    for (const char* damaged : {"", "fight seed 1 level 2", "fight seed 1 level 2 attempt 1 result draw seconds 1 down 0 "
                                                            "enemies 1 tier 0 power 1 delivered 0 merged 0",
                                "level 1  map Map0  result win", "stuck seed x level 2"}) {
        EXPECT_FALSE(app::ParseFightLine(damaged)) << damaged;
        EXPECT_FALSE(app::ParseStuckLine(damaged)) << damaged;
    }
}

TEST(BalanceCurveTest, LevelsGatherEachSeedsTriesFirstTryFiguresAndEveryFight) {
    std::vector<app::BalanceLevel> levels = SmallRun().Levels();
    ASSERT_EQ(levels.size(), 2u);
    const app::BalanceLevel& one = levels[0];
    EXPECT_EQ(one.seeds, 2);
    EXPECT_DOUBLE_EQ(one.FirstTryRate(), 0.5);
    EXPECT_EQ(one.won, 2);
    // Seed 1 needed one try and seed 2 two, so the mean is 3 / 2. The seconds below average all
    // three fights, the lost one included: (5 + 4 + 6) / 3 = 5.
    EXPECT_DOUBLE_EQ(one.TriesMean(), 1.5);
    EXPECT_EQ(one.triesMax, 2);
    EXPECT_EQ(one.fights, 3);
    EXPECT_DOUBLE_EQ(one.SecondsMean(), 5.0);
    EXPECT_DOUBLE_EQ(one.DeliveredMean(), 1.5);  // 1 + 1 + 1 over two seeds

    const app::BalanceLevel& two = levels[1];
    EXPECT_EQ(two.won, 1);
    EXPECT_EQ(two.tierMin, 1);
    EXPECT_DOUBLE_EQ(two.TierMean(), 1.5);  // the first try's tier of each seed
    EXPECT_DOUBLE_EQ(two.secondsMax, 70.0);

    std::ostringstream csv;
    SmallRun().WriteCsv(csv);
    EXPECT_THAT(csv.str(), HasSubstr("\n1,2,0.500,1.50,2,0,5.00,6.00,"));
    // Mean and maximum tries are both 1 because only the winning seed counts; seed 2's two lost
    // tries are left out. Its fights still count in the seconds: (8 + 70 + 30) / 3 = 36. The
    // leading line break ties the match to the start of a row.
    EXPECT_THAT(csv.str(), HasSubstr("\n2,2,0.500,1.00,1,1,36.00,70.00,"));
}

TEST(BalanceCurveTest, TargetsAndTheGuardNameWhatBreaksThem) {
    BalanceCurve curve = SmallRun();
    std::vector<app::BalanceTarget> targets = curve.Targets();
    ASSERT_EQ(targets.size(), 5u);
    // Targets are checked by position, so their order matters here.
    EXPECT_FALSE(targets[0].holds) << targets[0].detail;  // level 1 at 50%
    EXPECT_TRUE(targets[1].holds) << targets[1].detail;   // 50% on both levels
    EXPECT_FALSE(targets[2].holds);
    EXPECT_THAT(targets[2].detail, HasSubstr("1 seed-levels not won"));
    EXPECT_TRUE(targets[3].holds) << targets[3].detail;
    EXPECT_FALSE(targets[4].holds);
    EXPECT_THAT(targets[4].detail, HasSubstr("70.0 s at level 2"));

    // ElementsAre wants exactly these three, in this order. Level 2 also has a first-try rate of
    // 50% but is reported only for its missing win.
    EXPECT_THAT(curve.GuardBreaches(),
                testing::ElementsAre(HasSubstr("level 1 is won on the first try by 1 of 2 seeds"),
                                     HasSubstr("level 2 is won by 1 of 2 seeds"), HasSubstr("seed 2 stopped at level 2")));

    // The counterpart: two seeds win level 1 on their first try in 5 s, so nothing may be reported
    // and every target must hold.
    BalanceCurve sound(1, 2);
    sound.Add(Fight(1, 1, 1, kWin, 5.0));
    sound.Add(Fight(2, 1, 1, kWin, 5.0));
    EXPECT_TRUE(sound.GuardBreaches().empty());
    for (const app::BalanceTarget& t : sound.Targets()) EXPECT_TRUE(t.holds) << t.name << ": " << t.detail;
}

}  // namespace

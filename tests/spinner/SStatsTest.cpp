// Part kinds, powers and the spinner totals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "spinner/PartBehaviours.h"
#include "spinner/SCore.h"
#include "spinner/STop.h"
#include "support/SpinnerWorld.h"

namespace {

using Power = Zolva::SStats::Power;
using testing::ElementsAre;
using Zolva::SpinnerPartType;
using Zolva::SStats;

// Parts are assembled from a behaviour component and a stats component, which is enough to ask for
// their kind and power without a prefab. The behaviour settles the kind, and the kind settles how
// the power list is read. Later tests use whole spinners, whose own stats hold the totals that
// GetPartsStats gathers from body, core and tip.
class SStatsTest : public testing_support::SpinnerWorld {
protected:
    template <class Behaviour>
    SStats& MakePart(std::vector<Power> powers = {}) {
        engine::GameObject& o = Make("Part");
        o.AddComponent<Behaviour>();
        SStats& s = o.AddComponent<SStats>();
        s.powerList = std::move(powers);
        return s;
    }
};

TEST_F(SStatsTest, PartTypeChecksBodyThenCoreThenTip) {
    EXPECT_EQ(SStats::GetPartType(Make("Nothing")), SpinnerPartType::None);
    EXPECT_EQ(SStats::GetPartType(MakePart<Zolva::STop>().gameObject()), SpinnerPartType::Body);
    EXPECT_EQ(SStats::GetPartType(MakePart<Zolva::Body_StormStrike>().gameObject()), SpinnerPartType::Body);
    EXPECT_EQ(SStats::GetPartType(MakePart<Zolva::SCore>().gameObject()), SpinnerPartType::Core);
    EXPECT_EQ(SStats::GetPartType(MakePart<Zolva::TipDash>().gameObject()), SpinnerPartType::Tip);
    // Both a body and a tip behaviour: a body.
    SStats& both = MakePart<Zolva::TipSteering>();
    // The body behaviour is added last, so the result follows the order of the checks and not the
    // order in which components were added.
    both.gameObject().AddComponent<Zolva::STop>();
    EXPECT_EQ(SStats::GetPartType(both.gameObject()), SpinnerPartType::Body);
}

struct PowerCase {
    const char* name;
    SpinnerPartType kind;
    std::vector<Power> list;
    Power expected;
};

// Keeps the part-building helper of the base fixture while taking one table row per run.
class SStatsPower : public SStatsTest, public testing::WithParamInterface<PowerCase> {};

TEST_P(SStatsPower, PowerOfAPart) {
    const PowerCase& c = GetParam();
    SStats* part = nullptr;
    switch (c.kind) {
        case SpinnerPartType::Body:
            part = &MakePart<Zolva::STop>(c.list);
            break;
        case SpinnerPartType::Core:
            part = &MakePart<Zolva::SCore>(c.list);
            break;
        case SpinnerPartType::Tip:
            part = &MakePart<Zolva::SBase>(c.list);
            break;
        case SpinnerPartType::None:
            // Built by hand, because the helper would add a behaviour and so turn the object into
            // a part.
            part = &Make("Plain").AddComponent<SStats>();
            part->powerList = c.list;
            break;
    }
    EXPECT_EQ(part->GetPower(), c.expected);
}

// An empty list gives the empty power of its kind for a core or a tip. With several entries the
// first one wins, so Counter before Blast gives Counter. A body or a plain object gives None even
// when its list has an entry.
INSTANTIATE_TEST_SUITE_P(
    Table, SStatsPower,
    testing::Values(
        PowerCase{"EmptyCore", SpinnerPartType::Core, {}, Power::EmptyCore},
        PowerCase{"EmptyTip", SpinnerPartType::Tip, {}, Power::EmptyTip},
        PowerCase{"CoreFirstListed", SpinnerPartType::Core, {Power::Counter, Power::Blast}, Power::Counter},
        PowerCase{"TipDash", SpinnerPartType::Tip, {Power::Dash}, Power::Dash},
        PowerCase{"BodyNeverHasOne", SpinnerPartType::Body, {Power::Blast}, Power::None},
        PowerCase{"NotAPart", SpinnerPartType::None, {Power::Dash}, Power::None}),
    [](const auto& info) { return info.param.name; });

TEST_F(SStatsTest, SpinnerTotalsAreSumsWithPowersInBodyCoreTipOrder) {
    Zolva::Spinner& spinner = SpawnSpinner("Spinners/SpinnerNeutral_T1", {0, 0, 0});
    // Heavy body 0.5/1.0/1.2/0.3 + empty core 0.2 each + dash tip 0.2 each.
    SStats& total = *spinner.sStats;
    // Attack is 0.5 + 0.2 + 0.2 = 0.9, and the other three totals add up in the same way, for
    // example defense 1.2 + 0.2 + 0.2 = 1.6.
    EXPECT_NEAR(total.attack, 0.9f, 1e-5f);
    EXPECT_NEAR(total.endurance, 1.4f, 1e-5f);
    EXPECT_NEAR(total.defense, 1.6f, 1e-5f);
    EXPECT_NEAR(total.speed, 0.7f, 1e-5f);
    EXPECT_THAT(total.powerList, ElementsAre(Power::EmptyCore, Power::Dash));

    // GetPower would answer None for a body, but the totals take over its listed powers all the
    // same.
    spinner.partBody->powerList = {Power::Counter};
    spinner.partCore->powerList = {Power::Blast, Power::Dash};
    // The list is rebuilt and not appended to: the EmptyCore entry of the first totals is gone
    // afterwards.
    total.GetPartsStats();
    // A power listed by two parts is listed twice.
    EXPECT_THAT(total.powerList, ElementsAre(Power::Counter, Power::Blast, Power::Dash, Power::Dash));
    EXPECT_TRUE(total.HasPower(Power::Blast));
    EXPECT_FALSE(total.HasPower(Power::Steer));
}

TEST_F(SStatsTest, MissingPartKeepsThePreviousTotals) {
    Zolva::Spinner& spinner = SpawnSpinner("Spinners/SpinnerNeutral_T0", {0, 0, 0});
    SStats& total = *spinner.sStats;
    float attack = total.attack;
    // A large value on a part that is still there: a sum over the remaining parts would jump by
    // almost 50 and show up in the check.
    spinner.partTip->attack = 50.0f;
    spinner.partCore = nullptr;
    total.GetPartsStats();
    EXPECT_FLOAT_EQ(total.attack, attack);

    // Not on a spinner: nothing changes either.
    SStats& loose = Make("Loose").AddComponent<SStats>();
    loose.attack = 3.0f;
    // This object has stats but no spinner to read parts from, so the call must leave the value
    // set by hand.
    loose.GetPartsStats();
    EXPECT_FLOAT_EQ(loose.attack, 3.0f);
}

}  // namespace

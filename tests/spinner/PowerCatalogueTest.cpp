// The authored power catalogue and the player's saved parts that are re-equipped through it.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "support/SpinnerWorld.h"

namespace {

using Power = Zolva::SStats::Power;
using Zolva::SpinnerPartType;

// Checks that a power leads through the catalogue to a part prefab whose own stats name the same
// power, and that the saved choice of parts reaches the spinner by that path. The data manager is
// created with the fixture, so it exists before a spinner calls LoadSave.
class PowerCatalogueTest : public testing_support::SpinnerWorld {
protected:
    Zolva::DataManager& data = Make("Data").AddComponent<Zolva::DataManager>();
};

TEST_F(PowerCatalogueTest, EveryPowerHasAPartOfTheRightKindCarryingIt) {
    struct Entry {
        Power power;
        SpinnerPartType kind;
    };
    const Entry entries[] = {
        {Power::EmptyCore, SpinnerPartType::Core}, {Power::EmptyTip, SpinnerPartType::Tip},
        {Power::Dash, SpinnerPartType::Tip},       {Power::Steer, SpinnerPartType::Tip},
        {Power::Blast, SpinnerPartType::Core},     {Power::Counter, SpinnerPartType::Core},
        {Power::Bumper, SpinnerPartType::Tip}};
    for (const Entry& e : entries) {
        const Zolva::PowerData* power = data.GetPowerData(e.power);
        ASSERT_NE(power, nullptr) << static_cast<int>(e.power);
        EXPECT_EQ(power->powerType, e.power);
        // Stops the test here on an unset part, because the next line dereferences it.
        ASSERT_TRUE(power->part) << power->part.path;
        engine::GameObject* part = engine.scene.Instantiate(*power->part.Get());
        EXPECT_EQ(Zolva::SStats::GetPartType(*part), e.kind) << power->part.path;
        EXPECT_EQ(part->GetComponent<Zolva::SStats>()->GetPower(), e.power) << power->part.path;
        EXPECT_GT(part->GetComponent<Zolva::SStats>()->defense, 0.0f) << power->part.path;
    }
    EXPECT_EQ(data.GetPowerData(Power::None), nullptr);
    // The lookup of None accounts for the single error, so the lookups and instantiations in the
    // loop logged none.
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(PowerCatalogueTest, LoadSaveEquipsTheSavedCoreAndTip) {
    Zolva::Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T0", {0, 0, 0});
    s.LoadSave();
    // With nothing saved yet, the spinner ends up with the empty core.
    EXPECT_EQ(s.partCore->gameObject().name(), "EmptyCore");
    data.SetLastEquipedPart(SpinnerPartType::Core, Power::Counter);
    data.SetLastEquipedPart(SpinnerPartType::Tip, Power::Steer);
    s.LoadSave();
    EXPECT_EQ(s.partCore->gameObject().name(), "Counter");
    EXPECT_EQ(s.partTip->gameObject().name(), "Steer");
    // A default tip gives a cap of 50, so 40 shows that the movement values were taken again from
    // the newly equipped tip.
    EXPECT_FLOAT_EQ(s.spinnerPhysic.maxSpeed, 40.0f);
}

}  // namespace

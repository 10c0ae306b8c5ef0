// The spinner entity: creation from its template, Equip, visual-only mode and reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "spinner/PartBehaviours.h"
#include "spinner/SCore.h"
#include "spinner/STop.h"
#include "support/SpinnerWorld.h"

namespace {

using Power = Zolva::SStats::Power;
using Zolva::Spinner;
using Zolva::SpinnerPartType;

// Covers how a spinner wires its body, core and tip together, and how Equip, BuildSpinner,
// SetDisplayMode and OnReset change that wiring and the physics values that depend on it. Part
// loads the templates that the tests hand to Equip and BuildSpinner. Results are mostly read
// straight after the call; Frames runs only where a destroyed object has to be gone or a spinner
// has to stay put. Spawned spinners start in display mode, so physical-mode behaviour needs
// SetDisplayMode(false) or OnReset first.
class SpinnerTest : public testing_support::SpinnerWorld {
protected:
    const engine::Template& Part(const std::string& path) {
        auto* t = engine.resources.Load<engine::Template>(path);
        // ASSERT_NE works only in functions returning void, so this records the failure and names
        // the path.
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
};

TEST_F(SpinnerTest, CreationAssemblesTheParts) {
    Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T1", {0, 0, 0});
    ASSERT_NE(s.partBody, nullptr);
    ASSERT_NE(s.partCore, nullptr);
    ASSERT_NE(s.partTip, nullptr);
    EXPECT_EQ(s.partBody->gameObject().name(), "BodyNeutral1");
    EXPECT_EQ(s.state, Spinner::State::Normal);
    EXPECT_TRUE(s.displayMode());
    EXPECT_FALSE(s.isPlayer);
    // The parts point back at their spinner as well, so creation has to set the link in both
    // directions.
    EXPECT_EQ(s.core()->spinner.Get(), &s);
    EXPECT_EQ(s.tip()->spinner.Get(), &s);
    // The tip's move stats are in force, not the physics' own initial values.
    EXPECT_FLOAT_EQ(s.spinnerPhysic.maxSlopeAcc, s.tip()->maxSlopeAcc);
    // Guards the check above: if the tip's value equalled the default one, that check would pass
    // without anything having been taken from the tip.
    EXPECT_NE(s.spinnerPhysic.maxSlopeAcc, Zolva::SpinnerPhysic{}.maxSlopeAcc);
    EXPECT_FLOAT_EQ(s._bTime, 2.0f);
    EXPECT_NEAR(glm::length(s._defeatTumbleAngle), 1.0f, 1e-5f);
    // MatchesRegex has to match the whole name, so the template name, "id" and the digits must be
    // all there is.
    EXPECT_THAT(s.gameObject().name(), testing::MatchesRegex("SpinnerNeutral_T1id[0-9]+"));
}

TEST_F(SpinnerTest, EnemiesStartWithAHorizontalSpeedOfThree) {
    // Repeated because the starting direction is random: the length has to be 3 and y has to be 0
    // for every draw.
    for (int i = 0; i < 5; ++i) {
        Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T0", {0, 0, 0});
        EXPECT_NEAR(glm::length(s.spinnerPhysic.v3CurrentSpeed), 3.0f, 1e-5f);
        EXPECT_FLOAT_EQ(s.spinnerPhysic.v3CurrentSpeed.y, 0.0f);
    }
}

TEST_F(SpinnerTest, WrongFolderContentIsLoggedAndTheFirstChildUsed) {
    engine::GameObject& root = Make("Loose");
    engine::GameObject& folder = Make("TopFolder", &root);
    engine::GameObject& a = Make("A", &folder);
    a.AddComponent<Zolva::SStats>();
    Make("B", &folder);
    // Kept inactive until _tFolder is assigned, so that the spinner's start-up on activation
    // already finds the folder.
    root.SetActive(false);
    auto& s = root.AddComponent<Spinner>();
    s._tFolder = folder.transform();
    root.SetActive(true);
    EXPECT_TRUE(engine.log.Contains("Warning, part folder named TopFolder has 2 children instead of 1"));
    EXPECT_EQ(s.partBody.Get(), a.GetComponent<Zolva::SStats>());
}

TEST_F(SpinnerTest, EquippingATipReplacesItAndItsMoveStats) {
    Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T0", {0, 0, 0});
    std::vector<std::pair<SpinnerPartType, Power>> powers;
    int objects = 0;
    s.onEquipPartPower.AddListener([&](SpinnerPartType t, Power p) { powers.emplace_back(t, p); });
    s.onEquipPartObject.AddListener([&](const engine::Template&) { ++objects; });
    // A Ref compares equal to null once its object is destroyed, which a raw pointer could not
    // show after the swap.
    engine::Ref<engine::GameObject> oldTip(&s.partTip->gameObject());

    s.Equip(Part("Parts/Tips/Steer"));
    EXPECT_EQ(s.partTip->gameObject().name(), "Steer");
    EXPECT_NE(s.tip(), nullptr);
    EXPECT_EQ(s.tip()->spinner.Get(), &s);
    EXPECT_FLOAT_EQ(s.spinnerPhysic.maxSpeed, 40.0f);
    EXPECT_FLOAT_EQ(s.spinnerPhysic.maxMovementSpeed, 12.0f);
    // The core's power comes before the tip's, and a newly equipped part's power takes the place
    // of the old one in that order.
    EXPECT_THAT(s.sStats->powerList, testing::ElementsAre(Power::EmptyCore, Power::Steer));
    // The replaced tip is expected to be gone only after a frame; from then on the folder holds
    // one child again.
    Frames(1);
    EXPECT_EQ(s._bFolder->childCount(), 1);
    EXPECT_EQ(oldTip, nullptr);

    // Bodies and cores leave the move stats alone.
    s.Equip(Part("Parts/Bodies/BodyNeutral2"));
    s.Equip(Part("Parts/Cores/Blast"));
    EXPECT_FLOAT_EQ(s.spinnerPhysic.maxSpeed, 40.0f);
    EXPECT_EQ(s._bodyBehavior.Get(), s.partBody->GetComponent<Zolva::STop>());
    EXPECT_EQ(s.core()->spinner.Get(), &s);
    EXPECT_THAT(s.sStats->powerList, testing::ElementsAre(Power::Blast, Power::Steer));
    // The body raises no power event, so three Equip calls give two power events but three object
    // events, counted below.
    EXPECT_THAT(powers, testing::ElementsAre(std::pair{SpinnerPartType::Tip, Power::Steer},
                                             std::pair{SpinnerPartType::Core, Power::Blast}));
    EXPECT_EQ(objects, 3);
}

TEST_F(SpinnerTest, EquippingSomethingThatIsNotAPartChangesNothingButTheEvent) {
    Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T0", {0, 0, 0});
    engine::Ref<Zolva::SStats> tip = s.partTip;
    int objects = 0;
    s.onEquipPartObject.AddListener([&](const engine::Template&) { ++objects; });
    s.Equip(Part("Effects/SparkExplosion"));
    // A template that is no part leaves log lines and the object event behind, while the equipped
    // tip stays the same component.
    EXPECT_TRUE(engine.log.Contains(" SpinnerEquip : no folder"));
    EXPECT_TRUE(engine.log.Contains("aaa"));
    EXPECT_EQ(s.partTip, tip);
    EXPECT_EQ(objects, 1);
    Frames(1);
    EXPECT_EQ(engine.scene.Find("SparkExplosion"), nullptr);
}

TEST_F(SpinnerTest, DisplayCopiesThatCannotSwitchBackStayVisualOnly) {
    Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T0", {0, 0, 0});
    s.canSwitchBackToPhysicalMode = false;
    // The flag blocks the change from display to physical mode, so this call leaves displayMode()
    // true until the flag is set again.
    s.SetDisplayMode(false);
    EXPECT_TRUE(s.displayMode());
    s.canSwitchBackToPhysicalMode = true;
    s.SetDisplayMode(false);
    EXPECT_FALSE(s.displayMode());
}

TEST_F(SpinnerTest, CoreChargesOnlyInPhysicalMode) {
    Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T0", {0, 0, 0});
    s.Equip(Part("Parts/Cores/Counter"));
    // Taken after Equip, which replaces the core; a reference from before it would point at the
    // old one.
    Zolva::SCore& core = *s.core();
    EXPECT_TRUE(core._hasActivePower);
    EXPECT_EQ(core.power, Power::Counter);
    EXPECT_FLOAT_EQ(core._chargeSpeedMultiplier, 0.25f);
    EXPECT_FALSE(core._isActive);
    s.SetDisplayMode(false);
    EXPECT_TRUE(core._isActive);
    s.SetDisplayMode(true);
    EXPECT_FALSE(core._isActive);
}

TEST_F(SpinnerTest, ResetPutsThePlayerAtRestInPhysicalMode) {
    // The floor matters for the end of the test, where the reset spinner runs 30 frames in
    // physical mode and must stay at its spawn point.
    MakeFlatArena();
    Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T0", {1, 0, 1});
    // Everything the reset has to restore is disturbed first: the state, the rotation, the body's
    // local offset and a physics limit.
    s.state = Spinner::State::Defeat;
    s.transform().SetEulerAngles({10, 20, 30});
    s.body->SetLocalPosition({0, 3, 0});
    s.spinnerPhysic.maxSpeed = 1.0f;
    s.OnReset();
    EXPECT_EQ(s.state, Spinner::State::Normal);
    EXPECT_EQ(s.spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
    EXPECT_FALSE(s.displayMode());
    EXPECT_EQ(s.body->localPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::length(s.transform().eulerAngles()), 0.0f, 1e-4f);
    // The 1 written above must not survive: the limit is back at the value of the template's
    // parts.
    EXPECT_FLOAT_EQ(s.spinnerPhysic.maxSpeed, 50.0f);
    Frames(30);
    EXPECT_NEAR(glm::distance(s.transform().position(), glm::vec3(1, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(SpinnerTest, BuildSpinnerTakesTheBodyAndTheTipsMoveStats) {
    Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T0", {0, 0, 0});
    s.BuildSpinner(Part("Parts/Bodies/BodyNeutral1"), Part("Parts/Cores/Blast"), Part("Parts/Tips/Steer"));
    EXPECT_EQ(s.partBody->gameObject().name(), "BodyNeutral1");
    // The Blast core passed in is not equipped either, so of the three arguments only the body
    // replaces an object.
    EXPECT_EQ(s.partCore->gameObject().name(), "EmptyCore");
    // Only the tip's move stats are taken; the tip itself stays.
    EXPECT_EQ(s.partTip->gameObject().name(), "Dash");
    EXPECT_FLOAT_EQ(s.spinnerPhysic.maxSpeed, 40.0f);
}

}  // namespace

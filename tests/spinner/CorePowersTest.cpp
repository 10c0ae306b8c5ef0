// Core powers and body reactions in a fight: the charge over the core's charge time, the blast
// pushing the spinners in range away, the counter throwing a charging attacker back, and the
// storm strike body's late kick.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "combat/Combat.h"
#include "engine/render/ParticleSystem.h"
#include "spinner/SStats.h"
#include "spinner/TipWorld.h"

namespace {

using Zolva::SCore;
using Zolva::Spinner;
using Zolva::SStats;

class CorePowersTest : public testing_support::TipWorld {
protected:
    // The fight's enemy folder, as the combat controller holds it.
    void MakeCombat() {
        combat = &SpinnerWorld::Make("Combat").AddComponent<Zolva::Combat>();
        combat->_SpinnerFolder = SpinnerWorld::Make("SpinnerFolder").transform();
    }
    Spinner& Enemy(const std::string& core, const glm::vec3& at) {
        Spinner& s = SpawnEnemy(core, at);
        if (combat) s.transform().SetParent(combat->_SpinnerFolder.Get(), true);
        if (SCore* c = s.core()) c->combatManager = combat;
        return s;
    }
    // Totals of attack 1 and defense 1: a plain push-back of 2 + 1 / 1 x 10 = 12.
    static void EvenStats(Spinner& s) {
        s.sStats->attack = 1.0f;
        s.sStats->defense = 1.0f;
    }
    int CountRoots(const std::string& name) const {
        int n = 0;
        for (engine::Transform* root : engine.scene.roots()) n += root->gameObject().name() == name;
        return n;
    }

    Zolva::Combat* combat = nullptr;
};

TEST_F(CorePowersTest, ACoreChargesOverItsChargeTimeAndStopsWhenFull) {
    struct Case {
        const char* core;
        float chargeTime;  // from the part's stats
    };
    float x = 0.0f;
    for (const Case& c : {Case{"Parts/Cores/Blast", 6.0f}, Case{"Parts/Cores/Counter", 4.0f}}) {
        SCOPED_TRACE(c.core);
        SCore& core = *SpawnEnemy(c.core, {x, 0.0f, 0.0f}).core();
        x += 5.0f;
        ASSERT_FLOAT_EQ(core._chargeTime, c.chargeTime);
        core.Toggle(true);
        int halfway = static_cast<int>(c.chargeTime * 30.0f);
        Frames(halfway);
        EXPECT_NEAR(core._charge, 0.5f, 1e-4f);
        EXPECT_FALSE(core._isChargeFull);
        EXPECT_FALSE(core._chargedVFX->isPlaying());
        Frames(halfway + 1);
        EXPECT_TRUE(core._isChargeFull);
        EXPECT_TRUE(core._chargedVFX->isPlaying());
        float full = core._charge;
        Frames(30);
        EXPECT_EQ(core._charge, full);
        // Switching off, or on again, starts over from zero.
        core.Toggle(false);
        EXPECT_EQ(core._charge, 0.0f);
        EXPECT_FALSE(core._isChargeFull);
        EXPECT_FALSE(core._chargedVFX->isPlaying());
        Frames(30);
        EXPECT_EQ(core._charge, 0.0f);
    }
}

TEST_F(CorePowersTest, ACoreWithoutPowerNeverChargesAndAZeroChargeTimeFallsBackToFive) {
    SCore& empty = *SpawnEnemy("Parts/Cores/EmptyCore").core();
    empty.Toggle(true);
    Frames(60);
    EXPECT_FALSE(empty._isActive);
    EXPECT_EQ(empty._charge, 0.0f);

    SCore& core = *SpawnEnemy("Parts/Cores/Blast").core();
    core.sStats->chargeTime = 0.0f;
    core._Init();
    EXPECT_EQ(engine.log.Count("charge time set at 0, setting it at 5 as default value"), 1);
    EXPECT_FLOAT_EQ(core._chargeTime, 5.0f);
    EXPECT_FLOAT_EQ(core._chargeSpeedMultiplier, 0.2f);
}

TEST_F(CorePowersTest, ACoreListingATipPowerChargesButFiresNothing) {
    MakeCombat();
    Spinner& player = SpawnPlayer();
    Spinner& enemy = Enemy("Parts/Cores/Blast", {0.0f, 0.0f, 5.0f});
    SCore& core = *enemy.core();
    core.sStats->powerList = {SStats::Power::Dash};
    core._Init();
    core.Toggle(true);
    Frames(400);
    ASSERT_TRUE(core._isChargeFull);
    core.OnImpact();
    core.OnOtherImpact(player);
    EXPECT_EQ(player.spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
    EXPECT_TRUE(core._isChargeFull);
    EXPECT_EQ(CountRoots("BlastWave"), 0);
}

TEST_F(CorePowersTest, AnEnemyBlastPushesEverySpinnerInRangeAway) {
    MakeCombat();
    Spinner& player = SpawnPlayer();
    Spinner& blaster = Enemy("Parts/Cores/Blast", {0.0f, 0.0f, 5.0f});
    Spinner& near = Enemy("", {0.0f, 0.0f, 17.5f});
    Spinner& far = Enemy("", {-15.0f, 0.0f, -15.0f});
    Spinner& down = Enemy("", {5.0f, 0.0f, 5.0f});
    down.state = Spinner::State::Defeat;
    for (Spinner* s : {&player, &blaster, &near, &far, &down})
        s->spinnerPhysic.v3CurrentSpeed = glm::vec3(0.0f);
    SCore& core = *blaster.core();
    core._isChargeFull = true;
    core._charge = 1.0f;
    engine.log.ClearCapture();

    core.OnImpact();
    // 25 / 5 x 30 away from the blaster; 25 / 12.5 x 30 at 12.5; nothing at the range (25) or for
    // the defeated.
    EXPECT_NEAR(glm::distance(player.spinnerPhysic.v3CurrentSpeed, glm::vec3(0, 0, -150)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(near.spinnerPhysic.v3CurrentSpeed, glm::vec3(0, 0, 60)), 0.0f, 1e-3f);
    EXPECT_EQ(far.spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
    EXPECT_EQ(down.spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
    EXPECT_EQ(blaster.spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
    // The blaster is among the enemies but does not blast itself: no distance of 0, no error.
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
    EXPECT_EQ(CountRoots("BlastWave"), 1);
    EXPECT_FALSE(core._isChargeFull);
    EXPECT_EQ(core._charge, 0.0f);

    // Spent: the next impact blasts nothing until the charge is full again.
    player.spinnerPhysic.v3CurrentSpeed = glm::vec3(0.0f);
    core.OnImpact();
    EXPECT_EQ(player.spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
}

TEST_F(CorePowersTest, ThePlayersBlastPushesTheEnemiesOnly) {
    MakeCombat();
    Spinner& player = SpawnPlayer("Parts/Cores/Blast");
    Spinner& enemy = Enemy("", {5.0f, 0.0f, 0.0f});
    SCore& core = *player.core();
    core.combatManager = combat;
    core._isChargeFull = true;
    core.OnImpact();
    EXPECT_NEAR(glm::distance(enemy.spinnerPhysic.v3CurrentSpeed, glm::vec3(150, 0, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(player.spinnerPhysic.v3CurrentSpeed, glm::vec3(0.0f));
    EXPECT_FALSE(engine.log.Contains("BlastDistance is 0"));
}

TEST_F(CorePowersTest, AFullCounterThrowsTheAttackerBackThreeTimesHarder) {
    struct Case {
        const char* name;
        bool counterFull;
        Spinner::State attacker;
        float push;  // the attacker's speed after its impact
    };
    const Case cases[] = {
        {"charging attacker: 3 x 3 x 12", true, Spinner::State::Charging, 108.0f},
        {"normal attacker", true, Spinner::State::Normal, 36.0f},
        {"counter not charged", false, Spinner::State::Charging, 36.0f},
    };
    float z = -10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.log.ClearCapture();
        // Apart, so that only the impact called here happens.
        Spinner& attacker = SpawnEnemy("", {0.0f, 0.0f, z});
        Spinner& defender = SpawnEnemy("Parts/Cores/Counter", {2.0f, 0.0f, z});
        z += 5.0f;
        EvenStats(attacker);
        EvenStats(defender);
        attacker.state = c.attacker;
        SCore& counter = *defender.core();
        counter._isChargeFull = c.counterFull;
        attacker.Impact(defender);
        EXPECT_NEAR(glm::length(attacker.spinnerPhysic.v3CurrentSpeed), c.push, 1e-3f);
        EXPECT_LT(attacker.spinnerPhysic.v3CurrentSpeed.x, 0.0f);
        EXPECT_EQ(engine.log.Count(" is using counter on "), c.counterFull ? 1 : 0);
        EXPECT_FALSE(counter._isChargeFull);
    }
}

TEST_F(CorePowersTest, TheStormStrikeBodyKicksTheSpinnerItHitsAFifthOfASecondLater) {
    // Equipped, so that the spinner knows its body behaviour.
    Spinner& storm = SpawnEnemy("Parts/Bodies/BodyStorm0");
    Spinner& hit = SpawnEnemy("", {3.0f, 0.0f, 0.0f});
    EvenStats(storm);
    EvenStats(hit);
    // Held still, so that only the kick changes its velocity.
    hit.SetDisplayMode(true);
    storm.Impact(hit);
    int strikes = 0;
    for (engine::Transform* child : hit.transform().children())
        strikes += child->gameObject().name() == "LightningStrike";
    EXPECT_EQ(strikes, 1);
    hit.spinnerPhysic.v3CurrentSpeed = {6.0f, 0.0f, 0.0f};
    Frames(11);
    EXPECT_FLOAT_EQ(hit.spinnerPhysic.v3CurrentSpeed.x, 6.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(hit.spinnerPhysic.v3CurrentSpeed.x, 9.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(hit.spinnerPhysic.v3CurrentSpeed.x, 9.0f);
}

}  // namespace

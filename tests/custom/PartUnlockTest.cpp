// Powers won from defeated enemies on the real scene: core then tip, only real powers the player
// does not own, one per part; each new one stores the flag, unlocks the garage button at once
// (white label, no lock mark) and shows its badge. The button's lock follows the stored flag.
#include <gmock/gmock.h>

#include "custom/CustomSceneFixture.h"
#include "custom/PartUnlockManager.h"
#include "engine/ui/Text.h"

using testing::ElementsAre;

namespace {

class PartUnlockTest : public testing_support::CustomSceneFixture {
protected:
    // The enemies of a level-1 fight on Map0, the first fitted with these parts.
    Zolva::Spinner& EnemyWith(const char* core, const char* tip) {
        StartFight();
        Zolva::Spinner& enemy = *Enemies().front();
        for (const char* part : {core, tip}) enemy.Equip(*engine.resources.Load<engine::Template>(part));
        return enemy;
    }
    bool BadgeShown() const { return home()._bGaragePastille->activeSelf(); }
    bool LockShown() const { return garageButton().transform().GetChild(1)->gameObject().activeSelf(); }
    glm::vec4 LabelColour() const {
        return garageButton().gameObject().GetComponentInChildren<engine::Text>(true)->color;
    }
};

TEST_F(PartUnlockTest, ADefeatedEnemyGivesItsCoreThenItsTipAndUnlocksTheGarageAtOnce) {
    Load();
    EXPECT_FALSE(garageButton().interactable());
    EXPECT_TRUE(LockShown());
    EXPECT_NEAR(LabelColour().r, 0x49 / 255.0f, 1e-4f);
    EXPECT_FALSE(BadgeShown());

    Zolva::Spinner& enemy = EnemyWith("Parts/Cores/Blast", "Parts/Tips/Dash");
    engine.log.ClearCapture();
    enemy._OnDefeat();
    EXPECT_THAT(cores().listElements(), ElementsAre(Power::EmptyCore, Power::Blast));
    EXPECT_THAT(tips().listElements(), ElementsAre(Power::Steer, Power::Dash));
    ASSERT_EQ(engine.log.Count("Added "), 2);
    const auto& lines = engine.log.Captured();
    auto at = [&](const char* text) {
        return std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l.text == text; }) -
               lines.begin();
    };
    EXPECT_LT(at("Added core : Blast"), at("Added tip : Dash")) << "the core comes first";
    EXPECT_TRUE(data().HasUnlockedPower());
    EXPECT_EQ(engine.prefs().GetString("INVENTORY_TIP1", ""), R"({"listElementsOwned":[2,1]})")
        << "saved at once";

    // Usable without a restart, with the badge, once back home.
    game().SetState(Zolva::Game::States::Home);
    Frames(1);
    EXPECT_TRUE(garageButton().interactable());
    EXPECT_FALSE(LockShown());
    EXPECT_EQ(LabelColour(), glm::vec4(1.0f));
    EXPECT_TRUE(BadgeShown());
    OpenCustomisation();
    EXPECT_EQ(garage().currentMode, Mode::Custom);
    EXPECT_FALSE(BadgeShown()) << "the badge goes once the button is pressed";
}

// What each enemy of one fight gives, in turn: nothing for the empty placeholders, for what is
// owned or for a part without powers; only the first power of a part with several; nothing again
// for a power won from an earlier enemy.
TEST_F(PartUnlockTest, OnlyTheFirstRealPowerThePlayerLacksIsAdded) {
    struct Case {
        const char* what;
        std::vector<Power> corePowers, tipPowers;
        std::vector<Power> cores, tips;  // the collections after this enemy
    };
    const Case cases[] = {
        {"empty core, owned steering tip",
         {Power::EmptyCore},
         {Power::Steer},
         {Power::EmptyCore},
         {Power::Steer}},
        {"no powers listed", {}, {}, {Power::EmptyCore}, {Power::Steer}},
        {"several powers: the first",
         {Power::Counter, Power::Blast},
         {Power::EmptyTip, Power::Bumper},
         {Power::EmptyCore, Power::Counter},
         {Power::Steer}},
        {"the same again",
         {Power::Counter},
         {Power::Steer},
         {Power::EmptyCore, Power::Counter},
         {Power::Steer}},
    };
    engine.prefs().SetInt("LEVEL1", 6);  // Map5: four enemies
    Load();
    StartFight();
    std::vector<Zolva::Spinner*> enemies = Enemies();
    ASSERT_GE(enemies.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        home().EnablePastilleGarage(false);
        const size_t before = cores().listElements().size() + tips().listElements().size();
        enemies[i]->partCore->powerList = c.corePowers;
        enemies[i]->partTip->powerList = c.tipPowers;
        enemies[i]->_OnDefeat();
        EXPECT_THAT(cores().listElements(), testing::ElementsAreArray(c.cores));
        EXPECT_THAT(tips().listElements(), testing::ElementsAreArray(c.tips));
        const bool added = c.cores.size() + c.tips.size() > before;
        EXPECT_EQ(BadgeShown(), added);
    }
    EXPECT_TRUE(data().HasUnlockedPower());
}

TEST_F(PartUnlockTest, TheStoredFlagUnlocksTheButtonAtStartUp) {
    StoreUnlocked(R"({"listElementsOwned":[-1,3]})");
    Load();
    EXPECT_TRUE(garageButton().interactable());
    EXPECT_FALSE(LockShown());
    EXPECT_FALSE(BadgeShown()) << "the badge marks a new unlock, not a stored one";
}

TEST_F(PartUnlockTest, ALockedButtonDoesNotOpenTheCustomisation) {
    Load();
    Frames(1);
    engine.input.scripted.Click(kGarageButton);
    Frames(3);
    EXPECT_EQ(garage().currentMode, Mode::Merge);
    EXPECT_FALSE(home().window_Custom->activeSelf());
}

}  // namespace

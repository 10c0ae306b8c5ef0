// The reward chests on the real scene: a won fight's spinners and level reward reach the grid
// last added first along timed jump arcs; a full grid keeps the rest in the chest, stored, with
// the platform up; bonus bubbles come at their odds and tier; an entry without a template waits
// and is named; the combat chest records enemies only and closes after the last one landed.
#include <gmock/gmock.h>

#include "data/DataManager.h"
#include "engine/render/ParticleSystem.h"
#include "merge/ChestFixture.h"
#include "merge/MergeGridSlot.h"

using testing::ElementsAre;
using testing::HasSubstr;
using Zolva::MergeFamily;
using Zolva::ObjectStoredInChest;

namespace {

class ChestTest : public testing_support::ChestFixture {
protected:
    // The object lying in cell (x, y); null when empty.
    Zolva::MergeGridObject* At(int x, int y) const { return grid().GetSlot(x, y, true)->gridObject(); }
    static float Distance(const Zolva::MergeGridObject& o, const Zolva::MergeGridSlot& slot) {
        return glm::distance(o.transform().position(), slot.objectParent().position());
    }
};

TEST_F(ChestTest, AThirdWinDeliversTheLevelUpItemFirstThenTheDefeatedEnemies) {
    engine.prefs().SetInt("LEVEL1", 3);  // the win brings the level to 4
    Load();
    chest()._chanceToBubbleSpinner = 0.0f;
    StartFight();
    const std::vector<Zolva::Spinner*> enemies = Enemies();
    ASSERT_GE(enemies.size(), 2u);
    for (Zolva::Spinner* s : enemies) s->tier = 3;  // every enemy counts as a tier-0 spinner
    DefeatAll(enemies);
    game().Win();
    // Home switched merge mode on inside the state change; the reward joined right after.
    std::vector<ObjectStoredInChest> expected(enemies.size(), {0, MergeFamily::SpinnerNeutral, false});
    expected.push_back({0, MergeFamily::MergeLevelUp, false});
    EXPECT_EQ(chest().listObjects(), expected);
    EXPECT_TRUE(combatChest().listSpinners.empty());

    Frames(31);  // 0.5 s: the delivery
    ASSERT_EQ(At(0, 0)->family(), MergeFamily::MergeLevelUp);
    for (size_t k = 1; k <= enemies.size(); ++k) EXPECT_EQ(At(static_cast<int>(k), 0)->family(), MergeFamily::SpinnerNeutral);
    EXPECT_TRUE(chest().listObjects().empty());
    EXPECT_EQ(StoredChest(), R"({"listObjects":[]})");
    EXPECT_TRUE(chest().isOpening());

    // The k-th takes off 0.35 + 0.25 k s after the delivery and lands 0.45 s later.
    Zolva::MergeGridSlot& first = *grid().GetSlot(0, 0, true);
    Zolva::MergeGridSlot& second = *grid().GetSlot(1, 0, true);
    EXPECT_EQ(At(0, 0)->transform().localScale(), glm::vec3(0.0f)) << "waiting in the chest";
    Seconds(0.34f);
    EXPECT_GT(Distance(*At(0, 0), first), 1.0f);
    Seconds(0.5f);
    EXPECT_LT(Distance(*At(0, 0), first), 1e-3f) << "landed at 0.80 s";
    EXPECT_GT(Distance(*At(1, 0), second), 0.1f) << "in the air until 1.05 s";
    Seconds(0.3f);
    EXPECT_LT(Distance(*At(1, 0), second), 1e-3f);
    Seconds(2.0f);
    EXPECT_TRUE(chest().isClosing());
    EXPECT_FLOAT_EQ(PlatformY(), Zolva::MergeDemoScript::kHiddenPlatformY) << "everything delivered: it sinks";
}

TEST_F(ChestTest, AFullGridKeepsTheRestInTheStoreAndThePlatformUp) {
    Load();
    Seconds(1.0f);
    chest()._chanceToBubbleSpinner = 0.0f;
    FillGridLeaving(2);
    chest().AddObjectDataInChest(MergeFamily::SpinnerNeutral, 0, false);
    chest().AddObjectDataInChest(MergeFamily::SpinnerNeutral, 1, false);
    chest().AddObjectDataInChest(MergeFamily::FragNeutral, 1, false);
    EnterMerge();
    Seconds(3.0f);
    EXPECT_THAT(chest().listObjects(), ElementsAre(ObjectStoredInChest{0, MergeFamily::SpinnerNeutral, false}));
    EXPECT_EQ(StoredChest(), R"({"listObjects":[{"tier":0,"family":2,"isBubble":false}]})");
    EXPECT_FALSE(grid().HasFreeSpace());
    EXPECT_TRUE(chest().isClosing());
    EXPECT_FLOAT_EQ(PlatformY(), PlatformUpY());

    // The next visit with room delivers it and the platform goes down.
    grid().GetSlot(4, 4, true)->UnsetGridObject(true);
    Frames(1);
    EnterMerge();
    Seconds(3.0f);
    EXPECT_TRUE(chest().listObjects().empty());
    EXPECT_EQ(At(4, 4)->family(), MergeFamily::SpinnerNeutral);
    EXPECT_FLOAT_EQ(PlatformY(), Zolva::MergeDemoScript::kHiddenPlatformY);
}

// The bonus bubble that finds the grid full ends the delivery; the entries still waiting keep
// the platform up (it used to sink over them).
TEST_F(ChestTest, ABonusBubbleFillingTheGridLeavesThePlatformUpOverWaitingEntries) {
    Load();
    Seconds(1.0f);
    chest()._chanceToBubbleSpinner = 1.0f;
    FillGridLeaving(1);
    chest().AddObjectDataInChest(MergeFamily::SpinnerNeutral, 0, false);
    chest().AddObjectDataInChest(MergeFamily::FragNeutral, 0, false);
    EnterMerge();
    Seconds(3.0f);
    EXPECT_THAT(chest().listObjects(), ElementsAre(ObjectStoredInChest{0, MergeFamily::SpinnerNeutral, false}));
    EXPECT_EQ(At(4, 4)->family(), MergeFamily::FragNeutral);
    EXPECT_FLOAT_EQ(PlatformY(), PlatformUpY());
}

TEST_F(ChestTest, AnEntryWithoutATemplateWaitsInTheChestAndIsNamed) {
    Load();
    Seconds(1.0f);
    chest()._chanceToBubbleSpinner = 0.0f;
    chest().AddObjectDataInChest(MergeFamily::SpinnerNeutral, 42, false);
    EXPECT_TRUE(engine.log.Contains("AddObjectDataInChest : the merge data has no template for SpinnerNeutral (2) tier 42"));
    chest().AddObjectDataInChest(static_cast<MergeFamily>(99), 0, true);
    EXPECT_TRUE(engine.log.Contains("no template for bubble of ? (99) tier 0"));
    chest().AddObjectDataInChest(MergeFamily::FragNeutral, 0, false);
    engine.log.ClearCapture();
    EnterMerge();
    Seconds(1.0f);
    EXPECT_THAT(Objects(), testing::Contains("FragNeutral:0"));
    EXPECT_THAT(chest().listObjects(), ElementsAre(ObjectStoredInChest{42, MergeFamily::SpinnerNeutral, false},
                                                   ObjectStoredInChest{0, static_cast<MergeFamily>(99), true}));
    EXPECT_TRUE(engine.log.Contains("_SpawnSpinnersOnGrid : the merge data has no template for SpinnerNeutral (2) tier 42"));
    EXPECT_FLOAT_EQ(PlatformY(), PlatformUpY()) << "something still waits";
}

TEST_F(ChestTest, TheWaitingListsComeBackFromTheStoreAtStartUp) {
    engine.prefs().SetString("MERGECHEST1", R"({"listObjects":[{"tier":1,"family":2,"isBubble":false}]})");
    engine.prefs().SetString("COMBATCHEST1", R"({"listObjects":[{"tier":0,"family":2,"isBubble":false}]})");
    Load();
    chest()._chanceToBubbleSpinner = 0.0f;
    // Start-up enters the garage: the combat chest's spinner joins the restored entry.
    EXPECT_THAT(chest().listObjects(), ElementsAre(ObjectStoredInChest{1, MergeFamily::SpinnerNeutral, false},
                                                   ObjectStoredInChest{0, MergeFamily::SpinnerNeutral, false}));
    EXPECT_EQ(data().GetString(Zolva::CombatChestSpinner::COMBATCHEST, ""), R"({"listObjects":[]})");
    Seconds(0.6f);
    EXPECT_TRUE(chest().listObjects().empty());
    EXPECT_EQ(Objects().size(), 3u) << "the first launch's spinner and the two rewards";
}

TEST_F(ChestTest, ADamagedStoredListIsKeptAsideAndTheChestStartsEmpty) {
    engine.prefs().SetString("MERGECHEST1", "{broken");
    Load();
    EXPECT_TRUE(chest().listObjects().empty());
    EXPECT_EQ(engine.prefs().GetString("MERGECHEST_BACKUP1", ""), "{broken");
}

TEST_F(ChestTest, BonusBubblesComeAtTheirOddsWithATierSetByTheBestSpinner) {
    Load();
    Seconds(1.0f);
    ASSERT_FLOAT_EQ(chest()._chanceToBubbleSpinner, 0.2f);
    auto deliverOne = [this] {
        chest().AddObjectDataInChest(MergeFamily::FragNeutral, 0, false);
        chest()._SpawnSpinnersOnGrid();
        std::vector<std::string> delivered = Objects();
        for (int x = 0; x < 5; ++x) grid().GetSlot(x, 0, true)->UnsetGridObject(true);
        Frames(1);
        return delivered;
    };
    int bubbles = 0;
    const int draws = 400;
    for (int i = 0; i < draws; ++i) {
        std::vector<std::string> objects = deliverOne();
        for (const std::string& o : objects)
            if (o.rfind("bubble:", 0) == 0) {
                ++bubbles;
                EXPECT_EQ(o, "bubble:SpinnerNeutral:2") << "best spinner below tier 5";
            }
    }
    // 80 expected; three standard deviations either way.
    EXPECT_NEAR(bubbles, draws * 0.2, 3.0 * std::sqrt(draws * 0.2 * 0.8));

    grid().GetSlot(2, 2, true)->UnsetGridObject(true);
    grid().Add(MergeFamily::SpinnerNeutral, 5, 2, 2);
    Frames(1);
    chest()._chanceToBubbleSpinner = 1.0f;
    EXPECT_THAT(deliverOne(), testing::Contains("bubble:SpinnerNeutral:4"));
}

// Trails and landing puffs are made during the first deliveries and played again afterwards:
// a later delivery adds nothing to the scene. A trail follows its object and stops 0.5 s after
// the landing.
TEST_F(ChestTest, DeliveryEffectsArePooledAndATrailFollowsItsObjectUntilItLands) {
    Load();
    Seconds(1.0f);
    chest()._chanceToBubbleSpinner = 0.0f;
    auto effects = [this](const char* name) {
        std::vector<engine::ParticleSystem*> found;
        for (engine::Transform* root : engine.scene.roots())
            if (root->gameObject().name().find(name) != std::string::npos)
                if (auto* p = root->gameObject().GetComponent<engine::ParticleSystem>()) found.push_back(p);
        return found;
    };
    auto deliverTen = [this] {
        for (int i = 0; i < 10; ++i) chest().AddObjectDataInChest(MergeFamily::FragNeutral, 0, false);
        chest()._SpawnSpinnersOnGrid();
    };
    deliverTen();
    Seconds(0.55f);  // the first object is in the air
    Zolva::MergeGridObject& flying = *At(0, 0);
    const std::vector<engine::ParticleSystem*> trails = effects("ChestTrail");
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_TRUE(trails[0]->isEmitting());
    EXPECT_LT(glm::distance(trails[0]->transform().position(), flying.transform().position()), 1e-4f);
    Seconds(0.8f);  // landed at 0.80 s; the trail stops at 1.30 s
    EXPECT_FALSE(trails[0]->isEmitting());
    while (chest().IsBusy()) Frames(1);
    EXPECT_EQ(effects("ChestTrail").size(), Zolva::MergeChestSpinner::kEffectPool);
    EXPECT_EQ(effects("ChestLanding").size(), Zolva::MergeChestSpinner::kEffectPool);

    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 2; ++y) grid().GetSlot(x, y, true)->UnsetGridObject(true);
    Frames(1);
    const size_t before = engine.scene.roots().size();
    deliverTen();
    while (chest().IsBusy()) Frames(1);
    EXPECT_EQ(engine.scene.roots().size(), before);
    EXPECT_EQ(Objects().size(), 11u);
}

// Arrivals are told by each spinner's end-of-flight event (the defeat flight lasts 2 s); the
// defeat itself hands the spinner over (the third-win test above).
TEST_F(ChestTest, TheCombatChestRecordsEnemiesOnlyAndClosesAfterTheLastLanded) {
    Load();
    StartFight();
    Zolva::Spinner& enemy = *Enemies()[0];
    enemy.tier = 2;
    combatChest().AddIncomingSpinner(enemy);
    EXPECT_EQ(enemy.bEndTr->position(), combatChest().transform().parent()->position()) << "it flies into the chest";
    Zolva::Spinner& other = playerSpinner();  // stands in for a second enemy below
    combatChest().AddIncomingSpinner(other);
    EXPECT_THAT(combatChest().listSpinners, ElementsAre(ObjectStoredInChest{0, MergeFamily::SpinnerNeutral, false}))
        << "one tier-0 spinner whatever the enemy's tier, and never the player's own";
    EXPECT_TRUE(combatChest().isOpening());

    other.isPlayer = false;
    combatChest().AddIncomingSpinner(other);
    EXPECT_EQ(data().GetString(Zolva::CombatChestSpinner::COMBATCHEST, ""),
              R"({"listObjects":[{"tier":0,"family":2,"isBubble":false},{"tier":0,"family":2,"isBubble":false}]})");
    enemy.onFollowBezierCurveEnd.Invoke(enemy);
    Seconds(0.5f);
    EXPECT_FALSE(combatChest().isClosing()) << "one still flying";
    other.onFollowBezierCurveEnd.Invoke(other);
    Seconds(0.15f);
    EXPECT_FALSE(combatChest().isClosing());
    Seconds(0.1f);
    EXPECT_TRUE(combatChest().isClosing()) << "0.2 s after the last one landed";
    other.isPlayer = true;
}

TEST_F(ChestTest, AFightAboutToStartEmptiesTheCombatChest) {
    Load();
    StartFight();
    Enemies()[0]->_OnDefeat();
    ASSERT_EQ(combatChest().listSpinners.size(), 1u);
    combat().SwitchState(Zolva::StateCombat::WaitForInput);
    EXPECT_TRUE(combatChest().listSpinners.empty());
    EXPECT_EQ(combatChest()._nbIncomingSpinners, 0);
    EXPECT_TRUE(combatChest().isClosing()) << "a lid left open by the last fight shuts";
}

}  // namespace

namespace {

// The lid's front edge direction (its local +z) in the chest's frame: (0, 0, 1) shut, up open.
glm::vec3 LidFront(const engine::Transform& lid) {
    return lid.localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

TEST_F(ChestTest, TheLidSwingsOpenWithAnOvershootAndFallsShut) {
    Load();
    Zolva::BaseChest& lidded = combatChest();
    engine::Transform& lid = *lidded._coverTransform;
    lidded.Open();
    Seconds(0.3f);
    EXPECT_LT(LidFront(lid).z, -0.02f) << "out-back swings past upright before settling";
    lidded.Open();  // a second Open while opening changes nothing
    Seconds(0.2f);
    EXPECT_NEAR(LidFront(lid).y, 1.0f, 1e-4f);
    EXPECT_NEAR(LidFront(lid).z, 0.0f, 1e-3f);
    lidded.Close();
    EXPECT_TRUE(lidded.isClosing());
    EXPECT_FALSE(lidded.isOpening());
    Seconds(0.3f);
    EXPECT_GT(LidFront(lid).y, 0.5f) << "in-circ: slow at first";
    Seconds(0.3f);
    EXPECT_NEAR(std::remainder(lid.localEulerAngles().x, 360.0f), 0.01f, 1e-3f);
    EXPECT_NEAR(std::remainder(lid.localEulerAngles().y, 360.0f), 0.0f, 1e-3f);
}

}  // namespace

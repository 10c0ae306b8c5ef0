// The merge rule and the product rule over small families built in code, and the authored
// "MergeDatas" asset as combat reads it.
#include <gmock/gmock.h>

#include <filesystem>
#include <memory>

#include "engine/scene/Template.h"
#include "framework/GameTypes.h"
#include "merge/SO_MergeDatas.h"
#include "spinner/Spinner.h"
#include "support/SceneFixture.h"

namespace Zolva {
// Readable failures.
inline void PrintTo(ResultCanMergeWith r, std::ostream* os) {
    *os << ToString(r);
}
// Must stay in the same namespace as MergeProduct, because googletest finds PrintTo through the
// namespace of the argument's type.
inline void PrintTo(const MergeProduct& p, std::ostream* os) {
    *os << ToString(p.family) << " tier " << p.tier;
}
}  // namespace Zolva

using Zolva::FamilyMergeCondition;
using Zolva::MergeConditions;
using Zolva::MergeFamily;
using Zolva::MergeProduct;
using Zolva::ResultCanMergeWith;
using Zolva::SO_MergeDatas;
using Zolva::SO_MergeFamily;

namespace {

// Families named after what they show (the numbers are only persisted labels here):
//   Plain (SpinnerNeutral, 4 tiers), Ignore (FragNeutral, 4 tiers, IgnoreTier),
//   Upgrading (SpinnerBow, 3 tiers, IgnoreTier, then tier 0 of SpinnerStorm),
//   Needy (FragStorm, 2 tiers, its last tier upgrades to SpinnerStorm with (FragBow, 1)),
//   Key (FragBow, 3 tiers), Lister (MergeLevelUp, 4 tiers, lists Plain),
//   Storm (SpinnerStorm, 1 tier). SpinnerEnemy has no record.
class MergeRulesTest : public testing_support::SceneFixture {
protected:
    // Builds the families from scratch, so the tables below depend on these records alone. The log
    // comes first, to catch anything reported later, and OnLoaded last, when all records are in
    // the list.
    MergeRulesTest() {
        data.SetLog(&engine.log);
        Add(MergeFamily::SpinnerNeutral, 4);
        Add(MergeFamily::FragNeutral, 4).selfMergeConditions = MergeConditions::IgnoreTier;
        SO_MergeFamily& upgrading = Add(MergeFamily::SpinnerBow, 3);
        upgrading.hasNextFamily = true;
        upgrading.selfMergeConditions = MergeConditions::IgnoreTier;
        upgrading.nextFamily = MergeFamily::SpinnerStorm;
        SO_MergeFamily& needy = Add(MergeFamily::FragStorm, 2);
        needy.hasNextFamily = true;
        // Needy and Upgrading lead to the same family, but Needy gets there only with a FragBow of
        // tier 1.
        needy.nextFamily = MergeFamily::SpinnerStorm;
        needy._needSpecificObjectToUpgradeFamily = true;
        needy._specificObjectFamily = MergeFamily::FragBow;
        needy._specificObjectTier = 1;
        Add(MergeFamily::FragBow, 3);
        Add(MergeFamily::MergeLevelUp, 4)._listAdditionalFamiliesYouCanMergeWith = {
            FamilyMergeCondition{MergeFamily::SpinnerNeutral, MergeConditions::Default}};
        Add(MergeFamily::SpinnerStorm, 1);
        data.OnLoaded();
    }

    // Creates a record with tiers 0 to tiers - 1 and returns it for further settings. The
    // reference survives later calls: each record has its own allocation, so growth of the vector
    // moves only the pointers.
    SO_MergeFamily& Add(MergeFamily family, int tiers) {
        auto record = std::make_unique<SO_MergeFamily>();
        record->mergeFamilyType = family;
        for (int t = 0; t < tiers; ++t) {
            // The templates do nothing when built; the rules only need to know that a tier has
            // one.
            _templates.push_back(
                std::make_unique<engine::CodeTemplate>("T" + std::to_string(t), [](engine::GameObject&) {}));
            record->listTemplateTier.emplace_back(_templates.back().get());
        }
        // The plain pointer is taken before the record is moved. Moving the unique_ptr doesn't
        // move the record, so the pointer in the list stays valid.
        data.listMergeFamillies.emplace_back(record.get());
        _records.push_back(std::move(record));
        return *_records.back();
    }

    // Asks the dragged object's family, so that family must have a record; the target's may be
    // missing.
    ResultCanMergeWith Drag(MergeFamily dragged, int a, MergeFamily target, int b) {
        return data.GetFamily(dragged, true)->CanMergeWith(a, target, b, false);
    }

    SO_MergeDatas data;

private:
    // These two vectors own what `data` and its records refer to by plain pointer, so they have to
    // be kept for as long as the data is used.
    std::vector<std::unique_ptr<engine::CodeTemplate>> _templates;
    std::vector<std::unique_ptr<SO_MergeFamily>> _records;
};

TEST_F(MergeRulesTest, MergeRule) {
    // Reverse means that the dragged object can't merge with the target, but the target could
    // merge with it. The cursor tests show it as a product in the dragged object's cell.
    const auto No = ResultCanMergeWith::No, Yes = ResultCanMergeWith::Yes,
               Reverse = ResultCanMergeWith::No_ButYourTargetCan;
    const auto Plain = MergeFamily::SpinnerNeutral, Ignore = MergeFamily::FragNeutral,
               Upgrading = MergeFamily::SpinnerBow, Needy = MergeFamily::FragStorm,
               Key = MergeFamily::FragBow, Lister = MergeFamily::MergeLevelUp;
    struct Case {
        const char* name;
        MergeFamily dragged;
        int a;
        MergeFamily target;
        int b;
        ResultCanMergeWith expected;
    };
    // The arguments are not symmetric: the receiver's tier decides the product. Ignore 1 onto 2
    // would give tier 3, which exists, while 1 onto 3 would give tier 4, which doesn't. A last
    // tier with a next family accepts only its equal: Upgrading 2 onto 2 upgrades, but 1 onto 2
    // and 2 onto 1 are both refused. IgnoreTier therefore counts only below the last tier there.
    const Case cases[] = {
        {"equal tiers, next tier exists", Plain, 2, Plain, 2, Yes},
        {"different tiers", Plain, 1, Plain, 2, No},
        {"different tiers with IgnoreTier", Ignore, 1, Ignore, 2, Yes},
        {"higher onto lower with IgnoreTier", Ignore, 2, Ignore, 1, Yes},
        {"IgnoreTier onto the last tier", Ignore, 1, Ignore, 3, No},
        {"both at the last tier, no next family", Plain, 3, Plain, 3, No},
        {"both at the last tier, next family", Upgrading, 2, Upgrading, 2, Yes},
        {"last tier with a lower one, next family", Upgrading, 1, Upgrading, 2, No},
        {"IgnoreTier below the last tier, next family", Upgrading, 0, Upgrading, 1, Yes},
        {"IgnoreTier from the last tier, next family", Upgrading, 2, Upgrading, 1, No},
        {"the specific object onto the last tier", Key, 1, Needy, 1, Yes},
        {"the specific family at another tier", Key, 2, Needy, 1, No},
        {"the last tier onto the specific object", Needy, 1, Key, 1, Reverse},
        {"two last tiers that need a specific object", Needy, 1, Needy, 1, No},
        {"listed family onto the lister", Plain, 1, Lister, 1, Reverse},
        {"the lister onto the listed family", Lister, 1, Plain, 1, Yes},
        {"the lister at another tier", Lister, 0, Plain, 1, No},
        {"unrelated families", Plain, 0, Key, 0, No},
    };
    // EXPECT lets the remaining rows run after a failure, and the name tells which row it was.
    for (const Case& c : cases) EXPECT_EQ(Drag(c.dragged, c.a, c.target, c.b), c.expected) << c.name;
    // A refusal is a normal answer, so none of these rows may log an error.
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(MergeRulesTest, AFamilyWithoutARecordIsLoggedOncePerLookupAndNeverMerges) {
    EXPECT_EQ(Drag(MergeFamily::SpinnerNeutral, 0, MergeFamily::SpinnerEnemy, 0), ResultCanMergeWith::No);
    EXPECT_EQ(engine.log.Count("SO_MergeDatas : Cant find any MergeFamilly of type SpinnerEnemy"), 1);
    EXPECT_FALSE(
        data.GetFamily(MergeFamily::SpinnerNeutral, true)->CanMergeWithFamily(MergeFamily::SpinnerEnemy));
    EXPECT_EQ(data.GetFamily(MergeFamily::SpinnerEnemy, false), nullptr);
    // The total rises from 1 to 2: the two calls since the last count add one message between
    // them.
    EXPECT_EQ(engine.log.Count("SO_MergeDatas : Cant find any MergeFamilly of type SpinnerEnemy"), 2);
    // An unknown receiver gives no product, so callers must be ready for an empty result.
    EXPECT_EQ(data.GetMergeProduct(MergeFamily::SpinnerEnemy, 0), std::nullopt);
}

// The product follows from the receiver's family and tier alone. Whether the merge is allowed
// isn't asked here: FragStorm at tier 1 gives its upgrade without any mention of the specific
// object it needs, so CanMergeWith has to be asked first.
TEST_F(MergeRulesTest, ProductRule) {
    struct Case {
        const char* name;
        MergeFamily receiver;
        int tier;
        std::optional<MergeProduct> product;
    };
    const Case cases[] = {
        {"the next tier", MergeFamily::SpinnerNeutral, 2, MergeProduct{MergeFamily::SpinnerNeutral, 3}},
        {"the receiver's tier plus one", MergeFamily::FragNeutral, 1,
         MergeProduct{MergeFamily::FragNeutral, 2}},
        {"past the last tier of a family without a next one", MergeFamily::SpinnerNeutral, 3, std::nullopt},
        {"the last tier upgrades", MergeFamily::SpinnerBow, 2, MergeProduct{MergeFamily::SpinnerStorm, 0}},
        {"an upgrade needing a specific object", MergeFamily::FragStorm, 1,
         MergeProduct{MergeFamily::SpinnerStorm, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(data.GetMergeProduct(c.receiver, c.tier), c.product) << c.name;
}

// Four tiers mean indexes 0 to 3. Both ends are checked, so a negative or too high tier gives null
// instead of reading outside the list.
TEST_F(MergeRulesTest, TierLookup) {
    const SO_MergeFamily& plain = *data.GetFamily(MergeFamily::SpinnerNeutral, true);
    EXPECT_NE(plain.GetTier(0), nullptr);
    EXPECT_NE(plain.GetTier(3), nullptr);
    EXPECT_EQ(plain.GetTier(4), nullptr);
    EXPECT_EQ(plain.GetTier(-1), nullptr);
    EXPECT_FALSE(plain.DoesTierExist(4));
}

class MergeDatasAssetTest : public testing_support::SceneFixture {
protected:
    // Both steps must come before the first Instance call: the content root tells where the asset
    // is, and the registered types let its templates create the game's components.
    MergeDatasAssetTest() {
        engine.resources.SetContentRoot(std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content");
        Zolva::RegisterGameTypes(engine);
    }
    // The instance is cached in a static and would outlive this fixture's engine. Clearing it
    // makes the next test load its own instead of using one from an engine that is gone.
    ~MergeDatasAssetTest() override { SO_MergeDatas::_instance = nullptr; }
};

TEST_F(MergeDatasAssetTest, EnemyFamilyHasNineSpinnerTiersOfRisingStrength) {
    SO_MergeDatas* data = SO_MergeDatas::Instance(engine);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(SO_MergeDatas::Instance(engine), data) << "cached";
    SO_MergeFamily* enemy = data->GetFamily(MergeFamily::SpinnerEnemy, true);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->TierCount(), 9);
    // Starting from 0 also requires tier 0 to have an attack above zero.
    float lastAttack = 0.0f;
    for (int t = 0; t < enemy->TierCount(); ++t) {
        SCOPED_TRACE(t);
        // Builds each tier for real, so a template that can't be created or lacks its Spinner
        // fails here.
        engine::GameObject* object = engine.scene.Instantiate(*enemy->GetTier(t));
        // A failed instantiation becomes a null spinner, so the assertion below stops the test
        // before anything is read through it.
        auto* spinner = object ? object->GetComponent<Zolva::Spinner>() : nullptr;
        ASSERT_NE(spinner, nullptr);
        EXPECT_EQ(spinner->tier, t);
        EXPECT_TRUE(spinner->canSwitchBackToPhysicalMode) << "an enemy must leave the frozen display mode";
        // Strictly greater: two tiers of equal attack would fail as well.
        EXPECT_GT(spinner->sStats->attack, lastAttack);
        lastAttack = spinner->sStats->attack;
    }
    EXPECT_NE(data->GetFamily(MergeFamily::SpinnerNeutral, true), nullptr);
    // Loading the asset and building all the enemy tiers must not have logged a single error.
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

}  // namespace

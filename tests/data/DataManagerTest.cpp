// The game's keyed store: exact key texts, defaults of a fresh install, bool and level rules,
// key composition of other prefixes and versions, damaged records, and onSave at pause and quit.
#include <gmock/gmock.h>

#include <limits>

#include <functional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "support/SceneFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;
using Zolva::DataManager;
using Zolva::SpinnerPartType;
using Power = Zolva::SStats::Power;

namespace {

// Another store of the same kind, on its own prefix and version.
class PrefixedStore : public Zolva::ADataManager {
public:
    ENGINE_COMPONENT(PrefixedStore)
    PrefixedStore(std::string prefix, int version) : ADataManager(std::move(prefix), version) {}
};

// Tests use two views of one storage: the manager, which composes keys, and the raw preferences,
// which take full key texts. Writing through one and reading through the other pins down the
// stored form.
class DataManagerTest : public testing_support::SceneFixture {
protected:
    // Member initialisers run after the base fixture is built and in order of declaration, so the
    // scene is ready for Make here.
    DataManager& data = Make("Data").AddComponent<DataManager>();
    // Bound once, to the store in use when the fixture is built; a test that swapped the store
    // would have to fetch it again.
    engine::PreferenceStore& prefs = engine.prefs();
};

TEST_F(DataManagerTest, RegistersItselfAtCreation) {
    EXPECT_EQ(Zolva::ZolvaBehaviour::DATAMANAGER.Get(), &data);
}

TEST_F(DataManagerTest, FreshInstallGivesTheDefaults) {
    EXPECT_EQ(data.GetLevel(), 1);
    EXPECT_EQ(data.GetPseudo(), "Player");
    EXPECT_FALSE(data.HasUnlockedPower());
    EXPECT_EQ(data.GetNumCharacter(), -1);
    EXPECT_EQ(data.GetLastEquipedPart(SpinnerPartType::Core), Power::None);
    EXPECT_EQ(data.GetLastEquipedPart(SpinnerPartType::Tip), Power::None);
    EXPECT_FALSE(data.GetSpinnerInventoryData().tierList.has_value());
    // None of the reads above may write its default back, so the store stays empty.
    EXPECT_THAT(prefs.Keys(), IsEmpty());
}

// Each operation on a fresh install, and every key it leaves in the store.
TEST_F(DataManagerTest, OperationsWriteTheExactKeys) {
    struct Case {
        const char* what;
        std::function<void(DataManager&)> run;
        std::vector<std::string> keys;
    };
    // Each key ends in the version, 1, so NUMCHARACTER121 is character 12 and not 121. Asking
    // about character 5 writes the key of character 0, and the equipped parts share the
    // NUMCHARACTER stem, followed by the part's name and an underscore.
    const Case cases[] = {
        {"NextLevel", [](DataManager& d) { d.NextLevel(); }, {"LEVEL1"}},
        {"SetPseudo", [](DataManager& d) { d.SetPseudo("Zed"); }, {"PSEUDO1"}},
        {"SetHasUnlockedPower",
         [](DataManager& d) { d.SetHasUnlockedPower(true); },
         {"HAS_UNLOCKED_ONE_POWER1"}},
        {"SetNumCharacter", [](DataManager& d) { d.SetNumCharacter(3); }, {"NUMCHARACTER1"}},
        {"UnlockNumCharacter(12)", [](DataManager& d) { d.UnlockNumCharacter(12); }, {"NUMCHARACTER121"}},
        {"IsUnlockNumCharacter(5)", [](DataManager& d) { d.IsUnlockNumCharacter(5); }, {"NUMCHARACTER01"}},
        {"Equip Core",
         [](DataManager& d) { d.SetLastEquipedPart(SpinnerPartType::Core, Power::Blast); },
         {"NUMCHARACTERCore_1"}},
        {"Equip Body",
         [](DataManager& d) { d.SetLastEquipedPart(SpinnerPartType::Body, Power::None); },
         {"NUMCHARACTERBody_1"}},
        {"Equip Tip",
         [](DataManager& d) { d.SetLastEquipedPart(SpinnerPartType::Tip, Power::Dash); },
         {"NUMCHARACTERTip_1"}},
        {"Equip None",
         [](DataManager& d) { d.SetLastEquipedPart(SpinnerPartType::None, Power::Dash); },
         {"NUMCHARACTERNone_1"}},
        {"SaveSpinnerInventory", [](DataManager& d) { d.SaveSpinnerInventory({}); }, {"SPINNERINVENTORY1"}},
    };
    for (const Case& c : cases) {
        // Starts each operation on an empty store; the comparison with the full key list then
        // fails on a surplus key as well as on a missing one.
        prefs.DeleteAll();
        c.run(data);
        EXPECT_EQ(prefs.Keys(), c.keys) << c.what;
    }
}

TEST_F(DataManagerTest, EquippedPartsAndCharacterNumberKeepApart) {
    data.SetNumCharacter(7);
    data.SetLastEquipedPart(SpinnerPartType::Tip, Power::Steer);
    data.SetLastEquipedPart(SpinnerPartType::Core, Power::Counter);
    EXPECT_EQ(data.GetNumCharacter(), 7);
    EXPECT_EQ(data.GetLastEquipedPart(SpinnerPartType::Tip), Power::Steer);
    EXPECT_EQ(data.GetLastEquipedPart(SpinnerPartType::Core), Power::Counter);
    // The powers are stored as their enum numbers, Steer as 2 and Counter as 4. Reordering the
    // enum would change the meaning of existing saves.
    EXPECT_EQ(prefs.GetInt("NUMCHARACTERTip_1", 0), 2);
    EXPECT_EQ(prefs.GetInt("NUMCHARACTERCore_1", 0), 4);
}

TEST_F(DataManagerTest, LevelAdvancesToTheLargestIntAndRetreatsToOne) {
    constexpr int kTop = std::numeric_limits<int>::max();
    struct Case {
        int stored;  // 0: nothing stored
        bool next;
        int expected;
        bool warns;  // a stored level out of range, mended
    };
    // A negative level is first mended to 1 and then moved, so -7 with next ends at 2, while -3
    // with prev stays at 1. The largest int with next stays put and warns instead of overflowing,
    // and one below it still advances without a warning. Going back from 1 is normal and silent.
    const Case cases[] = {{0, true, 2, false},       {41, true, 42, false},  {0, false, 1, false},
                          {1, false, 1, false},      {5, false, 4, false},   {-3, false, 1, true},
                          {kTop, true, kTop, true},  {kTop - 1, true, kTop, false}, {-7, true, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.next ? " next" : " prev"));
        prefs.DeleteAll();
        engine.log.ClearCapture();
        // Zero leaves the key absent here, so those rows cover a fresh install; a level really
        // stored as 0 is covered by the next test.
        if (c.stored) prefs.SetInt("LEVEL1", c.stored);
        int result = c.next ? data.NextLevel() : data.PrevLevel();
        EXPECT_EQ(result, c.expected);
        // The result is written even when the level does not move: prev on a fresh install leaves
        // a stored 1.
        EXPECT_EQ(prefs.GetInt("LEVEL1", 0), c.expected);
        // This further read must add no warning, since the count below covers the whole round.
        EXPECT_EQ(data.GetLevel(), c.expected);
        EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Warning), c.warns ? 1 : 0);
    }
}

TEST_F(DataManagerTest, ADamagedStoredLevelReadsAsOneWithAWarningNamingTheKey) {
    struct Case {
        int stored;
        int read;
    };
    for (Case c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{7, 7}}) {
        SCOPED_TRACE(c.stored);
        engine.log.ClearCapture();
        prefs.SetInt("LEVEL1", c.stored);
        EXPECT_EQ(data.GetLevel(), c.read);
        EXPECT_EQ(data.GetLevel(), c.read);
        // A stored 0 counts as damage, whereas an absent key gives level 1 in silence.
        bool damaged = c.stored < 1;
        EXPECT_EQ(engine.log.Count("DataManager : GetLevel : the stored level " + std::to_string(c.stored) +
                                   " (key LEVEL1) is below 1; it is read as 1"),
                  damaged ? 1 : 0)
            << "once: the level is stored again as 1";
        EXPECT_EQ(prefs.GetInt("LEVEL1", 0), c.read);
    }
}

TEST_F(DataManagerTest, BoolsAreIntsAndOnlyOneReadsTrue) {
    data.SetBool("flag", true);
    EXPECT_EQ(data.GetInt("flag", 0), 1);
    data.SetBool("flag", false);
    // The fallback of -1 keeps a missing key from passing as a stored false.
    EXPECT_EQ(prefs.GetInt("flag1", -1), 0);
    struct Case {
        int stored;
        bool def;
        bool expected;
    };
    // In each row the default is the opposite of the expected answer, so a GetBool that fell back
    // to the default would fail. A stored 2 or -1 reads as false even when the default is true.
    const Case cases[] = {{1, false, true}, {0, true, false}, {2, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        data.SetInt("flag", c.stored);
        EXPECT_EQ(data.GetBool("flag", c.def), c.expected) << c.stored;
    }
    EXPECT_TRUE(data.GetBool("absent", true));
    EXPECT_FALSE(data.GetBool("absent", false));
}

TEST_F(DataManagerTest, CharacterZeroIsUnlockedByEveryTest) {
    // The question has a side effect: it answers false for character 5 but stores character 0 as
    // unlocked, which the next line reads from the raw key.
    EXPECT_FALSE(data.IsUnlockNumCharacter(5));
    EXPECT_EQ(prefs.GetInt("NUMCHARACTER01", 0), 1);
    EXPECT_TRUE(data.IsUnlockNumCharacter(0));
    data.UnlockNumCharacter(5);
    EXPECT_TRUE(data.IsUnlockNumCharacter(5));
    // As with the bools, only a stored 1 means unlocked; 2 reads as locked.
    prefs.SetInt("NUMCHARACTER61", 2);
    EXPECT_FALSE(data.IsUnlockNumCharacter(6));
}

TEST_F(DataManagerTest, KeysComposePrefixKeyAndVersion) {
    auto& other = Make("Other").AddComponent<PrefixedStore>("P_", 12);
    EXPECT_EQ(data.GetKey("LEVEL"), "LEVEL1");
    EXPECT_EQ(other.GetKey("LEVEL"), "P_LEVEL12");
    other.SetInt("LEVEL", 9);
    other.SetFloat("ratio", 0.25f);
    other.SetString("name", "n");
    // ElementsAre also checks order. The keys come back sorted, not as written: ratio was set
    // before name but is listed after it.
    EXPECT_THAT(prefs.Keys(), ElementsAre("P_LEVEL12", "P_name12", "P_ratio12"));
    // Both stores share the same preferences, yet the 9 under P_LEVEL12 does not touch LEVEL1, so
    // this level is still the default.
    EXPECT_EQ(data.GetLevel(), 1);
    EXPECT_EQ(other.GetFloat("ratio", 0.0f), 0.25f);
    EXPECT_EQ(other.GetString("name", ""), "n");
}

TEST_F(DataManagerTest, RaisingTheVersionLeavesOldValuesUnseen) {
    // With the same empty prefix, only the version keeps the two apart: one uses LEVEL1, the other
    // LEVEL2. Nothing is carried over from the old key, and deleting the new one leaves the old
    // value of 8 alone.
    auto& v2 = Make("V2").AddComponent<PrefixedStore>("", 2);
    data.SetInt("LEVEL", 8);
    EXPECT_FALSE(v2.HasKey("LEVEL"));
    EXPECT_EQ(v2.GetInt("LEVEL", 1), 1);
    v2.SetInt("LEVEL", 3);
    v2.DeleteKey("LEVEL");
    EXPECT_EQ(data.GetLevel(), 8);
    EXPECT_THAT(prefs.Keys(), ElementsAre("LEVEL1"));
}

TEST_F(DataManagerTest, DeleteAllOnlyWhenForced) {
    data.SetInt("LEVEL", 4);
    // Written without the manager's key composition. A forced DeleteAll removes it as well, so it
    // empties the whole store and not just the manager's own keys.
    prefs.SetString("written elsewhere", "x");
    data.DeleteAll(false);
    EXPECT_THAT(prefs.Keys(), ElementsAre("LEVEL1", "written elsewhere"));
    data.DeleteAll(true);
    EXPECT_THAT(prefs.Keys(), IsEmpty());
}

TEST_F(DataManagerTest, SpinnerInventoryIsStoredAsItsExactText) {
    struct Case {
        std::optional<std::vector<int>> tierList;
        const char* text;
    };
    // A missing list and an empty one are different values: null and [] must each come back as
    // they were saved.
    const Case cases[] = {
        {std::vector<int>{1, 1, 3}, R"({"tierList":[1,1,3]})"},
        {std::vector<int>{}, R"({"tierList":[]})"},
        {std::nullopt, R"({"tierList":null})"},
    };
    for (const Case& c : cases) {
        data.SaveSpinnerInventory({c.tierList});
        EXPECT_EQ(prefs.GetString("SPINNERINVENTORY1", ""), c.text);
        EXPECT_EQ(data.GetSpinnerInventoryData().tierList, c.tierList) << c.text;
    }
}

TEST_F(DataManagerTest, ArraysAreStoredBare) {
    data.SetArray<int>("arr", {1, 2});
    // The array is the whole text, with no object or field name around it, unlike the spinner
    // inventory.
    EXPECT_EQ(prefs.GetString("arr1", ""), "[1,2]");
    EXPECT_THAT(data.GetArray<int>("arr", ""), ElementsAre(1, 2));
    // The default is itself JSON text and is parsed when the key is absent, so "[7]" yields one
    // element.
    EXPECT_THAT(data.GetArray<int>("absent", "[7]"), ElementsAre(7));
}

// A damaged record is logged with its key, kept under the backup key, and reads as absent.
TEST_F(DataManagerTest, DamagedRecordFallsBackAndIsBackedUp) {
    // Damage covers text that cannot be parsed and also valid JSON of the wrong shape: an array in
    // place of the object, a string in place of the list, or one bad element in it.
    const char* texts[] = {"",        "{\"tierList\":[1,",   "garbage",
                           "[1,1,3]", R"({"tierList":"x"})", R"({"tierList":[1,"a"]})"};
    for (const char* text : texts) {
        engine.log.ClearCapture();
        // Also removes the backup written by the previous round, so the backup found below must
        // come from this text.
        prefs.DeleteAll();
        prefs.SetString("SPINNERINVENTORY1", text);
        EXPECT_FALSE(data.GetSpinnerInventoryData().tierList.has_value()) << text;
        // The suffix goes between the key and the version, giving SPINNERINVENTORY_BACKUP1 and not
        // SPINNERINVENTORY1_BACKUP.
        EXPECT_EQ(prefs.GetString("SPINNERINVENTORY_BACKUP1", "?"), text);
        EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 1) << text;
        EXPECT_TRUE(engine.log.Contains("'SPINNERINVENTORY1' is damaged")) << text;
    }
}

TEST_F(DataManagerTest, DamagedRecordReadsTheDefaultText) {
    prefs.SetString("inv1", "{oops");
    // Damage falls back to the caller's default text, giving the list 5, and not straight to an
    // object without a list.
    auto read = data.GetObject<DataManager::SpinnerInventoryData>("inv", R"({"tierList":[5]})");
    EXPECT_EQ(read.tierList, std::vector<int>{5});
    EXPECT_EQ(prefs.GetString("inv_BACKUP1", ""), "{oops");
}

TEST_F(DataManagerTest, AbsentRecordReadsTheDefaultText) {
    auto read = data.GetObject<DataManager::SpinnerInventoryData>("inv", R"({"tierList":[4]})");
    EXPECT_EQ(read.tierList, std::vector<int>{4});
    auto none = data.GetObject<DataManager::SpinnerInventoryData>("inv", "");
    EXPECT_FALSE(none.tierList.has_value());
    // An absent record is no error, whichever default was passed in the two reads above.
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
    // A default text that cannot be read is the caller's fault: logged, nothing backed up.
    data.GetObject<DataManager::SpinnerInventoryData>("inv", "{bad");
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 1);
    // No stored text was involved, so there is nothing to back up and none of these reads leaves a
    // key.
    EXPECT_THAT(prefs.Keys(), IsEmpty());
}

TEST_F(DataManagerTest, OnSaveAtGoingToBackgroundAndAtQuitOnly) {
    int saves = 0;
    // Starts as true so that the last check passes only if the listener has run and seen false.
    bool quittingDuringSave = true;
    data.onSave.AddListener([&] {
        ++saves;
        quittingDuringSave = data.isQuitting;
    });
    // Coming back to the foreground saves nothing; only the pause that follows raises the event.
    engine.Pause(false);
    EXPECT_EQ(saves, 0);
    engine.Pause(true);
    EXPECT_EQ(saves, 1);
    data.Save();
    EXPECT_EQ(saves, 2);
    // Quitting raises the event once more, without a pause before it. The listener overwrites the
    // flag on each call, so afterwards it holds what was seen during this last save.
    engine.Shutdown();
    EXPECT_EQ(saves, 3);
    // Listeners run before the base quit hook marks the store as quitting.
    EXPECT_FALSE(quittingDuringSave);
}

}  // namespace

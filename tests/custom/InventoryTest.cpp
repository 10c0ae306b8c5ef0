// The player's owned cores and tips: first-run seeds written at once with their exact JSON,
// loading, adding, removing (saved at once), one write per change, and stored texts that are
// damaged or name powers the game does not know.
#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "custom/PlayerInventory.h"
#include "data/DataManager.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "support/GameSlots.h"
#include "support/SceneFixture.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using Zolva::PlayerInventory;
using Zolva::SpinnerPartType;
using Power = Zolva::SStats::Power;

namespace {

// A memory store that counts the writes of each key.
class CountingStore final : public engine::PreferenceStore {
public:
    // Counts are kept under the full stored key. Only the three setters raise them, so deletes go
    // uncounted, and a write of an unchanged value still counts.
    std::map<std::string, int> writes;

    int GetInt(const std::string& k, int d) override { return _inner.GetInt(k, d); }
    void SetInt(const std::string& k, int v) override { ++writes[k], _inner.SetInt(k, v); }
    int64_t GetLong(const std::string& k, int64_t d) override { return _inner.GetLong(k, d); }
    void SetLong(const std::string& k, int64_t v) override { ++writes[k], _inner.SetLong(k, v); }
    float GetFloat(const std::string& k, float d) override { return _inner.GetFloat(k, d); }
    void SetFloat(const std::string& k, float v) override { ++writes[k], _inner.SetFloat(k, v); }
    std::string GetString(const std::string& k, const std::string& d) override {
        return _inner.GetString(k, d);
    }
    void SetString(const std::string& k, const std::string& v) override {
        ++writes[k], _inner.SetString(k, v);
    }
    bool HasKey(const std::string& k) override { return _inner.HasKey(k); }
    void DeleteKey(const std::string& k) override { _inner.DeleteKey(k); }
    void DeleteAll() override { _inner.DeleteAll(); }
    void Save() override {}
    void EndFrame() override {}
    std::vector<std::string> Keys() const override { return _inner.Keys(); }

private:
    engine::MemoryPreferenceStore _inner;
};

// Puts the expected text together by hand instead of asking the game's own serialiser, so a change
// of the stored format shows up as a failure. For Blast, Counter, Blast it gives
// {"listElementsOwned":[3,4,3]}.
std::string JsonOf(const std::vector<Power>& list) {
    std::string text = R"({"listElementsOwned":[)";
    for (size_t i = 0; i < list.size(); ++i)
        text += (i ? "," : "") + std::to_string(static_cast<int>(list[i]));
    return text + "]}";
}

// The keys as they stand in the store, trailing 1 included, because the tests read the store
// directly and not through DataManager.
constexpr const char* kCoreKey = "INVENTORY_CORE1";
constexpr const char* kTipKey = "INVENTORY_TIP1";

class InventoryTest : public testing_support::SceneFixture {
protected:
    // The order matters: the game slots are emptied first, then the counting store is put in
    // place, and only then is the DataManager created, so it never works on the engine's former
    // store.
    InventoryTest() {
        testing_support::ClearGameSlots();
        auto owned = std::make_unique<CountingStore>();
        // Taken before the move, which leaves the unique_ptr null. From then on the engine owns
        // the store and this pointer only borrows it.
        store = owned.get();
        engine.SetPreferenceStore(std::move(owned));
        data = &Make("Data").AddComponent<Zolva::DataManager>();
    }
    // A derived destructor runs before those of its bases, so the slots are emptied while the
    // scene fixture still stands.
    ~InventoryTest() override { testing_support::ClearGameSlots(); }

    // The inventory component of a new start-up on the current store.
    PlayerInventory& Start() {
        // A test may call this several times. Each call replaces the pointer, so cores() and
        // tips() then speak of the newest component; the looping tests destroy the old one first.
        inventory = &Make("Inventory").AddComponent<PlayerInventory>();
        return *inventory;
    }
    // The marker text tells a key that was never written from one that holds some other text.
    std::string Stored(const char* key) { return store->GetString(key, "<absent>"); }
    // Valid only after Start(): until then the inventory pointer is null.
    PlayerInventory::PowerInventory& cores() { return *inventory->inventoryCore; }
    PlayerInventory::PowerInventory& tips() { return *inventory->inventoryTip; }

    CountingStore* store = nullptr;
    Zolva::DataManager* data = nullptr;
    PlayerInventory* inventory = nullptr;
};

TEST_F(InventoryTest, FirstRunSeedsAreWrittenAtOnceWithTheirExactJson) {
    Start();
    EXPECT_THAT(cores().listElements(), ElementsAre(Power::EmptyCore));
    EXPECT_THAT(tips().listElements(), ElementsAre(Power::Steer));
    EXPECT_EQ(Stored(kCoreKey), R"({"listElementsOwned":[-1]})");
    EXPECT_EQ(Stored(kTipKey), R"({"listElementsOwned":[2]})");
    EXPECT_TRUE(cores().hasASave());
    EXPECT_FALSE(engine.log.Contains("Added ")) << "the seeds of a first run are not logged";
}

// What a start-up makes of the stored tip text: the live list, and what the store holds after.
TEST_F(InventoryTest, StartUpLoadsTheStoredCollectionsAndSeedsOnlyAnEmptyOne) {
    struct Case {
        const char* stored;
        std::vector<Power> live;
        const char* after;
    };
    // The first row shows that order and duplicates survive loading and that the text is left as
    // it was. The other two can be read but hold no elements, so the tip seed Steer is taken and
    // written back as [2].
    const Case cases[] = {
        {R"({"listElementsOwned":[1,5,5]})",
         {Power::Dash, Power::Bumper, Power::Bumper},
         R"({"listElementsOwned":[1,5,5]})"},
        {R"({"listElementsOwned":[]})", {Power::Steer}, R"({"listElementsOwned":[2]})"},
        {R"({"listElementsOwned":null})", {Power::Steer}, R"({"listElementsOwned":[2]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Must come before Start(), because the stored text is read when the component starts up.
        store->SetString(kTipKey, c.stored);
        Start();
        EXPECT_THAT(tips().listElements(), ElementsAreArray(c.live));
        EXPECT_EQ(Stored(kTipKey), c.after);
        // Removes this round's component at once, so the next start-up does not run beside an
        // inventory left over from the last case.
        engine.scene.DestroyImmediate(inventory->gameObject());
    }
}

TEST_F(InventoryTest, AddingAppendsRaisesOnePerCopyAndSavesOnce) {
    Start();
    std::vector<Power> heard;
    cores().onAddElement.AddListener([&heard](Power p) { heard.push_back(p); });
    // Start() has just written the first-run seeds; without this reset those writes would be added
    // to the counts checked below.
    store->writes.clear();

    // Three copies mean three appended elements, three events and three log lines, but a single
    // write after the whole batch.
    cores().AddElement(Power::Blast, 3);
    EXPECT_THAT(cores().listElements(),
                ElementsAre(Power::EmptyCore, Power::Blast, Power::Blast, Power::Blast));
    EXPECT_THAT(heard, ElementsAre(Power::Blast, Power::Blast, Power::Blast));
    EXPECT_EQ(store->writes[kCoreKey], 1);
    EXPECT_EQ(Stored(kCoreKey), R"({"listElementsOwned":[-1,3,3,3]})");
    EXPECT_EQ(engine.log.Count("Added core : Blast"), 3);

    // An amount of zero appends nothing and raises no event, yet the write count still goes from 1
    // to 2.
    cores().AddElement(Power::Counter, 0);
    EXPECT_EQ(cores().listElements().size(), 4u);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(store->writes[kCoreKey], 2) << "an add of nothing still saves";

    EXPECT_FALSE(cores().CheckIfOwn(Power::Dash));
    EXPECT_TRUE(cores().CheckIfOwn(Power::Blast));
    EXPECT_EQ(inventory->GetInventoryPart(SpinnerPartType::Core), &cores());
    EXPECT_EQ(inventory->GetInventoryPart(SpinnerPartType::Tip), &tips());
    // Only cores and tips have a collection. Other part types give null, so a caller must check
    // before using the result.
    EXPECT_EQ(inventory->GetInventoryPart(SpinnerPartType::Body), nullptr);
    EXPECT_EQ(inventory->GetInventoryPart(SpinnerPartType::None), nullptr);
}

// A removal is saved at once: a crash right after it does not bring the element back.
TEST_F(InventoryTest, RemovingTheFirstEqualElementSavesAtOnce) {
    // Two copies of Dash (1) are stored, so the test can tell the removal of one copy from the
    // removal of all equal ones.
    store->SetString(kCoreKey, R"({"listElementsOwned":[-1,1,1]})");
    Start();
    std::vector<Power> heard;
    cores().onBeforeRemoveElement.AddListener([&heard](Power p) { heard.push_back(p); });
    store->writes.clear();

    EXPECT_TRUE(cores().RemoveEgg(Power::Dash));
    EXPECT_THAT(heard, ElementsAre(Power::Dash));
    EXPECT_THAT(cores().listElements(), ElementsAre(Power::EmptyCore, Power::Dash));
    EXPECT_EQ(Stored(kCoreKey), R"({"listElementsOwned":[-1,1]})");
    EXPECT_EQ(store->writes[kCoreKey], 1);

    // A power that is not owned gives false, with no event and no write: the count stays at 1,
    // unlike an add of zero copies, which does save.
    EXPECT_FALSE(cores().RemoveEgg(Power::Counter));
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(cores().listElements().size(), 2u);
    EXPECT_EQ(store->writes[kCoreKey], 1);
}

TEST_F(InventoryTest, TheStoresSaveRequestWritesEveryCollection) {
    Start();
    // Changes the text behind the collection's back. Start-up met no damaged text here, so the
    // save request writes the live list over whatever the key holds.
    store->SetString(kCoreKey, "stale");
    data->Save();
    EXPECT_EQ(Stored(kCoreKey), R"({"listElementsOwned":[-1]})");
    EXPECT_EQ(Stored(kTipKey), R"({"listElementsOwned":[2]})");
}

// A stored text the game cannot fully read: logged with its key, what is known kept (the seed when
// nothing is), and the text itself left in the store until the collection changes.
TEST_F(InventoryTest, BadStoredTextsKeepWhatIsKnownAndStayUntilTheCollectionChanges) {
    struct Case {
        const char* stored;
        std::vector<Power> live;
    };
    // An unknown number costs only itself: 99 is dropped while 3 and 4 stay. When nothing known is
    // left, as with 77, the seed is used. An element of the wrong type loses the whole list,
    // including the valid 3, just as text that is not JSON does.
    const Case cases[] = {
        {R"({"listElementsOwned":[3,99,4]})", {Power::Blast, Power::Counter}},
        {R"({"listElementsOwned":[77]})", {Power::EmptyCore}},
        {R"({"listElementsOwned":[3,"x"]})", {Power::EmptyCore}},
        {"not json", {Power::EmptyCore}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Every case logs the same key, so an error left from an earlier round would satisfy the
        // check below.
        engine.log.ClearCapture();
        store->SetString(kCoreKey, c.stored);
        Start();
        EXPECT_THAT(cores().listElements(), ElementsAreArray(c.live));
        EXPECT_TRUE(engine.log.Contains(kCoreKey)) << "the error names the key";
        // A save request alone must not replace the damaged text, or the unknown entries would be
        // lost without the player having changed anything.
        data->Save();
        EXPECT_EQ(Stored(kCoreKey), c.stored) << "a save that changes nothing leaves the text";

        // For the first case the live list 3, 4 becomes 3, 4, 3 and is written out; the 99 that
        // had stayed in the store is gone from then on.
        cores().AddElement(Power::Blast, 1);
        std::vector<Power> after = c.live;
        after.push_back(Power::Blast);
        EXPECT_EQ(Stored(kCoreKey), JsonOf(after)) << "a change writes the collection";
        engine.scene.DestroyImmediate(inventory->gameObject());
    }
}

}  // namespace

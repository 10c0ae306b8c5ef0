// The behaviour every preference store shares, checked on the in-memory and the SQLite store alike.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/TempDir.h"

namespace engine {
namespace {

// Runs one set of tests against two preference stores, each built by a maker struct that the
// fixture takes as its type parameter. A maker creates the store and reports how many errors were
// logged meanwhile. The tests see only the PreferenceStore interface. Many of them check the same
// values twice, before and after EndFrame, because a value must read the same whether it is still
// pending or already committed.
struct MemoryStoreMaker {
    std::unique_ptr<PreferenceStore> Make() { return std::make_unique<MemoryPreferenceStore>(); }
    int Errors() const { return 0; }
};

struct SqliteStoreMaker {
    // Capture has to be on before the store is made, so that errors from opening the database are
    // counted too.
    SqliteStoreMaker() { log.StartCapture(); }
    std::unique_ptr<PreferenceStore> Make() {
        return std::make_unique<SqlitePreferenceStore>(dir.File(SqlitePreferenceStore::FILE_NAME), log);
    }
    int Errors() const { return log.CountLevel(LogLevel::Error); }

    // The database file lives in this folder and the store is handed this log, so the maker has to
    // outlive the store it makes.
    test::TempDir dir;
    Log log;
};

template <class Maker>
class PreferenceStoreContract : public ::testing::Test {
protected:
    // The SQLite store swallows its errors, so none may have been logged behind a passing check.
    void TearDown() override { EXPECT_EQ(maker.Errors(), 0); }

    // Must stay declared before store: members are built in this order and destroyed in reverse,
    // so the store is gone before the maker's folder and log.
    Maker maker;
    std::unique_ptr<PreferenceStore> store = maker.Make();
};

struct StoreNames {
    template <class Maker>
    static std::string GetName(int) {
        // Any maker other than the memory one is called "Sqlite", so a third maker needs its own
        // branch here.
        return std::is_same_v<Maker, MemoryStoreMaker> ? "Memory" : "Sqlite";
    }
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
// Each TYPED_TEST below runs once per maker, with the names from StoreNames in the test's full
// name.
TYPED_TEST_SUITE(PreferenceStoreContract, StoreMakers, StoreNames);

// "<letter><index>"; built by appending, which g++ 12 compiles without a false -Wrestrict.
std::string Key(char letter, size_t index) {
    std::string key(1, letter);
    key += std::to_string(index);
    return key;
}

enum class Kind { Int, Float, String };

// The kinds share one key, so each write competes with the one before it. ExpectHolds relies on
// exactly these values.
void WriteKind(PreferenceStore& store, Kind kind) {
    switch (kind) {
        case Kind::Int:
            store.SetInt("key", 5);
            break;
        case Kind::Float:
            store.SetFloat("key", 1.5f);
            break;
        case Kind::String:
            store.SetString("key", "text");
            break;
    }
}

// Only the kind last written reads back; the other kinds give their defaults.
void ExpectHolds(PreferenceStore& store, Kind kind) {
    // The defaults -1, -1.0f and "def" differ from everything WriteKind writes, so a default can't
    // be mistaken for a stored value.
    EXPECT_EQ(store.GetInt("key", -1), kind == Kind::Int ? 5 : -1);
    EXPECT_EQ(store.GetFloat("key", -1.0f), kind == Kind::Float ? 1.5f : -1.0f);
    EXPECT_EQ(store.GetString("key", "def"), kind == Kind::String ? "text" : "def");
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"key"});
}

TYPED_TEST(PreferenceStoreContract, AbsentKeysGiveTheDefaults) {
    // The fixture depends on a template parameter, so its members are reached through this->. The
    // local reference hides the unique_ptr of the same name.
    PreferenceStore& store = *this->store;
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_TRUE(store.Keys().empty());
}

TYPED_TEST(PreferenceStoreContract, ValuesReadBackExactlyBeforeAndAfterCommit) {
    const std::vector<int> ints = {0, 1, -1, std::numeric_limits<int>::max(),
                                   std::numeric_limits<int>::min()};
    const std::vector<float> floats = {0.1f, -3.75f, std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity()};
    // The length of 8 keeps the zero byte and what follows it; built from the literal alone, the
    // string would end at "nul".
    const std::vector<std::string> strings = {"",
                                              "Player",
                                              "two\nlines",
                                              "gr\xc3\xbc\xc3\x9f",
                                              std::string("nul\0byte", 8),
                                              std::string(10000, 'x')};
    PreferenceStore& store = *this->store;
    // A different letter for each kind keeps the keys apart (i0, f0, s0); with shared keys a later
    // kind would replace an earlier one.
    for (size_t i = 0; i < ints.size(); ++i) store.SetInt(Key('i', i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store.SetFloat(Key('f', i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) store.SetString(Key('s', i), strings[i]);

    for (const char* phase : {"pending", "committed"}) {
        SCOPED_TRACE(phase);
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt(Key('i', i), 9), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) {
            EXPECT_EQ(store.GetFloat(Key('f', i), 9.0f), floats[i]);
        }
        for (size_t i = 0; i < strings.size(); ++i) {
            EXPECT_EQ(store.GetString(Key('s', i), "def"), strings[i]);
        }
        // Ends the first pass, so the second pass reads the same values after they were committed.
        store.EndFrame();
    }
}

TYPED_TEST(PreferenceStoreContract, WritingAnotherKindReplacesTheValue) {
    PreferenceStore& store = *this->store;
    for (Kind first : {Kind::Int, Kind::Float, Kind::String}) {
        // All nine pairs are tried, including a kind followed by itself, which must replace the
        // value as well.
        for (Kind second : {Kind::Int, Kind::Float, Kind::String}) {
            SCOPED_TRACE(testing::Message() << "first " << int(first) << ", then " << int(second));
            // The same key is used in every round, so the value left by the previous pair has to
            // go first.
            store.DeleteAll();
            WriteKind(store, first);
            ExpectHolds(store, first);
            WriteKind(store, second);
            ExpectHolds(store, second);
            store.EndFrame();
            ExpectHolds(store, second);
        }
    }
}

TYPED_TEST(PreferenceStoreContract, DeleteKeyRemovesOnlyThatKey) {
    PreferenceStore& store = *this->store;
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.SetFloat("c", 3.0f);
    // Commits a, b and c, so that deleting b below concerns a stored key and not a pending one.
    store.EndFrame();
    // A key written in the same frame is removed as well as a committed one.
    store.SetInt("d", 4);
    store.DeleteKey("b");
    store.DeleteKey("d");
    // Deleting a key that isn't there changes nothing and, as TearDown checks, logs no error.
    store.DeleteKey("absent");

    for (const char* phase : {"pending", "committed"}) {
        SCOPED_TRACE(phase);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("b", "def"), "def");
        EXPECT_EQ(store.GetInt("a", 0), 1);
        EXPECT_EQ(store.GetFloat("c", 0.0f), 3.0f);
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
        store.EndFrame();
    }
}

TYPED_TEST(PreferenceStoreContract, DeleteAllRemovesCommittedAndPendingKeys) {
    PreferenceStore& store = *this->store;
    store.SetInt("committed", 1);
    store.EndFrame();
    store.SetString("pending", "x");
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    // The key list must still be empty after the commit: neither the deleted value nor the pending
    // one may come back.
    store.EndFrame();
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.HasKey("committed"));

    // A deleted key can be used again. Save is called here in place of EndFrame, and the value
    // must read back after it as well.
    store.SetInt("committed", 2);
    store.Save();
    EXPECT_EQ(store.GetInt("committed", 0), 2);
}

TYPED_TEST(PreferenceStoreContract, KeysAreListedInBytewiseOrder) {
    PreferenceStore& store = *this->store;
    // Order is by unsigned byte: the empty key, B (66), a (97), a2 after its own prefix, b (98),
    // then the key starting with 0xc3 (195). Compared as signed chars, that last one would come
    // before B.
    for (const char* key : {"b", "\xc3\xa9", "a2", "B", "", "a"}) store.SetInt(key, 1);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"", "B", "a", "a2", "b", "\xc3\xa9"}));
}

TYPED_TEST(PreferenceStoreContract, KeysWithSqlMetacharactersAreStoredVerbatim) {
    // Quotes, a whole SQL statement, LIKE wildcards, a parameter marker, the empty key and a key
    // with a zero byte inside; the length of 7 keeps the part after the zero.
    const std::vector<std::string> keys = {
        "it's",        "\"quoted\"", "'; DROP TABLE prefs; --", "a%", "_", "?1", "key with spaces",
        "back\\slash", "",           std::string("nul\0key", 7)};
    PreferenceStore& store = *this->store;
    // Each key's value is the key itself, so a value lands under no other key unnoticed.
    for (const std::string& key : keys) store.SetString(key, key);
    store.EndFrame();

    for (const std::string& key : keys) EXPECT_EQ(store.GetString(key, "def"), key) << key;
    // Equal sizes mean that no two keys were merged, for example by cutting one off at its zero
    // byte.
    EXPECT_EQ(store.Keys().size(), keys.size());
    // Neither "_" nor "%" acts as a pattern.
    EXPECT_FALSE(store.HasKey("x"));
    // As a pattern, "a%" would match "ab", just as "_" would match the single letter tried before.
    EXPECT_FALSE(store.HasKey("ab"));
    store.DeleteKey("_");
    EXPECT_EQ(store.Keys().size(), keys.size() - 1);
    EXPECT_EQ(store.GetString("a%", "def"), "a%");
}

}  // namespace
}  // namespace engine

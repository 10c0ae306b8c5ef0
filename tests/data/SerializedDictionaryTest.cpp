// The dictionary that travels as two parallel lists, and the power catalogue read from content.
#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "data/SerializedDictionary.h"
#include "engine/storage/JsonRecord.h"
#include "spinner/PowerData.h"

using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

namespace {

using Dictionary = Zolva::SerializedDictionary<std::string, int>;

// Checks that SerializedDictionary carries its entries through keyData and valueData, first by
// calling its two hooks directly, then through the engine's FromJson and ToJson, and last with a
// catalogue whose keys are enum values and whose values are records. Sorted copies a dictionary
// into a std::map so that comparisons do not depend on iteration order.
std::map<std::string, int> Sorted(const Dictionary& d) {
    return {d.begin(), d.end()};
}

TEST(SerializedDictionaryTest, AfterDeserializePairsTheListsLastKeyWins) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<int> values;
        std::map<std::string, int> expected;
    };
    // Pairing stops at the shorter list, and a surplus key or value is dropped. In the first row
    // "a" takes 1 and is then overwritten by 3.
    const Case cases[] = {
        {{"a", "b", "a"}, {1, 2, 3}, {{"a", 3}, {"b", 2}}},
        {{"a", "b"}, {1}, {{"a", 1}}},
        {{"a"}, {1, 2}, {{"a", 1}}},
        {{}, {1}, {}},
    };
    for (const Case& c : cases) {
        Dictionary d;
        // No expected map holds this entry, so the hook must clear the dictionary even when the
        // key list is empty.
        d["stale"] = 9;
        d.keyData = c.keys;
        d.valueData = c.values;
        d.OnAfterDeserialize();
        EXPECT_EQ(Sorted(d), c.expected);
    }
}

TEST(SerializedDictionaryTest, BeforeSerializeRebuildsParallelLists) {
    Dictionary d;
    // Leftover lists, here of unequal length, must be replaced and not appended to.
    d.keyData = {"old"};
    d.valueData = {0, 0};
    d["a"] = 1;
    d["b"] = 2;
    d.OnBeforeSerialize();
    ASSERT_EQ(d.keyData.size(), 2u);
    ASSERT_EQ(d.valueData.size(), 2u);
    // The order of the keys is left open; what counts is that key i and value i belong together.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(d.at(d.keyData[i]), d.valueData[i]);
}

TEST(SerializedDictionaryTest, ReadingTheListsFillsTheDictionary) {
    Dictionary d;
    ASSERT_TRUE(engine::FromJson(R"({"keyData":["a","b","a"],"valueData":[1,2,3]})", d));
    EXPECT_THAT(d, UnorderedElementsAre(Pair("a", 3), Pair("b", 2)));

    Dictionary copy;
    ASSERT_TRUE(engine::FromJson(engine::ToJson(d), copy));
    EXPECT_EQ(Sorted(copy), Sorted(d));

    // Content that leaves both lists out keeps what the dictionary held.
    ASSERT_TRUE(engine::FromJson("{}", copy));
    EXPECT_EQ(Sorted(copy), Sorted(d));
}

TEST(SerializedDictionaryTest, PowerCatalogueReadsNamesOrNumbers) {
    Zolva::PowerDataDictionnary catalogue;
    std::string error;
    // The first key is a name and the second a number, -1, which is EmptyCore. The second record
    // also leaves out Description and part.
    ASSERT_TRUE(engine::FromJson(R"({"keyData":["Dash",-1],
        "valueData":[{"Description":"Charge and go","part":"Parts/Tips/Dash","powerType":"Dash","rarity":"Rare"},
                     {"powerType":-1,"rarity":0}]})",
                                 catalogue, &error))
        << error;
    using Power = Zolva::SStats::Power;
    ASSERT_EQ(catalogue.size(), 2u);
    const Zolva::PowerData& dash = catalogue.at(Power::Dash);
    EXPECT_EQ(dash.Description, "Charge and go");
    EXPECT_EQ(dash.part.path, "Parts/Tips/Dash");
    EXPECT_EQ(dash.rarity, Zolva::Rarity::Rare);
    EXPECT_EQ(catalogue.at(Power::EmptyCore).powerType, Power::EmptyCore);

    // One unknown key name fails the whole read, and the message quotes the name and its enum.
    EXPECT_FALSE(engine::FromJson(R"({"keyData":["Dashh"],"valueData":[{}]})", catalogue, &error));
    EXPECT_THAT(error, testing::HasSubstr("'Dashh' is not a value of SStats.Power"));
}

}  // namespace

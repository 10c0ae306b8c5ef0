// Records as JSON text: the exact compact texts the saves depend on, null for "no list" and for
// empty references, and reading that fails cleanly on damaged or misshapen text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/storage/JsonRecord.h"

namespace engine {
namespace {

// Turns reflected records into JSON text with ToJson and back with FromJson. The small structs
// nest four levels deep around a list of cells, and each hands its members to a Reflector under
// the key used in the text; Mixed adds the kinds that the grid lacks. Exact strings are compared,
// because member order, spelling and missing blanks are all part of the saved format. The number
// behind each value here is written too, so renumbering would change the meaning of existing text.
enum class Family : int { None = 0, SpinnerEnemy = 1, SpinnerNeutral = 2 };

struct ObjectSave {
    int tier = 0;
    Family famillyType = Family::None;
    void Reflect(Reflector& r) {
        r("tier", tier);
        // The key is spelled as the member is. Correcting it in one place would make it an unknown
        // member in saved text, and the value would silently keep its default.
        r("famillyType", famillyType);
    }
};

struct SlotSave {
    bool isEmpty = false;
    ObjectSave objectSave;
    void Reflect(Reflector& r) {
        r("isEmpty", isEmpty);
        r("objectSave", objectSave);
    }
};

struct Row {
    std::vector<SlotSave> listCells;
    void Reflect(Reflector& r) { r("listCells", listCells); }
};

struct Matrix {
    std::vector<Row> listArrays;
    void Reflect(Reflector& r) { r("listArrays", listArrays); }
};

struct GridSave {
    Matrix matrixSave;
    void Reflect(Reflector& r) { r("matrixSave", matrixSave); }
};

// Declared out of alphabetical order on purpose: the text must follow declaration order.
struct Mixed {
    std::string name = "x";
    float ratio = 0.5f;
    // Tells "no list" from "empty list": without a value it is written as null, with an empty
    // vector as [].
    std::optional<std::vector<int>> tiers;
    Ref<Object> target;
    bool flag = true;
    void Reflect(Reflector& r) {
        r("name", name);
        r("ratio", ratio);
        r("tiers", tiers);
        r("target", target);
        r("flag", flag);
    }
};

GridSave TwoCellGrid() {
    GridSave save;
    Row row;
    // Filled by position: isEmpty first, then tier and famillyType. Reordering the struct members
    // would change what these braces mean.
    row.listCells.push_back({false, {1, Family::SpinnerNeutral}});
    row.listCells.push_back({true, {0, Family::None}});
    save.matrixSave.listArrays.push_back(row);
    return save;
}

// The compiler joins the two literals into one line. SpinnerNeutral appears as 2, its number and
// not its name.
constexpr const char* kTwoCellGridText =
    R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":false,"objectSave":{"tier":1,"famillyType":2}},)"
    R"({"isEmpty":true,"objectSave":{"tier":0,"famillyType":0}}]}]}})";

TEST(JsonRecordTest, NestedRecordsGiveTheExactCompactText) {
    GridSave save = TwoCellGrid();
    EXPECT_EQ(ToJson(save), kTwoCellGridText);
}

TEST(JsonRecordTest, TextReadsBackIntoTheSameRecord) {
    GridSave read;
    ASSERT_TRUE(FromJson(kTwoCellGridText, read));
    // The records define no ==, so writing the result again compares all their fields at once.
    EXPECT_EQ(ToJson(read), kTwoCellGridText);
    ASSERT_EQ(read.matrixSave.listArrays.at(0).listCells.size(), 2u);
    EXPECT_EQ(read.matrixSave.listArrays[0].listCells[0].objectSave.famillyType, Family::SpinnerNeutral);
}

TEST(JsonRecordTest, DeclarationOrderNullListAndEmptyReference) {
    Mixed m;
    EXPECT_EQ(ToJson(m), R"({"name":"x","ratio":0.5,"tiers":null,"target":null,"flag":true})");
    // Gives the optional an empty vector, which changes the text from null to [] and nothing else.
    m.tiers.emplace();
    EXPECT_EQ(ToJson(m), R"({"name":"x","ratio":0.5,"tiers":[],"target":null,"flag":true})");
}

TEST(JsonRecordTest, OptionalListTellsNullFromEmpty) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> expected;
    };
    const Case cases[] = {
        {R"({"tiers":null})", std::nullopt},
        {R"({"tiers":[]})", std::vector<int>{}},
        {R"({"tiers":[1,1,3]})", std::vector<int>{1, 1, 3}},
    };
    for (const Case& c : cases) {
        Mixed m;
        // Starts from a list that is in none of the cases, so null has to clear it and [] has to
        // replace it; leaving it alone or appending would show.
        m.tiers = std::vector<int>{9};
        ASSERT_TRUE(FromJson(c.text, m)) << c.text;
        EXPECT_EQ(m.tiers, c.expected) << c.text;
    }
}

TEST(JsonRecordTest, MissingMembersKeepValuesAndUnknownMembersAreSkipped) {
    Mixed m;
    // "later" is no member of Mixed, so it is passed over along with the object inside it.
    ASSERT_TRUE(FromJson(R"({"flag":false,"later":{"a":1}})", m));
    EXPECT_FALSE(m.flag);
    EXPECT_EQ(m.name, "x");
    GridSave g;
    ASSERT_TRUE(
        FromJson(R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":true,"extra":[1]}]}]}})", g));
    EXPECT_TRUE(g.matrixSave.listArrays.at(0).listCells.at(0).isEmpty);
}

TEST(JsonRecordTest, DamagedOrMisshapenTextFailsWithAMessage) {
    // The first three are not JSON at all, the next three are JSON but no object, and the rest go
    // wrong deeper inside: a number for a record, an object for a list, a string for a bool, a
    // fraction for an int, and an enum given by name.
    const char* texts[] = {
        "",
        "{\"matrixSave\":",
        "not json",
        "[1,2]",
        "5",
        "null",
        R"({"matrixSave":3})",
        R"({"matrixSave":{"listArrays":{"a":1}}})",
        R"({"matrixSave":{"listArrays":[{"listCells":[{"isEmpty":"yes"}]}]}})",
        R"({"matrixSave":{"listArrays":[{"listCells":[{"objectSave":{"tier":1.5}}]}]}})",
        R"({"matrixSave":{"listArrays":[{"listCells":[{"objectSave":{"famillyType":"SpinnerNeutral"}}]}]}})",
    };
    for (const char* text : texts) {
        GridSave g;
        std::string error;
        EXPECT_FALSE(FromJson(text, g, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(JsonRecordTest, TextThatIsNotUtf8IsWrittenWithoutThrowing) {
    Mixed m;
    // The byte 0xff occurs in no valid UTF-8 text.
    m.name = "\xff";
    std::string text = ToJson(m);
    Mixed read;
    ASSERT_TRUE(FromJson(text, read));
    // What replaces the bad byte is left open; it only matters that the name was written and read,
    // since "x" is the default.
    EXPECT_NE(read.name, "x");
}

TEST(JsonRecordTest, FloatsReadBackExactly) {
    Mixed m;
    // 0.1 has no exact binary form, so the text needs enough digits to lead back to the very same
    // float. That is why the comparison allows no tolerance.
    m.ratio = 0.1f;
    Mixed read;
    ASSERT_TRUE(FromJson(ToJson(m), read));
    EXPECT_EQ(read.ratio, 0.1f);
}

}  // namespace
}  // namespace engine

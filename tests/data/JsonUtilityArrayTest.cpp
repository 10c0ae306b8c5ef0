// Arrays as bare JSON text, without the {"data":...} wrapper.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "data/JsonUtilityArray.h"
#include "spinner/SStats.h"

using testing::ElementsAre;
using testing::IsEmpty;
using Zolva::JsonUtilityArray;

namespace {

// Checks both directions between a vector and array text: ToJson writes it, FromJson returns the
// elements, and TryFromJson reports failure through its result, an emptied output vector and an
// error text.
TEST(JsonUtilityArrayTest, ToJsonGivesTheBareArray) {
    EXPECT_EQ(JsonUtilityArray::ToJson<int>({1, 2}), "[1,2]");
    EXPECT_EQ(JsonUtilityArray::ToJson<int>({}), "[]");
    EXPECT_EQ(JsonUtilityArray::ToJson<std::string>({"a", "b"}), R"(["a","b"])");
    using Power = Zolva::SStats::Power;
    // Enum elements are written as their numbers: Dash gives 1 and None gives -2.
    EXPECT_EQ(JsonUtilityArray::ToJson<Power>({Power::Dash, Power::None}), "[1,-2]");
}

TEST(JsonUtilityArrayTest, FromJsonReadsTheBareArray) {
    EXPECT_THAT(JsonUtilityArray::FromJson<int>("[1,2]"), ElementsAre(1, 2));
    EXPECT_THAT(JsonUtilityArray::FromJson<int>(" [ 3 ] "), ElementsAre(3));
    EXPECT_THAT(JsonUtilityArray::FromJson<int>("[]"), IsEmpty());
}

TEST(JsonUtilityArrayTest, TextThatIsNotAnArrayGivesAnEmptyOneAndAReason) {
    // The last text starts with a complete array, so a valid prefix is not enough to succeed.
    const char* texts[] = {"", "[1,", "{}", "5", R"(["a"])", "[1]}{"};
    for (const char* text : texts) {
        // Starts non-empty, so the check below proves that a failed read clears the vector.
        std::vector<int> out{9};
        std::string error;
        EXPECT_FALSE(JsonUtilityArray::TryFromJson(text, out, &error)) << text;
        EXPECT_THAT(out, IsEmpty()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace

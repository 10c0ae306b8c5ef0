// Content JSON read with its blanks dropped first: the same values as the plain parser gives, and
// a text that was not JSON stays refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/JsonFile.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Compares JSON read after its blanks are dropped with what the plain nlohmann parser makes of the
// untouched text. Dropped works on its own copy, because DropJsonBlanks edits the string in place,
// and so each test still has the original to compare with. Small texts cover the rules, then the
// project's content folder is read through ReadJsonFile.
std::string Dropped(std::string text) {
    engine::DropJsonBlanks(text);
    return text;
}

TEST(JsonFileTest, BlanksBetweenTokensGoAndEverythingElseStays) {
    struct Case {
        const char* text;
        const char* compact;
    };
    const Case cases[] = {
        {"{\n  \"a\" : [ 1, 2.5 ,\t-3e2 ],\r\n  \"b\": { }\n}\n", R"({"a":[1,2.5,-3e2],"b":{}})"},
        {R"([ "two  blanks ", " \" quoted \" ", "c:\\ ", "\\\" " , true , null ])",
         R"(["two  blanks "," \" quoted \" ","c:\\ ","\\\" ",true,null])"},
        {"          [ \"\xc3\xa9t\xc3\xa9 \\u00e9\" ]          ", "[\"\xc3\xa9t\xc3\xa9 \\u00e9\"]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dropped(c.text), c.compact) << c.text;
        EXPECT_EQ(json::parse(Dropped(c.text), nullptr, false), json::parse(c.text, nullptr, false)) << c.text;
    }
}

TEST(JsonFileTest, TextThatIsNotJsonStaysRefused) {
    // Removing every blank would turn some of these into valid JSON: [1 2] would read as [12], and
    // [tru e] as [true].
    const char* const cases[] = {
        "[1 2]",          "[tru e]",      "{\"a\": 1 2}", "[\"a\" \"b\"]", "[1\n-2]",
        "[\"a\nb\"]",     "[\"unclosed ]", "{\"a\" 1}",   "[1,]",          "   ",
    };
    for (const char* text : cases) {
        ASSERT_TRUE(json::parse(text, nullptr, false).is_discarded()) << "not JSON to begin with: " << text;
        EXPECT_TRUE(json::parse(Dropped(text), nullptr, false).is_discarded()) << text << " -> " << Dropped(text);
    }
}

TEST(JsonFileTest, EveryShippedContentFileReadsAsThePlainParserReadsIt) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SPINFORGE_SOURCE_DIR) / "content")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        json plain = json::parse(in, nullptr, false);
        json read;
        ASSERT_TRUE(engine::ReadJsonFile(entry.path(), read)) << entry.path();
        EXPECT_EQ(read, plain) << entry.path();
        ++files;
    }
    // Without a lower bound the loop would also pass on a folder holding no JSON at all.
    EXPECT_GT(files, 100);
    json none;
    EXPECT_FALSE(engine::ReadJsonFile(fs::path(SPINFORGE_SOURCE_DIR) / "content" / "no-such-file.json", none));
}

}  // namespace

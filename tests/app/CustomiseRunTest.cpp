// Owned powers across program runs: an autoplay run wins powers from the enemies it defeats, the
// bot fits the strongest through the customisation window, and the next run on the same data
// folder fights with the same parts (read from the state dumps).
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

class CustomiseRunTest : public testing::Test {
protected:
    CustomiseRunTest() {
        root = fs::temp_directory_path() / ("spinforge_customise_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~CustomiseRunTest() override { fs::remove_all(root); }

    nlohmann::json Dump(const std::string& args, const std::string& name) const {
        const fs::path file = root / name;
        const std::string command =
            "'" + std::string(SPINFORGE_BINARY) + "' --content '" + SPINFORGE_SOURCE_DIR +
            "/content' --headless --seed 1 --log-level error --data-dir '" + root.string() + "' " + args +
            " --dump-state '" + file.string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(file);
        return nlohmann::json::parse(in, nullptr, false);
    }

    fs::path root;
};

TEST_F(CustomiseRunTest, WonPowersAreFittedAndWornAgainAfterARestart) {
    nlohmann::json first = Dump("--autoplay --levels 6", "first.json");
    ASSERT_FALSE(first.is_discarded());
    const auto& custom = first["custom"];
    EXPECT_TRUE(custom["unlocked"].get<bool>());
    ASSERT_GT(custom["ownedCores"].size(), 1u) << custom.dump();
    EXPECT_NE(custom["lastEquipped"]["core"], "EmptyCore") << "the bot fitted a won core";
    EXPECT_EQ(custom["equipped"], custom["lastEquipped"]);
    EXPECT_EQ(first["levels"].front()["core"], "EmptyCore");
    EXPECT_EQ(first["levels"].back()["core"], custom["lastEquipped"]["core"]);

    nlohmann::json again = Dump("--autoplay --levels 1", "again.json");
    ASSERT_EQ(again["levels"].size(), 1u);
    EXPECT_EQ(again["levels"][0]["core"], custom["lastEquipped"]["core"]) << "the next fight wears it";
    EXPECT_EQ(again["levels"][0]["tip"], custom["lastEquipped"]["tip"]);
    // The owned cores are kept; the new fight may add to them.
    const auto& owned = again["custom"]["ownedCores"];
    ASSERT_GE(owned.size(), custom["ownedCores"].size());
    for (size_t i = 0; i < custom["ownedCores"].size(); ++i) EXPECT_EQ(owned[i], custom["ownedCores"][i]);
}

}  // namespace

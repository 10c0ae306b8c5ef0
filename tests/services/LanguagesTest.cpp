// Languages: the device language mapped to a table code, the fallback to English, the toolkit's
// base tables filling the gaps, a switch rewriting every localised text, and the shipped tables
// agreeing on their keys.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/ui/Text.h"
#include "services/I18nElement.h"
#include "services/I18nManager.h"
#include "services/I18nResourcesManager.h"
#include "services/ServicesFixture.h"

namespace services_test {
namespace {

namespace fs = std::filesystem;

// Runs the language manager on small tables written to a temporary content folder, so the expected
// texts don't depend on the shipped ones. The French game table lacks QUIT and the base table has
// it, while PLAY and OK are in both, which shows the order of lookup. Tests set the device
// language and write extra tables before LaunchWithLanguages, as the tables are read while the hub
// starts.
class LanguagesTest : public ServicesFixture {
protected:
    LanguagesTest() {
        // The process id keeps test processes running side by side out of each other's folder, and
        // the removal clears what an earlier run with the same id may have left.
        root = fs::temp_directory_path() / ("spinforge-i18n-" + std::to_string(::getpid()));
        fs::remove_all(root);
        Write("I18n/EN.txt", R"({"PLAY": "PLAY", "QUIT": "QUIT"})");
        Write("I18n/FR.txt", R"({"PLAY": "JOUER", "OK": "D'ACCORD"})");
        Write("I18nBase/FR.txt", R"({"PLAY": "not this one", "QUIT": "QUITTER", "OK": "not this one either"})");
        engine.resources.SetContentRoot(root);
    }
    ~LanguagesTest() override { fs::remove_all(root); }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / "Resources" / path).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(root / "Resources" / path) << text;
    }

    // A launch whose hub has a language manager with its tables.
    I18nManager& LaunchWithLanguages() {
        ZolvaManager& hub = Launch();
        // Switched off while the managers are added, so they start on reactivation, when the hub
        // already points to the language manager.
        hub.gameObject().SetActive(false);
        engine::GameObject& object = Make("I18nManager", &hub.gameObject());
        I18nManager& languages = object.AddComponent<I18nManager>();
        object.AddComponent<I18nResourcesManager>();
        hub.i18nManager = &languages;
        hub.gameObject().SetActive(true);
        return languages;
    }

    engine::Text& LocalisedText(const std::string& key) {
        engine::GameObject& object = Make("Label");
        // Inactive until complete: the element takes its key from the text, so the key must be
        // there before the element starts.
        object.SetActive(false);
        engine::Text& text = object.AddComponent<engine::Text>();
        text.text = key;
        object.AddComponent<I18nElement>();
        object.SetActive(true);
        return text;
    }

    fs::path root;
};

TEST_F(LanguagesTest, DeviceLanguagesMapToTheirTableCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"fr", "FR"}, {"en", "EN"}, {"eu", "ES"}, {"ca", "ES"}, {"be", "RU"}, {"uk", "RU"}, {"he", "IW"},
        {"id", "IN"}, {"nb", "NO"}, {"sr", "SH"}, {"zh", "ZH"}, {"pt", "PT"}, {"xx", "EN"}, {"", "EN"}};
    // Languages without a table code of their own go to a related one, such as Catalan to ES, and
    // some take the older ISO code, such as he to IW. Unknown and empty codes give EN.
    for (auto [iso, code] : cases) EXPECT_EQ(I18nManager::MapSystemLanguage(iso), code) << iso;
}

TEST_F(LanguagesTest, TheFirstLaunchStoresTheDeviceLanguageAndLaterOnesKeepTheStoredOne) {
    engine.platform.SetSystemLanguage("fr");
    I18nManager& languages = LaunchWithLanguages();
    EXPECT_EQ(languages.GetLanguage(), "FR");
    Close(*ZolvaManager::instance);
    // The device now says English, so a second look at it would change the result from FR.
    engine.platform.SetSystemLanguage("en");
    EXPECT_EQ(LaunchWithLanguages().GetLanguage(), "FR") << "chosen once";
}

TEST_F(LanguagesTest, TextsFallBackToEnglishThenToTheKey) {
    engine.platform.SetSystemLanguage("de");  // no German table
    I18nManager& languages = LaunchWithLanguages();
    // The stored choice remains DE although no such table exists; only the language in use falls
    // back to EN.
    EXPECT_EQ(ZolvaManager::instance->dataManager->GetLanguage(), "DE");
    EXPECT_EQ(languages.GetLanguage(), "EN");
    EXPECT_EQ(languages.GetString("PLAY"), "PLAY") << "English, not the raw key";
    // A key that no table has is returned as it is.
    EXPECT_EQ(languages.GetString("MISSING"), "MISSING");
    languages.SetLanguage("FR");
    EXPECT_EQ(languages.GetString("PLAY"), "JOUER") << "the game's table wins over the base";
    EXPECT_EQ(languages.GetString("QUIT"), "QUITTER") << "the base fills the gap";
    EXPECT_EQ(languages.GetString("OK"), "D'ACCORD");
}

TEST_F(LanguagesTest, SwitchingLanguageRewritesEveryLocalisedTextAndCycles) {
    engine.platform.SetSystemLanguage("en");
    I18nManager& languages = LaunchWithLanguages();
    engine::Text& play = LocalisedText("PLAY");
    engine::Text& quit = LocalisedText("QUIT");
    EXPECT_EQ(play.text, "PLAY");
    int changes = 0;
    // Added after the launch, so the first choice of language is not counted, only the two
    // switches.
    languages.onChange.AddListener([&] { ++changes; });
    languages.NextLanguages();
    EXPECT_EQ(languages.GetLanguage(), "FR");
    EXPECT_EQ(play.text, "JOUER");
    EXPECT_EQ(quit.text, "QUITTER");
    // With two tables the second step wraps around: EN, FR, EN.
    languages.NextLanguages();
    EXPECT_EQ(languages.GetLanguage(), "EN") << "back to the first";
    EXPECT_EQ(play.text, "PLAY");
    EXPECT_EQ(changes, 2);
}

TEST_F(LanguagesTest, AnUnreadableTableIsReportedAndSkipped) {
    Write("I18n/IT.txt", R"(["not", "an object"])");
    // Valid JSON with one bad field, unlike the Italian table, which is no object at all. ES
    // therefore stays in the list and only its PLAY is reported, while IT is dropped.
    Write("I18n/ES.txt", R"({"PLAY": 3})");
    I18nManager& languages = LaunchWithLanguages();
    EXPECT_THAT(languages.Languages(), testing::ElementsAre("EN", "ES", "FR"));
    EXPECT_TRUE(engine.log.Contains("I18n/IT.txt is not a JSON object of texts"));
    EXPECT_TRUE(engine.log.Contains("I18n/ES.txt field 'PLAY': expected a string"));
}

TEST_F(LanguagesTest, ALocalisedTextWithoutATextSaysSo) {
    LaunchWithLanguages();
    // The object is active, so the element starts as soon as it is added, and the message is there
    // without running a frame.
    Make("Bare").AddComponent<I18nElement>();
    EXPECT_TRUE(engine.log.Contains("Text component not found for translation"));
}

// The shipped tables: each language gives every key the others give.
TEST(ShippedLanguages, EveryTableHasTheSameKeys) {
    const fs::path resources = fs::path(SPINFORGE_SOURCE_DIR) / "content" / "Resources";
    // The folders are checked one by one, so the game's tables and the base tables may have
    // different keys from each other.
    for (const char* folder : {"I18n", "I18nBase"}) {
        std::map<std::string, std::set<std::string>> keys;
        for (const char* code : {"EN", "FR"}) {
            std::ifstream in(resources / folder / (std::string(code) + ".txt"));
            // Parsing with exceptions off turns a missing or malformed file into a discarded
            // value, which fails the is_object check and names the file.
            nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
            ASSERT_TRUE(table.is_object()) << folder << "/" << code;
            for (auto it = table.begin(); it != table.end(); ++it) keys[code].insert(it.key());
        }
        // Comparing whole sets catches a key missing on either side and prints both sets.
        EXPECT_EQ(keys["EN"], keys["FR"]) << folder;
    }
}

}  // namespace
}  // namespace services_test

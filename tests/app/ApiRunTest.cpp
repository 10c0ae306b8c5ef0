// The game against the local games API, as a developer runs it: a headless autoplayed run posts
// its session with the games it played, a window run posts it at quit after its window has closed,
// and a run whose player refused analytics sends nothing.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "apiserver/ApiServer.h"
#include "support/Consent.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own server and an empty folder, then launches the built program through the
// shell and waits for it to exit. The program reaches the server only through the address that Run
// puts on its command line, so SetUp has to start the server before any Run. Once the program is
// gone, the tests check what the server recorded and which files were left in the folder.
class ApiRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start({0, ""}));
        // The process id keeps test processes running at the same time out of each other's
        // folders. Tests within one process share the name, so the folder is cleared before it is
        // created.
        root = fs::temp_directory_path() / ("spinforge-api-run-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Returns the raw status of std::system, which the tests compare only with 0. The arguments go
    // into the shell line as they are, so callers must quote their own paths. Each call overwrites
    // the stderr file, which leaves only the last run's errors to read.
    int Run(const std::string& args) const {
        std::string command = std::string("ALSOFT_DRIVERS=null '") + SPINFORGE_BINARY + "' --content '" +
                              SPINFORGE_SOURCE_DIR + "/content' --headless --log-level error --api " +
                              server.baseUrl() + " " + args + " >/dev/null 2>'" + (root / "stderr").string() + "'";
        return std::system(command.c_str());
    }

    apiserver::ApiServer server;
    fs::path root;
};

TEST_F(ApiRunTest, AnAutoplayedRunPostsItsSessionWithTheGamesItPlayed) {
    ASSERT_EQ(Run("--autoplay --levels 2 --seed 1 --data-dir '" + (root / "a").string() + "'"), 0);
    std::vector<nlohmann::json> sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1u) << "posted once, at quit";
    const nlohmann::json& session = sessions[0]["session"];
    ASSERT_EQ(session["games"].size(), 2u);
    for (const auto& game : session["games"]) {
        EXPECT_THAT(game["status"].get<std::string>(), testing::AnyOf("WIN", "LOSE"));
        EXPECT_GT(game["playtime"].get<int>(), 0);
    }
    EXPECT_EQ(session["games"][0]["level"], 1);
    // Wins and losses depend on the fights, so only their sum is fixed: two finished games.
    EXPECT_EQ(session["nb_win"].get<int>() + session["nb_lose"].get<int>(), 2);
    EXPECT_EQ(session["nb_start"], 0);
    EXPECT_GE(session["events"]["banner_show"].get<int>(), 1);
    EXPECT_EQ(session["mmp"], "PRIMARY");
    EXPECT_GT(session["time_no_ads"].get<int>(), 0);
}

TEST_F(ApiRunTest, AWindowRunPostsItsSessionAtQuitOnceItsWindowHasClosed) {
    // A screenshot makes it a window run (hidden); the player accepts on the consent screen.
    fs::path script = root / "accept.txt";
    // The stream is a temporary that closes at the end of this statement, so the whole script is
    // on disk before the program opens it.
    std::ofstream(script) << "wait 0.05\n"
                             "click ZolvaManager/ToolkitCanvas/GdprManager/Screen/Content/Step1/ButtonAccept\n"
                             "wait 0.1\n";
    int code = Run("--frames 30 --screenshot '" + (root / "shot.png").string() + "' --script '" + script.string() +
                   "' --data-dir '" + (root / "w").string() + "'");
    // The errors are read before the exit code is judged, because their text decides between a
    // skip on a machine without a GL context and a real failure.
    std::ifstream said(root / "stderr");
    std::string errors((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    if (code != 0 && errors.find("no GL 3.3 or GLES 3 context") != std::string::npos) GTEST_SKIP() << errors;
    ASSERT_EQ(code, 0) << errors;
    EXPECT_TRUE(fs::exists(root / "shot.png"));
    ASSERT_EQ(server.sessions().size(), 1u) << errors;
    // The script accepts the consent screen but never presses play, so the session arrives with an
    // empty list of games.
    EXPECT_EQ(server.sessions()[0]["session"]["games"].size(), 0u);
}

TEST_F(ApiRunTest, ARunWhosePlayerRefusedAnalyticsSendsNothing) {
    // The player says no on the consent screen and turns analytics off, then plays.
    fs::path script = root / "refuse.txt";
    std::ofstream(script) << "wait 0.1\n"
                             "click ZolvaManager/ToolkitCanvas/GdprManager/Screen/Content/Step1/ButtonNo\n"
                             "click ZolvaManager/ToolkitCanvas/GdprManager/Screen/Content/Step2/ButtonNext\n"
                             "click ZolvaManager/ToolkitCanvas/GdprManager/Screen/Content/Step3/ToggleAnalytics\n"
                             "click ZolvaManager/ToolkitCanvas/GdprManager/Screen/Content/Step3/ButtonAccept\n"
                             "click MainCanvas/MenuHome/ButtonPlay\n"
                             "tap 624 1000\n"
                             "wait 1\n";
    std::string dataDir = " --data-dir '" + (root / "b").string() + "'";
    ASSERT_EQ(Run("--script '" + script.string() + "'" + dataDir), 0);
    // This run has no script to answer the consent screen; it shares the first run's data folder,
    // so the refusal has to come from what was stored there.
    ASSERT_EQ(Run("--autoplay --levels 1 --seed 2" + dataDir), 0) << "a later run keeps the answer";
    // The same server stood behind both runs, so zero covers the two together, and it counts
    // requests of every kind, not just sessions.
    EXPECT_EQ(server.requestCount(), 0);
    std::ifstream events(root / "b" / "sdk-events.log");
    EXPECT_FALSE(events.good()) << "no attribution or analytics call either";
}

}  // namespace

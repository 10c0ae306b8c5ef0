// The command line and the headless job refuse what they cannot do instead of running on or
// reporting success: a state dump that cannot be written, a script that is a folder or waits for
// ever, a win-rate run without end.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/LevelRunner.h"
#include "engine/storage/TempDir.h"
#include "support/ProgramRun.h"
#include "support/SceneFixture.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// The faults are provoked at two depths. Where the exit code and the message on stderr matter, the
// whole program runs as a subprocess with its files in a temporary folder; the option limits and
// the time bound are tested by calling the parser and the level runner directly.
class CommandLineFaultsTest : public ::testing::Test {
protected:
    testing_support::ProgramOutcome Run(const std::string& args) {
        return testing_support::RunProgram("--headless " + args + " --data-dir '" + dir.File("data") + "'",
                                           dir.File("stderr.txt"));
    }
    // Every call writes the same file, so a second script replaces the first.
    std::string Script(const std::string& text) {
        std::ofstream(dir.File("script.txt")) << text;
        return dir.File("script.txt");
    }

    engine::test::TempDir dir;
};

TEST_F(CommandLineFaultsTest, StateDumpThatCannotBeWrittenFailsTheRun) {
    // On Linux /dev/full can be opened, but writing to it fails as on a full disk, so the error
    // appears only if the program checks the write itself.
    testing_support::ProgramOutcome run = Run("--frames 2 --dump-state /dev/full");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.errors, HasSubstr("StateDump : could not write the state dump to /dev/full"));
}

TEST_F(CommandLineFaultsTest, ScriptsThatCannotBePlayedAreRefusedBeforeAnyFrame) {
    struct Case {
        const char* name;
        std::string script;
        std::string message;
    };
    // 3e38 still fits in a float, so it reads as a valid finite number and only the range check
    // can refuse it.
    const Case cases[] = {
        {"a folder", dir.Path(), "the input script " + dir.Path() + " is not a file"},
        {"a wait without end", Script("wait 3e38\n"), "line 1: wait needs SECONDS, one number from 0 to 3600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ProgramOutcome run = Run("--script '" + c.script + "'");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.errors, HasSubstr(c.message));
    }
}

TEST_F(CommandLineFaultsTest, WinRateRunsAreBounded) {
    struct Case {
        std::vector<const char*> args;
        int exitCode;  // -1: the program goes on
    };
    // The first value is the largest 32-bit int, so it is the limit and not an overflow that stops
    // it. 1000 runs over 100 levels is the largest pair accepted here, and one more of either is
    // refused. The last row shows that the level limit applies only together with --winrate.
    const Case cases[] = {
        {{"--winrate", "2147483647"}, 2},
        {{"--winrate", "1001"}, 2},
        {{"--winrate", "5", "--levels", "101"}, 2},
        {{"--winrate", "1000", "--levels", "100"}, -1},
        {{"--levels", "101"}, -1},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"spinforge"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        app::Options options;
        std::ostringstream out, err;
        EXPECT_EQ(app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err), c.exitCode)
            << testing::PrintToString(c.args);
    }
}

class ScriptTimeLimitTest : public testing_support::SceneFixture {};

TEST_F(ScriptTimeLimitTest, RunPastItsRealTimeBoundStopsWithAnError) {
    // Ten minutes is a wait the script rules allow, yet far beyond the one-second bound below, so
    // the run cannot end by finishing its script.
    engine.input.scripted.Wait(600.0f);
    app::LevelRunner runner(engine);
    app::RunLimits limits;
    limits.untilScriptDone = true;
    limits.realSeconds = 1.0;
    EXPECT_FALSE(runner.Run(limits, nullptr, nullptr));
    // The bound is measured on the engine's unscaled time; the tolerance leaves room for the last
    // frame to run slightly past it.
    EXPECT_NEAR(engine.time.unscaledTime, 1.0, 0.05);
    EXPECT_TRUE(engine.log.Contains("LevelRunner : the run did not end within 1 s; it stops"));
}

}  // namespace

// Input scripts: parsing with line-numbered errors, and the scripted source's clicks on named UI
// elements, waits and holds as the engine plays them.
#include <gmock/gmock.h>

#include <map>

#include "support/SceneFixture.h"

using engine::InputStep;
using engine::ParseInputScript;
using testing::ElementsAre;
using testing::HasSubstr;
using Kind = engine::InputStep::Kind;

namespace {

TEST(ParseInputScriptTest, ReadsEveryCommandSkippingCommentsAndBlankLines) {
    const char* script =
        "# a drag, then a tap\r\n"
        "\n"
        "press 100 200.5\r\n"
        "  move -10 2e3   # off the left edge\n"
        "hold 0.5\n"
        "release\n"
        "tap 300 400\n"
        "wait 0\n"
        "click Combat UI/Play#2 # the path keeps its blanks and a '#' inside a word\n";
    std::vector<std::string> errors;
    std::vector<InputStep> steps = ParseInputScript(script, errors);
    EXPECT_THAT(errors, ElementsAre());

    struct Expected {
        Kind kind;
        glm::vec2 position;
        float seconds;
        std::string path;
        int line;
    };
    // Fields a command does not use stay at zero or empty, and the loop below compares them too,
    // so a value leaking into the wrong field is caught.
    const Expected expected[] = {
        {Kind::Press, {100, 200.5f}, 0, "", 3},
        {Kind::Move, {-10, 2000}, 0, "", 4},
        {Kind::Hold, {0, 0}, 0.5f, "", 5},
        {Kind::Release, {0, 0}, 0, "", 6},
        {Kind::Press, {300, 400}, 0, "", 7},  // a tap is a press and a release on the same line
        {Kind::Release, {300, 400}, 0, "", 7},
        {Kind::Wait, {0, 0}, 0, "", 8},
        {Kind::Click, {0, 0}, 0, "Combat UI/Play#2", 9},
    };
    // Fatal on a mismatch, because the loop indexes both arrays by the number of steps.
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(steps[i].kind, expected[i].kind);
        EXPECT_EQ(steps[i].position, expected[i].position);
        EXPECT_EQ(steps[i].seconds, expected[i].seconds);
        EXPECT_EQ(steps[i].path, expected[i].path);
        EXPECT_EQ(steps[i].line, expected[i].line);
    }
}

TEST(ParseInputScriptTest, BadLinesAreErrorsNamingTheirLineAndTheRestStillParses) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Values must be whole, finite numbers: 20px is refused for its tail, nan and inf although
    // they are spellings of floating-point values, and a negative hold for its sign. Command names
    // are case-sensitive.
    const Case cases[] = {
        {"jump 1 2", "line 2: unknown command \"jump\""},
        {"press 10", "line 2: press needs X Y"},
        {"tap 10 20 30", "line 2: tap needs X Y"},
        {"move 10 abc", "line 2: move needs X Y"},
        {"move 10 20px", "line 2: move needs X Y"},
        {"press nan 5", "line 2: press needs X Y"},
        {"release now", "line 2: release takes no values"},
        {"wait", "line 2: wait needs SECONDS"},
        {"hold -1", "line 2: hold needs SECONDS"},
        {"wait inf", "line 2: wait needs SECONDS"},
        {"click   # only a comment", "line 2: click needs the PATH"},
        {"PRESS 1 2", "line 2: unknown command \"PRESS\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        std::vector<InputStep> steps =
            ParseInputScript(std::string("wait 1\n") + c.line + "\nrelease", errors);
        EXPECT_THAT(errors, ElementsAre(HasSubstr(c.error))) << c.line;
        // Exactly the wait and the release remain; a refused line adds no step, not even half of a
        // tap.
        EXPECT_THAT(steps, testing::SizeIs(2)) << c.line;  // the good lines around it
    }
}

class ScriptedInputTest : public testing_support::SceneFixture {
protected:
    engine::Input& input = engine.input;
    engine::ScriptedInput& scripted = engine.input.scripted;

    void SetUp() override {
        // The map is searched at the moment the resolver is called, and an empty optional stands
        // for an element that does not exist.
        scripted.SetClickResolver([this](const std::string& path) -> std::optional<glm::vec2> {
            auto it = elements.find(path);
            if (it == elements.end()) return std::nullopt;
            return it->second;
        });
    }

    std::map<std::string, glm::vec2> elements = {{"Garage/FightButton", {624, 300}}};
};

TEST_F(ScriptedInputTest, ClickTapsOnTheResolvedElement) {
    // A click is played like a tap, with the press on one frame and the release on the next, both
    // at the position the resolver returned.
    scripted.Click("Garage/FightButton");
    Frames(1);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(624, 300));
    Frames(1);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(624, 300));
    // Idle already on the release frame: nothing of the click is left to play.
    EXPECT_TRUE(scripted.IsIdle());
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(ScriptedInputTest, UnresolvedClickLogsThePathAndTheNextStepPlaysAtOnce) {
    ASSERT_TRUE(scripted.LoadScript("wait 0\nclick Garage/Missing\ntap 5 6\n", "smoke.txt"));
    Frames(1);
    EXPECT_TRUE(engine.log.Contains(
        "ScriptedInput: click \"Garage/Missing\" (script line 2) failed: no UI element at that path; step "
        "skipped."));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(5, 6));
}

TEST_F(ScriptedInputTest, ClickWithoutAResolverFails) {
    // Removes the resolver set in SetUp. The click then fails like one with an unknown path, and
    // its message has no script line because the step was queued from code.
    scripted.SetClickResolver(nullptr);
    scripted.Click("Garage/FightButton");
    // Two frames leave room for both halves of a tap, so a press played by mistake would show as
    // an up flag on the second.
    Frames(2);
    EXPECT_TRUE(engine.log.Contains("ScriptedInput: click \"Garage/FightButton\" failed"));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST_F(ScriptedInputTest, HoldWithoutAPressIsSkippedWithAnError) {
    // Queued before any press, so there is nothing to hold. If the step waited anyway, the press
    // would come a second later and the down flag below would be missing.
    scripted.Hold(1.0f);
    scripted.Press({1, 2});
    Frames(1);
    EXPECT_TRUE(engine.log.Contains("ScriptedInput: hold failed: the pointer is not down"));
    EXPECT_TRUE(input.GetMouseButtonDown(0));  // the press did not wait a second
}

TEST_F(ScriptedInputTest, ScriptWithErrorsIsLoggedByNameAndNothingPlays) {
    EXPECT_FALSE(scripted.LoadScript("tap 1 2\nwiat 3\nhold\n", "levels.txt"));
    EXPECT_TRUE(
        engine.log.Contains("ScriptedInput: loading script levels.txt failed: line 2: unknown command"));
    EXPECT_TRUE(engine.log.Contains("ScriptedInput: loading script levels.txt failed: line 3: hold needs"));
    EXPECT_TRUE(scripted.IsIdle());
    // Had the tap been queued, its release would fall on the second frame and set the up flag.
    Frames(2);
    EXPECT_FALSE(input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0));
}

TEST_F(ScriptedInputTest, WaitIsMeasuredFromTheFrameItStarts) {
    scripted.Tap({1, 1});
    scripted.Wait(0.25f);
    scripted.Press({2, 2});
    int pressFrame = -1;
    // The limit keeps a wait that never ends from hanging the test; pressFrame then stays at -1
    // and the check fails.
    for (int frame = 0; frame < 40 && pressFrame < 0; ++frame) {
        Frames(1);
        // The position has to be compared as well, since the tap's own press sets the down flag on
        // frame 0.
        if (input.GetMouseButtonDown(0) && input.mousePosition() == glm::vec2(2, 2)) pressFrame = frame;
    }
    // The release plays on frame 1, the wait starts there and lasts 15 frames.
    EXPECT_EQ(pressFrame, 16);
}

}  // namespace

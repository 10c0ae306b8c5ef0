// The input manager over scripted touches: the joystick centre and directions with and without the
// ActiveJoystick flag, the press / hold / release events in order and once per frame, and the
// single-instance rule.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "input/InputFixture.h"

using testing::ElementsAre;
using testing_support::VecNear;
using Zolva::InputManager;

namespace {

class InputManagerTest : public testing_support::InputFixture {
protected:
    struct Heard {
        std::string event;
        long frame;
        bool mouseDown;    // as the listener sees it
        glm::vec2 offset;  // GetJoystickDirection() as the listener sees it
        friend bool operator==(const Heard&, const Heard&) = default;
        friend std::ostream& operator<<(std::ostream& os, const Heard& h) {
            return os << h.event << "@" << h.frame << " down " << h.mouseDown << " offset (" << h.offset.x
                      << ", " << h.offset.y << ")";
        }
    };

    void Listen(InputManager& manager) {
        auto note = [this, &manager](const char* event) {
            return [this, &manager, event] {
                heard.push_back(
                    {event, engine.time.frameCount, manager.IsMouseDown(), manager.GetJoystickDirection()});
            };
        };
        manager.OnInputManagerClick.AddListener(note("press"));
        manager.OnInputManagerClickHold.AddListener(note("hold"));
        manager.OnInputManagerClickRelease.AddListener(note("release"));
    }

    // The events heard, with runs of hold collapsed to "hold xN".
    std::vector<std::string> Summary() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) {
            if (h.event == "hold" && !out.empty() && out.back().starts_with("hold")) {
                int n = std::stoi(out.back().substr(6)) + 1;
                out.back() = "hold x" + std::to_string(n);
            } else {
                out.push_back(h.event == "hold" ? "hold x1" : h.event);
            }
        }
        return out;
    }

    std::vector<Heard> heard;
};

TEST_F(InputManagerTest, JoystickCentreAndDirectionsFollowTheFlag) {
    struct Case {
        const char* name;
        bool activeJoystick;
        std::vector<glm::vec2> moves;  // after the press at (500, 800), one a frame
        glm::vec2 centre;
        glm::vec3 world;
    };
    const Case cases[] = {
        {"right 150, flag off", false, {{650, 800}}, {500, 800}, {150, 0, 0}},
        {"right 150, flag on: inside the radius", true, {{650, 800}}, {500, 800}, {150, 0, 0}},
        {"up 300, flag on: the centre trails by 200", true, {{500, 1100}}, {500, 900}, {0, 0, 200}},
        {"up 300, flag off: no radius limit", false, {{500, 1100}}, {500, 800}, {0, 0, 300}},
        {"down-left 300, flag on", true, {{320, 560}}, {440, 720}, {-120, 0, -160}},
        {"exactly 200 away, flag on", true, {{500, 600}}, {500, 800}, {0, 0, -200}},
        // The centre is dragged along from where it trailed, not from the press point.
        {"up 300 then right 200, flag on",
         true,
         {{500, 1100}, {700, 1100}},
         {558.579f, 958.579f},
         {141.421f, 0, 141.421f}},
        {"up 300 then right 200, flag off", false, {{500, 1100}, {700, 1100}}, {500, 800}, {200, 0, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetActiveJoystick(c.activeJoystick);
        script().Press({500, 800});
        for (glm::vec2 m : c.moves) script().Move(m);
        script().Hold(0.05f);  // a few more held frames change nothing
        Frames(8);
        ASSERT_TRUE(input->IsMouseDown());
        EXPECT_TRUE(VecNear(input->joystickCenter, c.centre));
        EXPECT_TRUE(VecNear(input->GetJoystickDirection(), glm::vec2(c.world.x, c.world.z)));
        EXPECT_TRUE(VecNear(input->GetJoystickWorldDirection(), c.world));
        script().Release();
        Frames(1);
        // The centre and the pointer are kept after the release, so the release still reads the aim.
        EXPECT_FALSE(input->IsMouseDown());
        EXPECT_TRUE(VecNear(input->GetJoystickWorldDirection(), c.world));
    }
}

TEST_F(InputManagerTest, DeflectionIsTheOffsetClampedToTheRadiusOverTheRadius) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
        glm::vec2 move;  // from the press at (500, 800)
        glm::vec3 deflection;
    };
    const Case cases[] = {
        {"right 150 of 200", {1248, 2688}, {650, 800}, {0.75f, 0, 0}},
        {"up 300: clamped", {1248, 2688}, {500, 1100}, {0, 0, 1}},
        {"down-left 300: clamped", {1248, 2688}, {320, 560}, {-0.6f, 0, -0.8f}},
        {"right 150 on a half-size screen: clamped", {624, 1344}, {650, 800}, {1, 0, 0}},
        {"right 50 on a half-size screen", {624, 1344}, {550, 800}, {0.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.platform.SetScreenSize(c.screen.x, c.screen.y);
        script().Press({500, 800});
        script().Move(c.move);
        Frames(3);
        EXPECT_TRUE(VecNear(input->GetJoystickDeflection(), c.deflection));
        script().Release();
        Frames(1);
    }
}

TEST_F(InputManagerTest, TheFlagIsOffUntilSomethingSwitchesItOn) {
    script().Press({500, 800});
    script().Move({500, 1100});
    Frames(3);
    EXPECT_EQ(input->joystickCenter, glm::vec2(500, 800));
}

TEST_F(InputManagerTest, EachTouchGivesOnePressAHoldEveryFrameAndOneRelease) {
    Listen(*input);
    script().Wait(0.05f);
    script().Press({100, 100});
    script().Hold(0.1f);
    script().Move({160, 100});
    script().Hold(0.1f);
    script().Release();
    script().Tap({400, 400});  // a tap holds no frame
    script().Press({10, 10});
    script().Move({10, 40});
    script().Release();
    Frames(60);
    ASSERT_TRUE(script().IsIdle());

    // 11 holds: the five frames of each hold step and the move's frame.
    EXPECT_THAT(Summary(), ElementsAre("press", "hold x11", "release", "press", "release", "press", "hold x1",
                                       "release"));
    // Holds come on consecutive frames from the one after the press to the one before the release.
    for (size_t i = 0; i + 1 < heard.size(); ++i) {
        if (heard[i + 1].event == "press") continue;
        EXPECT_EQ(heard[i + 1].frame, heard[i].frame + 1) << heard[i] << " then " << heard[i + 1];
    }
    // Listeners see mouseDown set on the press and already cleared on the release, and the centre
    // placed under the finger before the press event.
    EXPECT_EQ(heard.front(), (Heard{"press", heard.front().frame, true, {0, 0}}));
    EXPECT_EQ(heard[1].offset, glm::vec2(0, 0));
    auto release =
        std::find_if(heard.begin(), heard.end(), [](const Heard& h) { return h.event == "release"; });
    ASSERT_NE(release, heard.end());
    EXPECT_EQ(*release, (Heard{"release", release->frame, false, {60, 0}}));
    EXPECT_EQ(heard.back(), (Heard{"release", heard.back().frame, false, {0, 30}}));
}

TEST_F(InputManagerTest, TouchesOverTheUiStillReachListeners) {
    // The UI and the game both hear every touch; listeners that must ignore the UI ask its ray cast.
    engine::GameObject& canvas = MakeCanvas();
    engine::Button& button = MakeButton("Button", canvas, {0, 0});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Listen(*input);
    Frames(1);
    script().Tap(Centre());
    Frames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(Summary(), ElementsAre("press", "release"));
}

TEST_F(InputManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsWorking) {
    engine::GameObject& second = Make("SecondInput");
    InputManager& other = second.AddComponent<InputManager>();
    engine::Ref<engine::GameObject> secondRef(second);
    Listen(*input);
    Listen(other);
    EXPECT_EQ(InputManager::Instance.Get(), input);
    script().Tap({300, 300});  // on the frame the second one is still there
    Frames(3);
    EXPECT_EQ(secondRef, nullptr);
    EXPECT_EQ(InputManager::Instance.Get(), input);
    EXPECT_THAT(Summary(), ElementsAre("press", "release"));  // the first manager's only
}

TEST_F(InputManagerTest, ADestroyedManagerLeavesTheSlotEmptyAndHearsNothing) {
    Listen(*input);
    engine.scene.Destroy(input->gameObject());
    Frames(1);
    EXPECT_EQ(InputManager::Instance, nullptr);
    script().Tap({300, 300});
    Frames(3);
    EXPECT_TRUE(heard.empty());
}

}  // namespace

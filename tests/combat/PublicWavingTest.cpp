// The spectators in the stands: the phase follows the place (neighbours almost in phase), each
// figure bobs between its base and twice its height above it, and the phase wraps. A run that
// draws no frames leaves the figures standing, the phase waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/PublicWaving.h"
#include "support/DrawingRenderer.h"
#include "support/GameSlots.h"
#include "support/SceneFixture.h"

namespace {

using Zolva::PublicWaving;

using testing_support::DrawingRenderer;

class PublicWavingTest : public testing_support::SceneFixture {
protected:
    PublicWavingTest() {
        testing_support::ClearGameSlots();
        engine.renderer = std::make_unique<DrawingRenderer>();
    }
    ~PublicWavingTest() override { testing_support::ClearGameSlots(); }

    // A spectator at `at`, its tuning set before its creation hook runs.
    PublicWaving& Spectator(const glm::vec3& at, float randomOffsetMax = 0.0f) {
        engine::GameObject& object = Make("Fan");
        object.SetActive(false);
        object.transform().SetPosition(at);
        auto& fan = object.AddComponent<PublicWaving>();
        fan.randomOffsetMax = randomOffsetMax;
        fan.maxHeightToAdd = 0.5f;
        object.SetActive(true);
        return fan;
    }
};

TEST_F(PublicWavingTest, ThePhaseFollowsThePlaceInTheStands) {
    PublicWaving& origin = Spectator({0.0f, 0.0f, 0.0f});
    PublicWaving& right = Spectator({3.0f, 0.0f, 0.0f});
    PublicWaving& back = Spectator({3.0f, 2.0f, 6.0f});
    EXPECT_FLOAT_EQ(right._totalTime - origin._totalTime, 1.0f) << "about 1 radian ahead";
    EXPECT_FLOAT_EQ(back._totalTime - origin._totalTime, 3.0f) << "the height plays no part";
    PublicWaving& jittered = Spectator({0.0f, 0.0f, 0.0f}, 0.2f);
    EXPECT_GE(jittered._totalTime, 0.0f);
    EXPECT_LE(jittered._totalTime, 0.2f);
}

TEST_F(PublicWavingTest, EachFigureBobsBetweenItsBaseAndTwiceItsHeightAbove) {
    const glm::vec3 base{2.0f, 5.0f, -1.0f};
    PublicWaving& fan = Spectator(base);
    float start = fan._totalTime;
    Frames(1);
    float expected = base.y + 0.5f * (std::cos(start + 2.0f / 60.0f) + 1.0f);
    EXPECT_NEAR(fan.transform().position().y, expected, 1e-4f);
    float lowest = 1e9f, highest = -1e9f;
    // A full period is pi seconds at 2 radians a second.
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        glm::vec3 p = fan.transform().position();
        EXPECT_FLOAT_EQ(p.x, base.x);
        EXPECT_FLOAT_EQ(p.z, base.z);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(lowest, base.y, 1e-3f);
    EXPECT_NEAR(highest, base.y + 1.0f, 1e-3f);
}

TEST_F(PublicWavingTest, WithoutDrawnFramesTheFigureStandsUntilFramesAreDrawn) {
    engine.renderer = std::make_unique<engine::NullRenderer>(engine.log);
    const glm::vec3 base{2.0f, 5.0f, -1.0f};
    PublicWaving& fan = Spectator(base);
    float start = fan._totalTime;
    Frames(30);
    EXPECT_EQ(fan.transform().position(), base);
    EXPECT_EQ(fan._totalTime, start) << "the phase waits";
    engine.renderer = std::make_unique<DrawingRenderer>();
    Frames(1);
    float expected = base.y + 0.5f * (std::cos(start + 2.0f / 60.0f) + 1.0f);
    EXPECT_NEAR(fan.transform().position().y, expected, 1e-4f) << "placed from the current phase";
}

TEST_F(PublicWavingTest, ThePhaseWrapsPastFiveThousand) {
    PublicWaving& fan = Spectator({0.0f, 0.0f, 0.0f});
    fan._totalTime = 4999.99f;
    Frames(1);
    EXPECT_NEAR(fan._totalTime, 4999.99f + 2.0f / 60.0f - 5000.0f, 1e-3f);
}

}  // namespace

// A whole fight on the bowl, headless: a player and four enemies slide, collide and ring out.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "spinner/FightSample.h"
#include "support/SpinnerWorld.h"

namespace {

using Zolva::Spinner;

// Plays fights built by FightSample and judges them by what comes out: defeats, death counts,
// sparks, log lines, a lone spinner's slide and a hash of the final state. Build must succeed
// before the spinners are used, and StartFight follows it in the full fights. RunOnce makes its
// own engine for each call, so two runs differ only by their seed. The constant is 1800 frames,
// thirty seconds at 60 frames a second.
constexpr int kThirtySeconds = 30 * 60;

class FightScenarioTest : public testing_support::SpinnerWorld {};

int CountRoots(engine::Engine& engine, const std::string& name) {
    int n = 0;
    for (engine::Transform* root : engine.scene.roots())
        if (root->gameObject().name() == name) ++n;
    return n;
}

TEST_F(FightScenarioTest, ThirtySecondsOfFighting) {
    Zolva::FightSample fight(engine);
    ASSERT_TRUE(fight.Build());
    ASSERT_EQ(fight.spinners().size(), 5u);
    fight.StartFight();
    // Impacts show by their spark effects, which live a few seconds each.
    int sparksSeen = 0;
    for (int frame = 0; frame < kThirtySeconds; ++frame) {
        Frames(1);
        // The peak is kept because the effects of early impacts are gone by the last frame.
        sparksSeen = std::max(sparksSeen, CountRoots(engine, "SparkExplosion"));
    }

    EXPECT_GT(sparksSeen, 0);
    EXPECT_GT(fight.DefeatedCount(), 0);
    for (size_t i = 0; i < fight.spinners().size(); ++i) {
        const Spinner& s = *fight.spinners()[i];
        bool defeated = s.state == Spinner::State::Defeat;
        // A defeated spinner must have been reported dead exactly once, and a survivor not at all.
        EXPECT_EQ(fight.deathCounts()[i], defeated ? 1 : 0) << s.gameObject().name();
    }
    EXPECT_LE(engine.log.Count("Did not Hit") + engine.log.Count("Hit Killzone"), fight.DefeatedCount());
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(FightScenarioTest, ASpinnerAtRestSlidesDownTheSlopeOnTheSurface) {
    Zolva::FightSample fight(engine);
    Zolva::FightSample::Options options;
    options.enemyCount = 0;
    ASSERT_TRUE(fight.Build(options));
    Spinner& s = *fight.spinners()[0];
    auto* surface = Zolva::SlopeManager::Instance.Get();
    s.transform().SetPosition(surface->GetPosOnSlope({0.0f, 0.0f, 8.0f}, {0, 1, 0}));
    s.SetDisplayMode(false);
    float lowest = 8.0f;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        glm::vec3 p = s.transform().position();
        lowest = std::min(lowest, p.z);
        // The surface height is looked up again at the spinner's new place, so this holds it to
        // the slope all the way down.
        EXPECT_NEAR(p.y, surface->GetPosOnSlope(p, {0, 1, 0}).y, 0.06f) << "frame " << frame;
        EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    }
    EXPECT_LT(lowest, 4.0f);
    EXPECT_EQ(s.state, Spinner::State::Normal);
    // The body leans with the surface it stands on.
    EXPECT_LT(glm::dot(s.angleTarget->up(), glm::vec3(0, 1, 0)), 1.0f);
}

uint64_t RunOnce(uint32_t seed) {
    engine::EngineConfig config;
    config.seed = seed;
    engine::Engine engine(config);
    Zolva::FightSample::PrepareEngine(engine, std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content");
    Zolva::FightSample fight(engine);
    // A failed build gives 0, which the caller rejects; otherwise two failed runs would pass as
    // equal.
    if (!fight.Build()) return 0;
    fight.StartFight();
    engine.RunFrames(kThirtySeconds);
    uint64_t hash = fight.StateHash();
    engine.Shutdown();
    return hash;
}

TEST(FightScenarioDeterminism, SameSeedSameOutcome) {
    uint64_t first = RunOnce(7);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(RunOnce(7), first);
    // Without this check, a fight that ignored its seed would pass too.
    EXPECT_NE(RunOnce(8), first);
}

}  // namespace

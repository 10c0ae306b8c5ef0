// Arena start-up: the random pillar subset never reaches its exclusive bound, the obstacle groups
// start switched off with the game's fixed flags, and the groups turn only when asked.
#include <gmock/gmock.h>

#include <set>

#include "combat/BaseArenaBehavior.h"
#include "support/SceneFixture.h"

using Zolva::BaseArenaBehavior;

namespace {

// Each test assembles an arena by hand under an inactive root, gives the behaviour its two groups
// and its switches, and then activates the root so that start-up runs against finished settings.
// Results are read from the scene itself: the children's own active flags for the pillar choice,
// and the groups' yaw after stepping frames for the turning. Random outcomes are gathered over
// many arenas, since a single one cannot show the range.
class BaseArenaBehaviorTest : public testing_support::SceneFixture {
protected:
    struct Arena {
        BaseArenaBehavior* behaviour;
        engine::GameObject* pillars;
        engine::GameObject* walls;
    };

    // An arena with `pillarCount` pillars; `configure` sets the switches before creation.
    Arena MakeArena(int pillarCount, const std::function<void(BaseArenaBehavior&)>& configure) {
        engine::GameObject& root = Make("Arena");
        // The root goes inactive before the component is added; otherwise start-up could run
        // before the group references and switches are set.
        root.SetActive(false);
        engine::GameObject& pillars = Make("PillarBumpers", &root);
        for (int i = 0; i < pillarCount; ++i) Make("Pillar" + std::to_string(i), &pillars);
        engine::GameObject& walls = Make("WallObstacles", &root);
        auto& arena = root.AddComponent<BaseArenaBehavior>();
        arena._parentPillarBumper = &pillars.transform();
        arena._parentWallObstacles = &walls.transform();
        configure(arena);
        root.SetActive(true);
        return {&arena, &pillars, &walls};
    }

    static int ActiveChildren(const engine::GameObject& parent) {
        int n = 0;
        // activeSelf is the child's own flag, so the count stays right although start-up switches
        // the parent group off. Each bool adds 0 or 1.
        for (engine::Transform* child : parent.transform().children()) n += child->gameObject().activeSelf();
        return n;
    }
};

TEST_F(BaseArenaBehaviorTest, TheRandomSubsetHasOneToBoundMinusOnePillarsAndBothGroupsStartOff) {
    std::set<int> counts;
    std::set<int> firstActive;
    for (int arenaIndex = 0; arenaIndex < 60; ++arenaIndex) {
        Arena a = MakeArena(5, [](BaseArenaBehavior& b) {
            b._shouldRandomizeNbPillar = true;
            b.maxPillarRandNb = 3;
        });
        int active = ActiveChildren(*a.pillars);
        counts.insert(active);
        // Indices are collected across all arenas, so the set reaches five only if the choice is
        // not fixed to the same leading children.
        for (int i = 0; i < 5; ++i)
            if (a.pillars->transform().GetChild(i)->gameObject().activeSelf()) firstActive.insert(i);
        EXPECT_FALSE(a.pillars->activeSelf()) << "bumpers are off by the game's flag";
        EXPECT_FALSE(a.walls->activeSelf()) << "walls are off by the game's flag";
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2})) << "never three";
    EXPECT_EQ(firstActive.size(), 5u) << "every pillar can be chosen";
}

TEST_F(BaseArenaBehaviorTest, WithoutRandomisingEveryPillarKeepsItsAuthoredState) {
    Arena a = MakeArena(4, [](BaseArenaBehavior& b) { b.maxPillarRandNb = 3; });
    EXPECT_EQ(ActiveChildren(*a.pillars), 4);
}

TEST_F(BaseArenaBehaviorTest, ABoundAboveThePillarCountIsReportedAndKeptToThePillarsThereAre) {
    int seenMax = 0;
    for (int arenaIndex = 0; arenaIndex < 30; ++arenaIndex) {
        Arena a = MakeArena(2, [](BaseArenaBehavior& b) {
            b._shouldRandomizeNbPillar = true;
            b.maxPillarRandNb = 6;
        });
        // Two children cap the count at 2 by themselves, so the final check needs at least one
        // arena of the thirty with both pillars on.
        seenMax = std::max(seenMax, ActiveChildren(*a.pillars));
    }
    EXPECT_EQ(seenMax, 2);
    EXPECT_TRUE(
        engine.log.Contains("BaseArenaBehavior : Arena maxPillarRandNb 6 asks for more pillars than the 2"));
}

TEST_F(BaseArenaBehaviorTest, GroupsTurnAboutTheVerticalOnlyWhenSwitchedOn) {
    struct Case {
        bool walls, pillars;
        float wallYaw, pillarYaw;  // degrees after one second of physics steps
    };
    const Case cases[] = {{false, false, 0, 0}, {true, false, 5, 0}, {true, true, 5, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "walls " << c.walls << ", pillars " << c.pillars);
        Arena a = MakeArena(1, [&](BaseArenaBehavior& b) {
            b.shouldRotateWallObstacles = c.walls;
            b.shouldRotatePillarBumpers = c.pillars;
        });
        // At 5 degrees per second a frame of 1/60 s is worth about 0.083 degrees, so the 0.15
        // tolerance leaves room for one step more or less.
        Frames(60);
        // Euler yaw in (-180, 180].
        auto yaw = [](const engine::GameObject& g) {
            float y = g.transform().eulerAngles().y;
            // A turn of -5 degrees can read as 355; 355 - 360 gives the -5 of the table.
            return y > 180.0f ? y - 360.0f : y;
        };
        EXPECT_NEAR(yaw(*a.walls), c.wallYaw, 0.15f);
        EXPECT_NEAR(yaw(*a.pillars), c.pillarYaw, 0.15f);
        engine.scene.Destroy(a.behaviour->gameObject());
        Frames(1);
    }
}

}  // namespace

// The bumper tip: the placement preview shown at unit size and moved ahead of the finger, and the
// release planting one temporary pillar behind the spinner that kicks it at once and goes away.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "combat/PillarBumper.h"
#include "spinner/TipWorld.h"

namespace {

using Zolva::PillarBumper;
using Zolva::Spinner;
using Zolva::TipBumper;

// Exercises the bumper tip either by calling its click methods directly, with AimJoystick
// supplying the direction, or through a scripted touch. A press scales the hologram up, a hold
// places it, and a release hides it and may plant a pillar. Pillars counts what stands in the
// scene, so planting and removal are both judged by its result. The timings assume 60 frames a
// second.
class TipBumperTest : public testing_support::TipWorld {
protected:
    // Looks at scene roots only, so a pillar parented to another object would not be counted. The
    // pointers hold only until a pillar is destroyed, so call it again after running frames.
    std::vector<PillarBumper*> Pillars() const {
        std::vector<PillarBumper*> found;
        for (engine::Transform* root : engine.scene.roots())
            if (auto* p = root->gameObject().GetComponent<PillarBumper>()) found.push_back(p);
        return found;
    }
};

// Compares by distance, with a tolerance of 1e-4, and prints both vectors when they differ.
testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b) {
    if (glm::distance(a, b) < 1e-4f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

TEST_F(TipBumperTest, PressShowsThePreviewAtUnitSizeAndHoldPutsItAheadOfTheFinger) {
    Spinner& player = SpawnPlayer("Parts/Tips/Bumper");
    // At twice the size, a world scale of 1 below shows that the preview makes up for the player's
    // scale.
    player.transform().SetLocalScale(glm::vec3(2.0f));
    TipBumper& tip = TipOf<TipBumper>(player);
    ASSERT_NE(tip.bumperHologram, nullptr);
    EXPECT_EQ(tip.bumperHologram->lossyScale(), glm::vec3(0.0f));

    tip.OnClick();
    EXPECT_TRUE(Near(tip.bumperHologram->lossyScale(), glm::vec3(1.0f)));
    // The offset is 50 pixels long, so its direction is (-0.6, 0.8). Screen y becomes world z,
    // which puts the preview one unit from the tip at (-0.6, 0, 0.8).
    AimJoystick({-30.0f, 40.0f});
    tip.OnClickHeld();
    EXPECT_TRUE(
        Near(tip.bumperHologram->position(), tip.transform().position() + glm::vec3(-0.6f, 0.0f, 0.8f)));
}

TEST_F(TipBumperTest, ReleasePlantsOnePillarBehindAndKicksTheSpinnerTowardsIt) {
    Spinner& player = SpawnPlayer("Parts/Tips/Bumper", {2.0f, 0.0f, 0.0f});
    TipBumper& tip = TipOf<TipBumper>(player);
    tip.OnClick();
    AimJoystick({0.0f, 50.0f});
    tip.OnClickReleased();

    auto pillars = Pillars();
    // Fatal on a mismatch, because the next line indexes the first element.
    ASSERT_EQ(pillars.size(), 1u);
    PillarBumper& pillar = *pillars[0];
    EXPECT_TRUE(pillar.isTemporary);
    EXPECT_FLOAT_EQ(pillar.timer, 2.0f);
    EXPECT_TRUE(Near(pillar.transform().position(), tip.transform().position() - glm::vec3(0, 0, 1)));
    // A spinner at rest gets the least push, 15, along -joystick.
    EXPECT_TRUE(Near(player.spinnerPhysic.v3AccelAdditionnal, glm::vec3(0, 0, -15)));
    // The joystick points along +z and the pillar stands on the -z side, so both accelerations
    // point along -z.
    EXPECT_TRUE(Near(player.spinnerPhysic.v3AccelMovement, glm::vec3(0, 0, -6)));
    EXPECT_EQ(tip.bumperHologram->localScale(), glm::vec3(0.0f));

    // Up and bumping after 0.5 s, gone 2.3 s after planting.
    Frames(33);
    EXPECT_TRUE(pillar._canBump);
    // 133 frames so far, about 2.22 s, so the pillar still stands; the 12 frames after that make
    // it about 2.42 s, past the 2.3 s.
    Frames(100);
    EXPECT_EQ(Pillars().size(), 1u);
    Frames(12);
    EXPECT_TRUE(Pillars().empty());
}

TEST_F(TipBumperTest, ReleaseOutsidePlayPlantsNothingButHidesThePreview) {
    Spinner& player = SpawnPlayer("Parts/Tips/Bumper");
    TipBumper& tip = TipOf<TipBumper>(player);
    tip.OnClick();
    // Leaving play between press and release means the preview is already showing when the release
    // is refused.
    game->SetState(Zolva::Game::States::Home);
    tip.OnClickReleased();
    EXPECT_TRUE(Pillars().empty());
    EXPECT_EQ(tip.bumperHologram->localScale(), glm::vec3(0.0f));
    EXPECT_EQ(player.spinnerPhysic.v3AccelAdditionnal, glm::vec3(0.0f));
    // Nor does a press outside play show it.
    tip.OnClick();
    EXPECT_EQ(tip.bumperHologram->localScale(), glm::vec3(0.0f));
}

TEST_F(TipBumperTest, ScriptedTouchPlantsExactlyOnePillar) {
    SpawnPlayer("Parts/Tips/Bumper");
    // The enemy carries the same tip, so a second pillar would appear if it reacted to the touch
    // as well.
    SpawnEnemy("Parts/Tips/Bumper", {6.0f, 0.0f, 0.0f});
    script().Press({500, 800});
    script().Move({560, 800});
    script().Hold(0.2f);
    script().Release();
    while (!script().IsIdle()) Frames(1);
    Frames(1);
    EXPECT_EQ(Pillars().size(), 1u);
}

}  // namespace

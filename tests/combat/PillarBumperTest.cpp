// Bumper pillars: folded until the fight leaves its waiting state, then risen and bumping; the
// push by the spinner's speed and direction; the feedback of a hit; a planted pillar's short life.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "combat/Combat.h"
#include "combat/PillarBumper.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "support/SpinnerWorld.h"

namespace {

using Zolva::PillarBumper;
using Zolva::Spinner;
using Zolva::StateCombat;

class PillarBumperTest : public testing_support::SpinnerWorld {
protected:
    void SetUp() override {
        engine::GameObject& root = Make("Game");
        auto& game = root.AddComponent<Zolva::Game>();
        auto& manager = Make("GameManager", &root).AddComponent<Zolva::GameManager>();
        combat = &Make("Combat", &root).AddComponent<Zolva::Combat>();
        game.gManager = &manager;
        manager.cManager = combat;
        MakeFlatArena();
        Frames(1);
    }

    PillarBumper& MakePillar(const glm::vec3& at = glm::vec3(0.0f)) {
        engine::GameObject* object = Instantiate("Obstacles/PillarBumper");
        EXPECT_NE(object, nullptr);
        object->transform().SetPosition(at);
        return *object->GetComponent<PillarBumper>();
    }

    // A spinner in visual-only mode: it keeps the accelerations it is given for the test to read.
    Spinner& Target(const glm::vec3& at) {
        Spinner& s = SpawnSpinner("Spinners/SpinnerNeutral_T0", at);
        s.spinnerPhysic.v3CurrentSpeed = glm::vec3(0.0f);
        s.canSwitchBackToPhysicalMode = false;
        return s;
    }

    void StartFight() {
        combat->SwitchState(StateCombat::WaitForInput);
        combat->SwitchState(StateCombat::Fight);
    }

    Zolva::Combat* combat = nullptr;
};

struct PushCase {
    const char* name;
    glm::vec3 speed;      // the spinner's velocity at the hit
    glm::vec3 direction;  // given to HitSpinner: from the spinner into the pillar
    float push;
};

class PillarPush : public PillarBumperTest, public testing::WithParamInterface<PushCase> {};

TEST_P(PillarPush, AtLeast15AndMoreWhenFastOrMovingAway) {
    const PushCase& c = GetParam();
    PillarBumper& pillar = MakePillar();
    Spinner& s = Target({3.0f, 0.0f, 0.0f});
    s.spinnerPhysic.v3CurrentSpeed = c.speed;
    pillar.HitSpinner(s, c.direction);
    glm::vec3 d = glm::normalize(glm::vec3(c.direction.x, 0.0f, c.direction.z));
    EXPECT_NEAR(glm::distance(s.spinnerPhysic.v3AccelAdditionnal, -d * c.push), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(s.spinnerPhysic.v3AccelMovement, -d * c.push * 0.4f), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, PillarPush,
                         testing::Values(PushCase{"AtRest", {0, 0, 0}, {-1, 0, 0}, 15.0f},
                                         PushCase{"HeadOnAt20", {-20, 0, 0}, {-1, 0, 0}, 20.0f},
                                         // c = -0.5: k = 1.5.
                                         PushCase{"MovingAwayAt20", {10, 0, 17.3205081f}, {-1, 0, 0}, 30.0f},
                                         PushCase{"SlowHeadOnStillGets15", {-5, 0, 0}, {-1, 0, 0}, 15.0f},
                                         // The vertical part of the direction plays no part.
                                         PushCase{"TiltedNormal", {0, 0, 0}, {-1, 3, 0}, 15.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PillarBumperTest, RisesHalfASecondAfterTheFightStartsAndOnlyThen) {
    PillarBumper& pillar = MakePillar();
    Frames(30);
    EXPECT_FALSE(pillar._canBump);
    EXPECT_FALSE(pillar._collider->enabled());
    EXPECT_NEAR(pillar.transform().localScale().y, 0.15f, 1e-5f);
    // Entering the fight from anywhere but the wait does not raise it.
    combat->SwitchState(StateCombat::Fight);
    Frames(60);
    EXPECT_FALSE(pillar._canBump);

    combat->SwitchState(StateCombat::WaitForInput);
    combat->SwitchState(StateCombat::Fight);
    Frames(27);
    EXPECT_FALSE(pillar._canBump);
    Frames(5);
    EXPECT_TRUE(pillar._canBump);
    EXPECT_TRUE(pillar._collider->enabled());
    EXPECT_FLOAT_EQ(pillar.transform().localScale().y, 1.0f);
    // A fixed pillar stays up.
    Frames(600);
    EXPECT_FLOAT_EQ(pillar.transform().localScale().y, 1.0f);
}

TEST_F(PillarBumperTest, ATouchingSpinnerIsThrownAwayOnlyOnceThePillarIsUp) {
    PillarBumper& pillar = MakePillar();
    Spinner& s = Target({1.0f, 0.0f, 0.0f});
    StartFight();
    Frames(24);
    EXPECT_EQ(s.spinnerPhysic.v3AccelAdditionnal, glm::vec3(0.0f));
    Frames(10);
    ASSERT_TRUE(pillar._canBump);
    // Pushed straight away from the pillar, along +x.
    EXPECT_NEAR(glm::distance(s.spinnerPhysic.v3AccelAdditionnal, glm::vec3(15, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(PillarBumperTest, AHitSquashesPulsesAndFlashesThenSettles) {
    PillarBumper& pillar = MakePillar();
    ASSERT_NE(pillar._visual, nullptr);
    ASSERT_NE(pillar._mat, nullptr);
    const glm::vec4 base = pillar._mat->color();
    Spinner& s = Target({3.0f, 0.0f, 0.0f});
    pillar.HitSpinner(s, {-1, 0, 0});
    EXPECT_TRUE(pillar._vfxBump->isPlaying());
    Frames(2);
    EXPECT_GT(pillar._visual->localScale().x, 1.1f);
    EXPECT_GT(pillar._visual->localScale().z, 1.1f);
    EXPECT_LT(pillar._visual->localScale().y, 1.0f);
    EXPECT_GT(glm::distance(pillar._mat->color(), base), 0.1f);
    // A second hit mid-squash restarts it rather than stacking.
    pillar.HitSpinner(s, {-1, 0, 0});
    Frames(12);
    EXPECT_NEAR(glm::distance(pillar._visual->localScale(), glm::vec3(1.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(pillar._mat->color(), base), 0.0f, 1e-5f);
}

TEST_F(PillarBumperTest, APlantedPillarShrinksAwayAfterItsTimer) {
    engine::Ref<PillarBumper> fixed(&MakePillar({5.0f, 0.0f, 0.0f}));
    PillarBumper& planted = MakePillar();
    engine::Ref<PillarBumper> plantedRef(&planted);
    planted.isTemporary = true;
    planted.Toggle(true, 2.0f);
    Frames(121);
    ASSERT_NE(plantedRef, nullptr);
    Frames(12);
    EXPECT_LT(planted.transform().localScale().x, 1.0f);
    Frames(10);
    EXPECT_EQ(plantedRef, nullptr);
    // A fixed pillar has no timer and stays.
    EXPECT_NE(fixed, nullptr);
}

}  // namespace

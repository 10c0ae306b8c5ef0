// The life model and the wall built on it: the order of the events of hits, heals and deaths,
// the wall's fall (collider off at once, slide, flash, fade), its revival, and the wall query.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "combat/Damageable.h"
#include "combat/WallObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "support/SpinnerWorld.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Zolva::Damageable;
using Zolva::WallObstacle;

// Tests a life model that reports hits, deaths and life changes through events, and a wall that
// reacts to them. The first fixture turns the events into text in one shared list, so a single
// comparison checks their order, their values and that no extra one was fired. The second uses the
// real wall prefab: it applies damage or sets life, lets frames run, and reads the collider,
// materials and offsets. Some effects must show inside the call itself and others only after
// frames, so where Frames stands in a test matters.
class DamageableTest : public testing_support::SpinnerWorld {
protected:
    // The events `d` fires, as text, in order.
    void Listen(Damageable& d) {
        // The listeners capture the fixture and write to its list, so several listened-to targets
        // would mix their events there.
        d.OnTakeDamage.AddListener([this](Damageable&, Damageable* by) { heard.push_back(By("hit", by)); });
        d.OnDeath.AddListener([this](Damageable&, Damageable* by) { heard.push_back(By("death", by)); });
        d.OnLifeChange.AddListener([this](float now, float before) {
            heard.push_back("life " + Short(now) + " from " + Short(before));
        });
    }
    // Gives short text for whole and fractional values: 0.6 prints as 0.600000 and is cut to 0.6,
    // while 1 is first cut to "1." and then loses the point. The point stops the search for zeros,
    // so 10 stays 10.
    static std::string Short(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    // A null source leaves out the "by" part, which is how the cases tell a hit without an
    // aggressor.
    std::string By(const char* what, Damageable* by) const {
        return std::string(what) + (by ? " by " + by->name() : "");
    }
    // This hides the base class's Make, so the call has to be qualified; without that it would
    // call itself without end.
    Damageable& Make(const std::string& name) { return SpinnerWorld::Make(name).AddComponent<Damageable>(); }

    std::vector<std::string> heard;
};

TEST_F(DamageableTest, EventsOfHitsHealsAndDeath) {
    struct Case {
        const char* name;
        std::function<void(Damageable& self, Damageable& other)> act;
        std::vector<std::string> events;
        float life;
        bool dead;
    };
    // Each target starts with life 1. A hit of 0.4 leaves 0.6, a hit of 5 stops at 0 instead of
    // -4, and healing 0.6 by 3 stops at the maximum of 1.
    const std::vector<Case> cases = {
        {"a light hit",
         [](Damageable& d, Damageable& o) { d.TakeDamage(0.4f, &o); },
         {"hit by Aggressor", "life 0.6 from 1"},
         0.6f,
         false},
        {"a lethal hit: death before the life change, no hit event",
         [](Damageable& d, Damageable& o) { d.TakeDamage(5.0f, &o); },
         {"death by Aggressor", "life 0 from 1"},
         0.0f,
         true},
        {"hit then heal past the maximum",
         [](Damageable& d, Damageable&) {
             d.TakeDamage(0.4f, nullptr);
             d.Heal(3.0f);
         },
         {"hit", "life 0.6 from 1", "life 1 from 0.6"},
         1.0f,
         false},
        {"the dead take no hits and no heals",
         [](Damageable& d, Damageable&) {
             d.TakeDamage(1.0f, nullptr);
             // The second hit and the heal leave no trace in the events: once dead, a target
             // ignores both.
             d.TakeDamage(1.0f, nullptr);
             d.Heal(1.0f);
         },
         {"death", "life 0 from 1"},
         0.0f,
         true},
        {"SetLife is unclamped, even for the dead",
         [](Damageable& d, Damageable&) {
             // Die fires only the death event and leaves the life at 1, which is why the next
             // event reads "from 1". Setting the life afterwards does not clear the dead state.
             d.Die(nullptr);
             d.SetLife(2.5f);
         },
         {"death", "life 2.5 from 1"},
         2.5f,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list outlives a case, so it is emptied before the next target is listened to.
        heard.clear();
        Damageable& d = Make("Target");
        Damageable& other = Make("Aggressor");
        Listen(d);
        c.act(d, other);
        EXPECT_EQ(heard, c.events);
        EXPECT_FLOAT_EQ(d.life(), c.life);
        EXPECT_EQ(d.IsDead(), c.dead);
    }
}

class WallObstacleTest : public testing_support::SpinnerWorld {
protected:
    WallObstacle& MakeWall(const glm::vec3& at = glm::vec3(0.0f)) {
        engine::GameObject* object = Instantiate("Obstacles/WallObstacle");
        EXPECT_NE(object, nullptr);
        object->transform().SetPosition(at);
        // Physics has to take over the new position before a ray can meet the wall there.
        engine.physics.SyncTransforms();
        return *object->GetComponent<WallObstacle>();
    }
    static float PrimaryAlpha(const WallObstacle& w) { return w._wallRenderer_Primary->material().alpha(); }
    static bool SecondaryShown(const WallObstacle& w) {
        // Reads the object's own active flag, so the state of its parents plays no part.
        return w._wallRenderer_Secondary->gameObject().activeSelf();
    }
};

TEST_F(WallObstacleTest, ALethalHitStopsCollidingAtOnceThenFlashesSlidesAndFades) {
    WallObstacle& wall = MakeWall();
    Frames(1);
    wall.TakeDamage(5.0f, nullptr);
    // No frame runs between the hit and these checks, so both the collider and the secondary
    // renderer must be switched off inside TakeDamage.
    EXPECT_FALSE(wall._collider->enabled());
    EXPECT_FALSE(SecondaryShown(wall));
    Frames(3);
    // Flashing: the primary colour is on its way to the flash colour.
    EXPECT_GT(wall._wallRenderer_Primary->material().color().r, wall._colorFullLife.r);
    // Long enough for the flash, the slide and the fade to finish, so the values below are end
    // states.
    Frames(60);
    EXPECT_FLOAT_EQ(PrimaryAlpha(wall), 0.0f);
    EXPECT_FLOAT_EQ(wall.lastMatAlphaValue, 0.0f);
    EXPECT_FLOAT_EQ(wall._wallVisualParent->transform().localPosition().x, 1.75f);
    // The colour came back from the flash; only the alpha is gone.
    glm::vec4 c = wall._wallRenderer_Primary->material().color();
    // Converting to vec3 drops the alpha, which is 0 by now and would spoil the comparison with
    // the full-life colour.
    EXPECT_NEAR(glm::distance(glm::vec3(c), glm::vec3(wall._colorFullLife)), 0.0f, 1e-5f);
}

TEST_F(WallObstacleTest, LifeChangesThatAreNotDeathOrFullLifeChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(WallObstacle&)> act;
        bool warns;
    };
    const Case cases[] = {
        {"a light hit", [](WallObstacle& w) { w.TakeDamage(0.4f, nullptr); }, false},
        {"more than one life", [](WallObstacle& w) { w.SetLife(2.0f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The warning is counted per case, so what an earlier case logged must be dropped first.
        engine.log.ClearCapture();
        WallObstacle& wall = MakeWall();
        Frames(1);
        c.act(wall);
        // Gives a fall that was started by mistake the time to show in the alpha and the offset.
        Frames(40);
        EXPECT_TRUE(wall._collider->enabled());
        EXPECT_TRUE(SecondaryShown(wall));
        EXPECT_FLOAT_EQ(PrimaryAlpha(wall), 1.0f);
        EXPECT_FLOAT_EQ(wall._wallVisualParent->transform().localPosition().x, 0.0f);
        EXPECT_EQ(engine.log.Count("Your obstacle is meant to have 1 life, no more"), c.warns ? 1 : 0);
    }
}

TEST_F(WallObstacleTest, BackToOneLifeShowsTheWallAgain) {
    WallObstacle& wall = MakeWall();
    Frames(1);
    wall.TakeDamage(1.0f, nullptr);
    Frames(60);
    wall.SetLife(1.0f);
    // The secondary renderer is back within the call, whereas the primary colour and its alpha
    // need the frames that follow.
    EXPECT_TRUE(SecondaryShown(wall));
    Frames(15);
    EXPECT_NEAR(glm::distance(wall._wallRenderer_Primary->material().color(), wall._colorFullLife), 0.0f,
                1e-5f);
    // Showing the wall depends on its life reaching 1, not on the dead flag, which SetLife leaves
    // set.
    EXPECT_TRUE(wall.IsDead());
}

// The ray runs from (0, 4, 0) to the point and no further. Towards z = 10 it has dropped to y =
// 0.8 when it reaches z = 8, and hits the wall. Towards z = 6 it stops 2 units short of it. For
// the origin itself the ray has no length, and the answer must be null.
TEST_F(WallObstacleTest, TheWallQueryFindsTheWallBetweenTheCentreAndAPoint) {
    // A wall across +z, 8 units out; the ray starts 4 units above the centre.
    WallObstacle& wall = MakeWall({0.0f, 0.0f, 8.0f});
    struct Case {
        const char* name;
        glm::vec3 point;
        bool hits;
    };
    const Case cases[] = {
        {"behind the wall", {0.0f, 0.0f, 10.0f}, true},
        {"in front of it", {0.0f, 0.0f, 6.0f}, false},
        {"in the open", {5.0f, 0.0f, -5.0f}, false},
        {"the origin itself", {0.0f, 4.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WallObstacle::CheckIfCollideWithWall(engine, c.point), c.hits ? &wall : nullptr);
    }
    // A fallen wall no longer stands in the way.
    wall.TakeDamage(1.0f, nullptr);
    // The query works straight after the lethal hit, without a frame, because the collider is
    // disabled at once.
    EXPECT_EQ(WallObstacle::CheckIfCollideWithWall(engine, {0.0f, 0.0f, 10.0f}), nullptr);
}

}  // namespace

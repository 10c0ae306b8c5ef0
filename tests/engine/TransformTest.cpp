// Transform maths under the world convention (x right, y up, z forward; +90 degrees about y
// turns forward into right): local/world conversions under a rotated and scaled parent,
// reparenting, axes and their setters, rotations, Euler angles, paths and cycles.
#include <functional>

#include <gmock/gmock.h>

#include <glm/gtx/string_cast.hpp>

#include "support/SceneFixture.h"

using engine::Space;
using engine::Transform;

namespace {

constexpr glm::vec3 kRight{1, 0, 0};
constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kForward{0, 0, 1};

testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// The same turn whatever the sign of the quaternion.
testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
    if (std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1.0f - 1e-5f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << glm::to_string(a) << " is not " << glm::to_string(b);
}

class TransformTest : public testing_support::SceneFixture {
protected:
    // A parent at (1, 2, 3), turned +90 degrees about y, scaled by 2.
    Transform& TurnedParent() {
        Transform& p = Make("parent").transform();
        p.SetLocalPosition({1, 2, 3});
        p.SetLocalEulerAngles({0, 90, 0});
        p.SetLocalScale(glm::vec3(2.0f));
        return p;
    }
    Transform& Child(Transform& parent, const char* name = "child") {
        return Make(name, &parent.gameObject()).transform();
    }
};

TEST_F(TransformTest, PlusNinetyAboutYTurnsForwardIntoRight) {
    Transform& t = Make("t").transform();
    t.SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(t.forward(), kRight));
    EXPECT_TRUE(Near(t.right(), -kForward));
    EXPECT_TRUE(Near(t.up(), kUp));
}

TEST_F(TransformTest, LocalAndWorldPointsRoundTripUnderTurnedScaledParent) {
    Transform& parent = TurnedParent();
    Transform& child = Child(parent);
    struct Case {
        glm::vec3 local;
        glm::vec3 world;  // parent position + turn(2 * local)
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 3}}, {{1, 0, 0}, {1, 2, 1}},  // local right is world back
        {{0, 0, 1}, {3, 2, 3}},                          // local forward is world right
        {{0, 1, 0}, {1, 4, 3}}, {{-1, 0.5f, 2}, {5, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(glm::to_string(c.local));
        child.SetLocalPosition(c.local);
        EXPECT_TRUE(Near(child.position(), c.world));
        EXPECT_TRUE(Near(parent.TransformPoint(c.local), c.world));
        EXPECT_TRUE(Near(parent.InverseTransformPoint(c.world), c.local));
        child.SetLocalPosition({9, 9, 9});
        child.SetPosition(c.world);
        EXPECT_TRUE(Near(child.localPosition(), c.local));
    }
}

TEST_F(TransformTest, WorldRotationAndScaleComposeWithTheParent) {
    Transform& parent = TurnedParent();
    Transform& child = Child(parent);
    child.SetLocalEulerAngles({-90, 0, 0});  // local forward turned to local up
    child.SetLocalScale({3, 1, 0.5f});
    EXPECT_TRUE(Near(child.forward(), kUp));
    EXPECT_TRUE(Near(child.lossyScale(), {6, 2, 1}));
    glm::quat world = engine::EulerToQuat({0, 45, 0});
    child.SetRotation(world);
    EXPECT_TRUE(SameRotation(child.rotation(), world));
    EXPECT_TRUE(SameRotation(child.localRotation(), engine::EulerToQuat({0, -45, 0})));
    // Directions ignore position and scale.
    EXPECT_TRUE(Near(parent.TransformDirection(kForward), kRight));
    EXPECT_TRUE(Near(parent.InverseTransformDirection(kRight), kForward));
}

TEST_F(TransformTest, ChildFollowsWhenTheParentMovesAfterItWasRead) {
    Transform& parent = TurnedParent();
    Transform& child = Child(parent);
    Transform& grandchild = Child(child, "grandchild");
    child.SetLocalPosition({0, 0, 1});
    grandchild.SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(Near(grandchild.position(), {5, 2, 3}));
    EXPECT_TRUE(Near(grandchild.forward(), kRight));
    parent.SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(Near(grandchild.position(), {4, 0, 0}));
    EXPECT_TRUE(Near(grandchild.forward(), kRight));
    // A turn after a move, both unread: the subtree's axes follow the turn.
    parent.SetLocalScale(glm::vec3(1.0f));
    parent.SetLocalEulerAngles({0, 0, 0});
    EXPECT_TRUE(Near(grandchild.forward(), kForward));
    EXPECT_TRUE(Near(grandchild.position(), {0, 0, 2}));
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    for (bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld ? "keep world" : "keep local");
        Transform& parent = TurnedParent();
        Transform& t = Make("t").transform();
        t.SetLocalPosition({4, 0, 0});
        t.SetLocalEulerAngles({0, 30, 0});
        t.SetLocalScale(glm::vec3(4.0f));
        glm::vec3 worldPos = t.position();
        glm::quat worldRot = t.rotation();
        t.SetParent(&parent, keepWorld);
        EXPECT_EQ(t.parent(), &parent);
        if (keepWorld) {
            EXPECT_TRUE(Near(t.position(), worldPos));
            EXPECT_TRUE(SameRotation(t.rotation(), worldRot));
            EXPECT_TRUE(Near(t.lossyScale(), glm::vec3(4.0f)));
            EXPECT_TRUE(Near(t.localScale(), glm::vec3(2.0f)));
        } else {
            EXPECT_TRUE(Near(t.localPosition(), {4, 0, 0}));
            EXPECT_TRUE(Near(t.position(), {1, 2, -5}));
            EXPECT_TRUE(SameRotation(t.localRotation(), engine::EulerToQuat({0, 30, 0})));
            EXPECT_TRUE(Near(t.localScale(), glm::vec3(4.0f)));
        }
        // Back to the root with the world placement kept.
        glm::vec3 before = t.position();
        t.SetParent(nullptr, true);
        EXPECT_EQ(t.parent(), nullptr);
        EXPECT_TRUE(Near(t.localPosition(), before));
    }
}

TEST_F(TransformTest, SetParentRefusesACycle) {
    Transform& a = Make("a").transform();
    Transform& b = Child(a, "b");
    Transform& c = Child(b, "c");
    a.SetParent(&c);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.childCount(), 0);
    EXPECT_EQ(a.childCount(), 1);
    EXPECT_EQ(engine.scene.roots().size(), 1u);
}

TEST_F(TransformTest, AxesOfARotation) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward, up, right;
    };
    const Case cases[] = {
        {{0, 0, 0}, kForward, kUp, kRight},
        {{0, 90, 0}, kRight, kUp, -kForward},
        {{0, 180, 0}, -kForward, kUp, -kRight},
        {{90, 0, 0}, -kUp, kForward, kRight},  // +90 about x looks down
        {{-90, 0, 0}, kUp, -kForward, kRight},
        {{0, 0, 90}, kForward, -kRight, kUp},  // +90 about z rolls up to the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(glm::to_string(c.euler));
        Transform& t = Make("t").transform();
        t.SetEulerAngles(c.euler);
        EXPECT_TRUE(Near(t.forward(), c.forward));
        EXPECT_TRUE(Near(t.up(), c.up));
        EXPECT_TRUE(Near(t.right(), c.right));
    }
}

TEST_F(TransformTest, SettingUpOrRightIsTheShortestTurnFromTheWorldAxis) {
    struct Case {
        bool setUp;  // else right
        glm::vec3 start;
        glm::vec3 direction;
        glm::vec3 forward;  // where forward ends up
    };
    const Case cases[] = {
        {true, {0, 0, 0}, {1, 0, 0}, kForward},     // a roll about z keeps forward
        {true, {0, 0, 0}, {0, 0, -1}, kUp},         // tipping back about x
        {true, {0, 90, 0}, {0, 1, 0}, kForward},    // the earlier yaw is not kept
        {true, {0, 0, 0}, {0, 2, 0}, kForward},     // length does not matter
        {false, {0, 0, 0}, {0, 0, -1}, kRight},     // a turn about y
        {false, {30, 60, 0}, {1, 0, 0}, kForward},  // back to identity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(glm::to_string(c.direction));
        Transform& t = Make("t").transform();
        t.SetEulerAngles(c.start);
        if (c.setUp) {
            t.SetUp(c.direction);
            EXPECT_TRUE(Near(t.up(), glm::normalize(c.direction)));
        } else {
            t.SetRight(c.direction);
            EXPECT_TRUE(Near(t.right(), glm::normalize(c.direction)));
        }
        EXPECT_TRUE(Near(t.forward(), c.forward));
    }
}

TEST_F(TransformTest, SettingUpOpposite180DegreesStillPointsDown) {
    Transform& t = Make("t").transform();
    t.SetUp(-kUp);
    EXPECT_TRUE(Near(t.up(), -kUp));
}

TEST_F(TransformTest, SettingForwardIsALookRotationWithWorldUp) {
    struct Case {
        glm::vec3 direction;
        glm::vec3 up;  // expected
    };
    const Case cases[] = {
        {{1, 0, 0}, kUp},
        {{0, 0, -3}, kUp},
        {{1, 1, 0}, glm::normalize(glm::vec3(-1, 1, 0))},  // pitched up, no roll
        {{0, -1, 0}, kForward},                            // straight down: up falls back to forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(glm::to_string(c.direction));
        Transform& parent = TurnedParent();
        Transform& t = Child(parent);  // the setter works in world space whatever the parent
        t.SetEulerAngles({10, 20, 30});
        t.SetForward(c.direction);
        EXPECT_TRUE(Near(t.forward(), glm::normalize(c.direction)));
        EXPECT_TRUE(Near(t.up(), c.up));
        EXPECT_NEAR(glm::dot(t.right(), t.up()), 0.0f, 1e-5f);
    }
}

TEST_F(TransformTest, SettingForwardStraightUpGivesAValidBasis) {
    Transform& t = Make("t").transform();
    t.SetForward(kUp);
    EXPECT_TRUE(Near(t.forward(), kUp));
    EXPECT_NEAR(glm::dot(t.up(), kUp), 0.0f, 1e-5f);
    EXPECT_TRUE(Near(glm::cross(t.up(), t.forward()), t.right()));  // left-handed: right = up x forward
}

TEST_F(TransformTest, LookAtAimsForwardAtTheTarget) {
    Transform& parent = TurnedParent();
    Transform& t = Child(parent);
    t.SetPosition({1, 0, 1});
    struct Case {
        glm::vec3 target;
        glm::vec3 worldUp;
        glm::vec3 forward, up;
    };
    const Case cases[] = {
        {{1, 0, 5}, kUp, kForward, kUp},
        {{4, 0, 1}, kUp, kRight, kUp},
        {{1, 0, 5}, kRight, kForward, kRight},  // up follows the given world up
        {{1, -7, 1}, kUp, -kUp, kForward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(glm::to_string(c.target));
        t.LookAt(c.target, c.worldUp);
        EXPECT_TRUE(Near(t.forward(), c.forward));
        EXPECT_TRUE(Near(t.up(), c.up));
    }
    // A target on the object itself leaves the rotation as it was.
    glm::quat before = t.rotation();
    t.LookAt(t.position());
    EXPECT_TRUE(SameRotation(t.rotation(), before));
    // Another transform as target.
    Transform& target = Make("target").transform();
    target.SetPosition({-3, 0, 1});
    t.LookAt(target);
    EXPECT_TRUE(Near(t.forward(), -kRight));
}

TEST_F(TransformTest, RotateInSelfOrWorldSpace) {
    struct Case {
        Space space;
        bool axisAngle;  // Rotate(axis, degrees) instead of Rotate(euler)
        glm::vec3 forward, up;
    };
    // Starting at yaw +90 (forward = right), a +90 turn about x:
    //   in self space it pitches about the object's own right (world back): forward goes down;
    //   in world space it turns about world x: forward (world right) stays, up tips forward.
    const Case cases[] = {
        {Space::Self, false, -kUp, kRight},
        {Space::Self, true, -kUp, kRight},
        {Space::World, false, kRight, kForward},
        {Space::World, true, kRight, kForward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.space == Space::Self ? "self" : "world") << " axis " << c.axisAngle);
        Transform& parent = Make("parent").transform();
        parent.SetEulerAngles({0, 45, 0});
        Transform& t = Child(parent);
        t.SetEulerAngles({0, 90, 0});
        if (c.axisAngle)
            t.Rotate(kRight, 90.0f, c.space);
        else
            t.Rotate(glm::vec3(90, 0, 0), c.space);
        EXPECT_TRUE(Near(t.forward(), c.forward));
        EXPECT_TRUE(Near(t.up(), c.up));
    }
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
    Transform& t = Make("t").transform();
    t.SetPosition({3, 5, 0});
    t.RotateAround({1, 5, 0}, kUp, 90.0f);
    EXPECT_TRUE(Near(t.position(), {1, 5, -2}));
    EXPECT_TRUE(Near(t.forward(), kRight));
    t.RotateAround({1, 5, 0}, {0, 0, 0}, 90.0f);  // no axis: nothing moves
    EXPECT_TRUE(Near(t.position(), {1, 5, -2}));
}

TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
    struct Case {
        glm::vec3 set;
        glm::vec3 read;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},       {{300, 45, 200}, {300, 45, 200}}, {{80, 350, 5}, {80, 350, 5}},
        {{-30, -90, -10}, {330, 270, 350}}, {{0, 400, 0}, {0, 40, 0}},        {{0, 360, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(glm::to_string(c.set));
        Transform& t = Make("t").transform();
        t.SetLocalEulerAngles(c.set);
        EXPECT_TRUE(Near(t.localEulerAngles(), c.read, 1e-2f)) << glm::to_string(t.localEulerAngles());
        t.SetEulerAngles(c.set);
        EXPECT_TRUE(Near(t.eulerAngles(), c.read, 1e-2f));
    }
}

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    Transform& t = Make("t").transform();
    // x then y: pitch down, then the yaw turns the tipped-back up towards right.
    t.SetEulerAngles({90, 90, 0});
    EXPECT_TRUE(Near(t.forward(), -kUp));
    EXPECT_TRUE(Near(t.up(), kRight));
    // z then x: the roll moves right to up, then the pitch turns that up to forward.
    t.SetEulerAngles({90, 0, 90});
    EXPECT_TRUE(Near(t.right(), kForward));
    // At x = 90 the roll folds into the yaw; the angles read back give the same rotation.
    glm::quat q = engine::EulerToQuat({90, 30, 20});
    EXPECT_TRUE(SameRotation(engine::EulerToQuat(engine::QuatToEuler(q)), q));
}

TEST_F(TransformTest, FindByPath) {
    Transform& a = Make("a").transform();
    Transform& b = Child(a, "b");
    Transform& c = Child(b, "c");
    Transform& c2 = Child(a, "c");
    struct Case {
        const char* path;
        Transform* expected;
    };
    const Case cases[] = {
        {"b", &b},        {"b/c", &c}, {"c", &c2}, {"", &a}, {"b/missing", nullptr}, {"missing/c", nullptr},
        {"c/b", nullptr},
    };
    for (const Case& k : cases) EXPECT_EQ(a.Find(k.path), k.expected) << "path '" << k.path << "'";
}

TEST_F(TransformTest, SiblingIndexOrdersChildren) {
    Transform& a = Make("a").transform();
    Transform& b = Child(a, "b");
    Transform& c = Child(a, "c");
    EXPECT_EQ(c.GetSiblingIndex(), 1);
    c.SetSiblingIndex(0);
    EXPECT_EQ(a.GetChild(0), &c);
    EXPECT_EQ(a.GetChild(1), &b);
    EXPECT_EQ(a.GetChild(2), nullptr);
}

// Whatever changes on an object or below it marks the chain up to the root, which is what lets
// the UI layout pass over an unmarked subtree: each kind of change, made on a chain whose marks
// were cleared, must reach the top (and not the untouched sibling).
TEST_F(TransformTest, EachChangeMarksItsChainUpToTheRoot) {
    struct Case {
        const char* name;
        std::function<void(Transform& leaf, Transform& other)> change;
    };
    const Case cases[] = {
        {"local position", [](Transform& leaf, Transform&) { leaf.SetLocalPosition({1, 0, 0}); }},
        {"local rotation", [](Transform& leaf, Transform&) { leaf.SetLocalEulerAngles({0, 10, 0}); }},
        {"local scale", [](Transform& leaf, Transform&) { leaf.SetLocalScale(glm::vec3(2)); }},
        {"placement copied", [](Transform& leaf, Transform&) { leaf.CopyLocalPlacement({}, {1, 0, 0, 0}, {1, 1, 1}); }},
        {"deactivated", [](Transform& leaf, Transform&) { leaf.gameObject().SetActive(false); }},
        {"component added",
         [](Transform& leaf, Transform&) { leaf.gameObject().AddComponent<engine::Component>(); }},
        {"child added", [this](Transform& leaf, Transform&) { Make("new", &leaf.gameObject()); }},
        {"child destroyed",
         [this](Transform& leaf, Transform&) { engine.scene.DestroyImmediate(leaf.GetChild(0)->gameObject()); }},
        {"child destroyed at the frame's end",
         [this](Transform& leaf, Transform&) {
             engine.scene.Destroy(leaf.GetChild(0)->gameObject());
             engine.scene.FlushDestroyed(engine.time.time);
         }},
        {"children reordered", [](Transform& leaf, Transform&) { leaf.GetChild(1)->SetSiblingIndex(0); }},
        {"child taken away", [](Transform& leaf, Transform& other) { leaf.GetChild(0)->SetParent(&other); }},
        {"child brought in", [](Transform& leaf, Transform& other) { other.SetParent(&leaf, false); }},
    };
    for (const Case& c : cases) {
        Transform& root = Make("root").transform();
        Transform& middle = Child(root, "middle");
        Transform& leaf = Child(middle, "leaf");
        Child(leaf, "x");
        Child(leaf, "y");
        Transform& other = Make("other").transform();
        for (Transform* t : {&root, &middle, &leaf, leaf.GetChild(0), leaf.GetChild(1), &other})
            t->SetChangedBelow(false);
        c.change(leaf, other);
        EXPECT_TRUE(root.changedBelow()) << c.name;
        EXPECT_TRUE(middle.changedBelow()) << c.name;
        if (!other.IsChildOf(root)) engine.scene.DestroyImmediate(other.gameObject());
        engine.scene.DestroyImmediate(root.gameObject());
    }
}

TEST_F(TransformTest, AComponentEnabledOrDisabledMarksItsChain) {
    Transform& root = Make("root").transform();
    Transform& leaf = Child(root, "leaf");
    auto& component = leaf.gameObject().AddComponent<engine::Component>();
    for (bool enabled : {false, true}) {
        root.SetChangedBelow(false);
        leaf.SetChangedBelow(false);
        component.SetEnabled(enabled);
        EXPECT_TRUE(root.changedBelow()) << enabled;
    }
    root.SetChangedBelow(false);
    leaf.SetChangedBelow(false);
    component.SetEnabled(true);
    EXPECT_FALSE(root.changedBelow()) << "no change, no mark";
}

}  // namespace

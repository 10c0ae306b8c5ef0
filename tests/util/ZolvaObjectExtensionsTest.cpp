// Child lookup and creation, layers and component lookups on scene objects, and transform resets.
#include <gmock/gmock.h>

#include "support/Recorder.h"
#include "support/SceneFixture.h"
#include "util/ZolvaObjectExtensions.h"
#include "util/ZolvaTransformExtensions.h"

using engine::GameObject;
using testing_support::Recorder;
using Zolva::ZolvaObjectExtensions;

namespace {

// Builds the same tree of seven objects for each test and runs the extension functions on it. The
// name C sits at three different depths and Cd shares its first letter, so the object a lookup
// returns tells which search order and which matching rule it used. The engine's captured log is
// the second thing checked: failed lookups and refused calls are recognised by their entries
// there. The base fixture has built the engine before the tree is made, so Make can be used in the
// initialiser list.
class ZolvaExtensionsObjectTest : public testing_support::SceneFixture {
protected:
    // A(B(C, Deep(C)), C, Cd)
    ZolvaExtensionsObjectTest()
        : a(Make("A")),
          b(Make("B", &a)),
          cInB(Make("C", &b)),
          deep(Make("Deep", &b)),
          cInDeep(Make("C", &deep)),
          cInA(Make("C", &a)),
          cd(Make("Cd", &a)) {}

    // Bound in this order whatever the order of the initialiser list. It must keep parents ahead
    // of children, and it makes the children of A come out as B, C, Cd, which the "first in order"
    // and depth-first cases rely on.
    GameObject &a, &b, &cInB, &deep, &cInDeep, &cInA, &cd;
};

TEST_F(ZolvaExtensionsObjectTest, LookupsByName) {
    struct Case {
        const char* what;
        GameObject* found;
        GameObject* expected;
    };
    // The lookups run while this table is built, not in the loop below. The prefix "C" fits both C
    // and Cd under A, and C wins because it was added first.
    const Case cases[] = {
        {"direct child", ZolvaObjectExtensions::GetChildObjectByName(a, "C"), &cInA},
        {"direct only", ZolvaObjectExtensions::GetChildObjectByName(a, "Deep"), nullptr},
        {"depth first finds the C inside B", ZolvaObjectExtensions::GetChildObjectByNameRec(a, "C"), &cInB},
        {"depth first below the top", ZolvaObjectExtensions::GetChildObjectByNameRec(a, "Deep"), &deep},
        {"not the object itself", ZolvaObjectExtensions::GetChildObjectByNameRec(a, "A"), nullptr},
        {"name start, first in order", ZolvaObjectExtensions::GetChildObjectByNameStart(a, "C"), &cInA},
        {"name start, longer prefix", ZolvaObjectExtensions::GetChildObjectByNameStart(a, "Cd"), &cd},
        {"name start, direct only", ZolvaObjectExtensions::GetChildObjectByNameStart(a, "De"), nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
    // Parents come before their children and siblings keep their order: the walk is B, B's C,
    // Deep, Deep's C, then A's own C and Cd.
    EXPECT_THAT(ZolvaObjectExtensions::GetChildObjectsByNameRec(a, "C"),
                testing::ElementsAre(&cInB, &cInDeep, &cInA));
    EXPECT_TRUE(ZolvaObjectExtensions::GetChildObjectsByNameRec(a, "none").empty());
    // Several lookups above found nothing, so a zero here shows that a miss is silent unless the
    // assert argument is passed.
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0) << "no error without assert";
}

TEST_F(ZolvaExtensionsObjectTest, FailedLookupWithAssertLogsOneError) {
    struct Case {
        const char* what;
        // Held as a function so that the lookup runs inside the loop, after the capture is
        // cleared; otherwise the errors of all the cases would be counted together.
        std::function<GameObject*()> lookup;
    };
    const Case cases[] = {
        {"direct", [&] { return ZolvaObjectExtensions::GetChildObjectByName(a, "Missing", true); }},
        {"recursive", [&] { return ZolvaObjectExtensions::GetChildObjectByNameRec(a, "Missing", true); }},
        {"name start", [&] { return ZolvaObjectExtensions::GetChildObjectByNameStart(a, "Missing", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.log.ClearCapture();
        EXPECT_EQ(c.lookup(), nullptr);
        // The message names the object the search started from, then the name looked for. The next
        // check shows that no other error comes with it.
        EXPECT_EQ(engine.log.Count("A do not have object Missing"), 1);
        EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 1);
    }
    // The last failed lookup left its error in the capture, which would spoil the zero expected
    // below.
    engine.log.ClearCapture();
    EXPECT_EQ(ZolvaObjectExtensions::GetChildObjectByNameRec(a, "C", true), &cInB);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0) << "a found object logs nothing";
}

TEST_F(ZolvaExtensionsObjectTest, AddChildObjectKeepsTheWorldPlacementOfANewObject) {
    // With the parent at the origin and unrotated, keeping the local or the world placement would
    // look the same. Here a child that kept a zero local position would land at (5, 0, 0), so
    // staying at the origin takes a local offset of length 5 that cancels the parent's.
    a.transform().SetPosition({5, 0, 0});
    a.transform().SetEulerAngles({0, 90, 0});
    GameObject& child = ZolvaObjectExtensions::AddChildObject(a, "AudioSourceMusics");
    EXPECT_EQ(child.name(), "AudioSourceMusics");
    EXPECT_EQ(child.transform().parent(), &a.transform());
    EXPECT_EQ(a.transform().GetChild(a.transform().childCount() - 1), &child.transform()) << "appended last";
    EXPECT_LT(glm::length(child.transform().position()), 1e-5f) << "still at the world origin";
}

TEST_F(ZolvaExtensionsObjectTest, AddChildObjectWithAComponentIsNamedAfterTheTypeWhenNoName) {
    Recorder& named = ZolvaObjectExtensions::AddChildObject<Recorder>(a, "Player");
    Recorder& unnamed = ZolvaObjectExtensions::AddChildObject<Recorder>(a);
    EXPECT_EQ(named.name(), "Player");
    EXPECT_EQ(unnamed.name(), "Recorder");
    EXPECT_EQ(unnamed.transform().parent(), &a.transform());
    // No frame has been run, so Awake happened within the AddChildObject call.
    EXPECT_TRUE(unnamed.HasAwoken());
}

TEST_F(ZolvaExtensionsObjectTest, AddChildUnderAnInactiveParentIsInactive) {
    // Must come before the child is added: under an active parent the component would awake at
    // once, as in the test above.
    a.SetActive(false);
    Recorder& r = ZolvaObjectExtensions::AddChildObject<Recorder>(a);
    EXPECT_FALSE(r.gameObject().activeInHierarchy());
    EXPECT_FALSE(r.HasAwoken());
}

TEST_F(ZolvaExtensionsObjectTest, SetLayerRecSetsTheWholeTree) {
    ZolvaObjectExtensions::SetLayerRec(b, 5);
    // A and its direct child C lie outside the subtree of B and must keep layer 0.
    for (GameObject* o : {&b, &cInB, &deep, &cInDeep}) EXPECT_EQ(o->layer(), 5) << o->name();
    EXPECT_EQ(a.layer(), 0);
    EXPECT_EQ(cInA.layer(), 0);
    // The tree already has layer 5, so a refused call can be told from one that writes 32 or falls
    // back to 0.
    ZolvaObjectExtensions::SetLayerRec(b, 32);
    EXPECT_EQ(b.layer(), 5) << "not a layer: nothing changes";
    EXPECT_TRUE(engine.log.Contains("ZolvaObjectExtensions : SetLayerRec"));
}

TEST_F(ZolvaExtensionsObjectTest, ComponentLookupsLogWhenNothingIsFound) {
    // The only Recorder sits on the deepest object. The search from A has to go down three levels
    // to reach it, while the parent search from cInDeep finds it on the starting object itself.
    Recorder& inDeep = cInDeep.AddComponent<Recorder>();
    EXPECT_EQ(ZolvaObjectExtensions::GetComponentInChildrenAssert<Recorder>(a), &inDeep);
    EXPECT_EQ(ZolvaObjectExtensions::GetComponentInParentAssert<Recorder>(cInDeep), &inDeep);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
    EXPECT_EQ(ZolvaObjectExtensions::GetComponentAssert<Recorder>(a), nullptr);
    // The Recorder lies below B, and the parent search goes upwards only, so it is missed.
    EXPECT_EQ(ZolvaObjectExtensions::GetComponentInParentAssert<Recorder>(b), nullptr);
    EXPECT_EQ(engine.log.Count("A do not have component Recorder"), 1);
    EXPECT_EQ(engine.log.Count("B do not have component Recorder"), 1);
}

TEST_F(ZolvaExtensionsObjectTest, TransformResets) {
    // A parent that is moved, turned and scaled makes the local and the world reset end in
    // different places; under an untouched parent the two could not be told apart.
    a.transform().SetPosition({1, 2, 3});
    a.transform().SetEulerAngles({0, 90, 0});
    a.transform().SetLocalScale(glm::vec3(2.0f));
    engine::Transform& t = b.transform();
    for (bool world : {false, true}) {
        SCOPED_TRACE(world ? "world" : "local");
        // Set again on each pass, so that the world reset does not start from what the local reset
        // left.
        t.SetLocalPosition({4, 5, 6});
        t.SetLocalEulerAngles({10, 20, 30});
        t.SetLocalScale({3, 3, 3});
        engine::Transform& back = world ? Zolva::ZolvaTransformExtensions::ResetWorldTransform(t)
                                        : Zolva::ZolvaTransformExtensions::ResetLocalTransform(t);
        EXPECT_EQ(&back, &t);
        glm::vec3 position = world ? t.position() : t.localPosition();
        glm::quat rotation = world ? t.rotation() : t.localRotation();
        EXPECT_LT(glm::length(position), 1e-5f);
        // The w of a rotation is the cosine of half its angle, so it is 1 for no rotation. The
        // absolute value is taken because a quaternion and its negative are the same rotation.
        EXPECT_GT(std::abs(rotation.w), 1.0f - 1e-6f);
        // Both resets set the local scale to 1. After the world reset B therefore still appears at
        // twice its size, through the scale of A.
        EXPECT_EQ(t.localScale(), glm::vec3(1.0f));
    }
}

}  // namespace

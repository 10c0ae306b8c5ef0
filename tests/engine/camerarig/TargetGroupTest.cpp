// The target group: weighted centre, bounding radius, members of no weight or no longer alive,
// adding, updating and removing members.
#include <gtest/gtest.h>

#include <vector>

#include "engine/camerarig/CameraRigFixture.h"

using engine::TargetGroup;

namespace camerarig_test {
namespace {

// GoogleTest builds a new fixture for each test, so members added in one test don't reach the
// next.
class TargetGroupTest : public CameraRigFixture {
protected:
    // Base classes are constructed first, so the scene that Make() uses already exists here.
    TargetGroup& group = Make("group").AddComponent<TargetGroup>();
};

TEST_F(TargetGroupTest, CentreIsTheWeightedAverageAndTheRadiusHoldsEveryMember) {
    struct Member {
        glm::vec3 position;
        float weight, radius;
        // Destroyed after joining the group, so its entry is in the list when the object goes.
        bool dies;
    };
    struct Case {
        const char* what;
        std::vector<Member> members;
        glm::vec3 centre;
        float radius;
    };
    // With weights 3 and 1 at x = 0 and x = 4, the centre is (3*0 + 1*4) / 4 = 1. The radius is
    // the larger of distance plus member radius: 1 + 1 = 2 and 3 + 2 = 5, so 5.
    const Case cases[] = {
        {"one member", {{{2, 0, 0}, 1, 1, false}}, {2, 0, 0}, 1.0f},
        {"weights pull the centre", {{{0, 0, 0}, 3, 1, false}, {{4, 0, 0}, 1, 2, false}}, {1, 0, 0}, 5.0f},
        {"weight 0 counts for nothing",
         {{{0, 0, 0}, 1, 1, false}, {{100, 0, 0}, 0, 1, false}},
         {0, 0, 0},
         1.0f},
        {"dead members are skipped",
         {{{0, 3, 0}, 1, 0.5f, false}, {{50, 0, 0}, 10, 1, true}},
         {0, 3, 0},
         0.5f},
        {"nothing left: the group's own place", {{{9, 9, 9}, 1, 1, true}}, {7, 0, 0}, 0.0f},
    };
    // Away from the origin, so falling back to the group's own place can't be mistaken for a zero
    // centre.
    group.transform().SetPosition({7, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One group serves all the cases, so entries from the case before must go first.
        group.members.clear();
        std::vector<engine::Ref<engine::GameObject>> made;
        for (const Member& m : c.members) {
            engine::GameObject& o = Make("member");
            o.transform().SetPosition(m.position);
            group.AddMember(o.transform(), m.weight, m.radius);
            if (m.dies) engine.scene.Destroy(o);
            made.emplace_back(o);
        }
        Frames(1);
        EXPECT_VEC_NEAR(group.Centre(), c.centre, 1e-5f);
        EXPECT_NEAR(group.BoundingRadius(), c.radius, 1e-5f);
        // Works as the expected value because only the case with no usable member has radius 0.
        EXPECT_EQ(group.IsEmpty(), c.radius == 0.0f);
        // References to the objects already destroyed above test false, so only the survivors are
        // destroyed here.
        for (const engine::Ref<engine::GameObject>& o : made)
            if (o) engine.scene.Destroy(*o);
        Frames(1);
    }
}

TEST_F(TargetGroupTest, MembersAreAddedOnceUpdatedAndRemoved) {
    engine::Transform& a = Target("a", {0, 0, 0});
    engine::Transform& b = Target("b", {4, 0, 0});
    group.AddMember(a, 1, 1);
    group.AddMember(b, 1, 1);
    group.AddMember(a, 3, 2);  // again: new weight and radius, no second entry
    ASSERT_EQ(group.members.size(), 2u);
    EXPECT_EQ(group.members[group.FindMember(a)].weight, 3.0f);
    // Shows that the new weight is used: (3*0 + 1*4) / 4 = 1, where the old equal weights would
    // give 2.
    EXPECT_VEC_NEAR(group.Centre(), glm::vec3(1, 0, 0), 1e-5f);
    EXPECT_TRUE(group.RemoveMember(b));
    // Removing a target that is no longer a member returns false.
    EXPECT_FALSE(group.RemoveMember(b));
    EXPECT_EQ(group.FindMember(b), -1);
    EXPECT_VEC_NEAR(group.Centre(), glm::vec3(0, 0, 0), 1e-5f);
}

TEST_F(TargetGroupTest, NegativeWeightOrRadiusIsRefused) {
    engine::Transform& a = Target("a", {0, 0, 0});
    // One bad value is enough to refuse the member: first the weight, then the radius. Zero is
    // allowed, as the weight 0 case above shows.
    group.AddMember(a, -1, 1);
    group.AddMember(a, 1, -1);
    EXPECT_TRUE(group.members.empty());
    EXPECT_EQ(
        engine.log.Count("TargetGroup.AddMember failed on 'group': weight and radius must not be negative."),
        2);
}

}  // namespace
}  // namespace camerarig_test

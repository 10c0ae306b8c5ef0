// A weighted group of targets that a virtual camera can follow or look at as one: the centre is
// the weighted average of the members' positions, the radius bounds every member's sphere.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {

class TargetGroup : public Component {
    ENGINE_COMPONENT(TargetGroup)
public:
    struct Member {
        Ref<Transform> target;  // may die: dead members are skipped
        float weight = 1.0f;    // members of weight <= 0 count for nothing
        float radius = 1.0f;    // metres around the target

        void Reflect(Reflector& r);
    };

    std::vector<Member> members;

    void Reflect(Reflector& r) override;

    // Adds `target`, or updates its weight and radius when it is already a member.
    void AddMember(Transform& target, float weight, float radius);
    // False when `target` was not a member.
    bool RemoveMember(const Transform& target);
    // -1 when `target` is not a member.
    int FindMember(const Transform& target) const;

    // True when no live member has a weight above 0.
    bool IsEmpty() const;
    // The weighted average of the live members' positions; the group's own position when empty.
    glm::vec3 Centre() const;
    // The radius around Centre() that holds every counted member's sphere; 0 when empty.
    float BoundingRadius() const;

private:
    static bool _Counts(const Member& m) { return m.target != nullptr && m.weight > 0.0f; }
    void _DropDead();
};

}  // namespace engine

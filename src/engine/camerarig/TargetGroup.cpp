/*
 * Keeps a list of weighted targets and reduces it to one centre and one radius. Adding and
 * removing first prune dead targets, while the const queries leave the list alone and skip members
 * that do not count. BoundingRadius builds on Centre, so weights shape the radius through the
 * centre only.
 */
#include "engine/camerarig/TargetGroup.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Transform.h"

namespace engine {

void TargetGroup::Member::Reflect(Reflector& r) {
    r("target", target);
    r("weight", weight);
    r("radius", radius);
}

void TargetGroup::Reflect(Reflector& r) {
    r("members", members);
}

void TargetGroup::AddMember(Transform& target, float weight, float radius) {
    // Zero weight is accepted: the member stays listed but does not count.
    if (weight < 0.0f || radius < 0.0f) {
        GetLog().Error("TargetGroup.AddMember failed on '" + name() +
                       "': weight and radius must not be negative.");
        return;
    }
    _DropDead();
    int index = FindMember(target);
    if (index >= 0) {
        members[index].weight = weight;
        members[index].radius = radius;
        return;
    }
    members.push_back({Ref<Transform>(target), weight, radius});
}

bool TargetGroup::RemoveMember(const Transform& target) {
    _DropDead();
    // The index holds only until the list next changes, so it is looked up after the pruning.
    int index = FindMember(target);
    if (index < 0) return false;
    members.erase(members.begin() + index);
    return true;
}

int TargetGroup::FindMember(const Transform& target) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].target == &target) return static_cast<int>(i);
    return -1;
}

bool TargetGroup::IsEmpty() const {
    return std::none_of(members.begin(), members.end(), _Counts);
}

// Weights 1 and 3 at x = 0 and x = 4 give (0 * 1 + 4 * 3) / 4 = 3.
glm::vec3 TargetGroup::Centre() const {
    glm::vec3 sum{0.0f};
    float total = 0.0f;
    for (const Member& m : members) {
        if (!_Counts(m)) continue;
        sum += m.target->position() * m.weight;
        total += m.weight;
    }
    return total > 0.0f ? sum / total : transform().position();
}

float TargetGroup::BoundingRadius() const {
    glm::vec3 centre = Centre();
    float radius = 0.0f;
    for (const Member& m : members)
        if (_Counts(m)) radius = std::max(radius, glm::length(m.target->position() - centre) + m.radius);
    return radius;
}

void TargetGroup::_DropDead() {
    std::erase_if(members, [](const Member& m) { return m.target == nullptr; });
}

}  // namespace engine

/*
 * Prepares the arena's obstacle groups once and then turns them at a steady rate. Awake first
 * picks the random pillar subset among the children, then switches off whole groups whose feature
 * flag is off, so a pillar picked under a disabled group stays hidden. FixedUpdate turns the
 * groups through _RotateYaw, which skips a group that is not set.
 */
#include "combat/BaseArenaBehavior.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/scene/Reflector.h"
#include "framework/Game.h"

namespace Zolva {

void BaseArenaBehavior::Reflect(engine::Reflector& r) {
    r("shouldRotateWallObstacles", shouldRotateWallObstacles);
    r("rotSpeed_WallObstacles", rotSpeed_WallObstacles);
    r("shouldRotatePillarBumpers", shouldRotatePillarBumpers);
    r("rotSpeed_PillarBumper", rotSpeed_PillarBumper);
    r("_shouldRandomizeNbPillar", _shouldRandomizeNbPillar);
    r("maxPillarRandNb", maxPillarRandNb);
    r("_parentWallObstacles", _parentWallObstacles);
    r("_parentPillarBumper", _parentPillarBumper);
}

void BaseArenaBehavior::Awake() {
    ZolvaBehaviour::Awake();
    InitPillarBumpersRandom();
    // Without a game the groups follow the flags' fixed values (off).
    bool bumpers = GAME != nullptr && GAME->AB_Bumpers();
    bool walls = GAME != nullptr && GAME->AB_WallObstacle();
    if (!bumpers && _parentPillarBumper != nullptr) _parentPillarBumper->gameObject().SetActive(false);
    if (!walls && _parentWallObstacles != nullptr) _parentWallObstacles->gameObject().SetActive(false);
}

void BaseArenaBehavior::InitPillarBumpersRandom() {
    if (!_shouldRandomizeNbPillar || _parentPillarBumper == nullptr) return;
    engine::Transform& parent = *_parentPillarBumper;
    int childCount = parent.childCount();
    // Everything goes off first, so pillars that were already active cannot add to the subset.
    for (int i = 0; i < childCount; ++i) parent.GetChild(i)->gameObject().SetActive(false);

    // Shuffle by sorting the indices on one random key each.
    engine::Random& random = GetRandom();
    // Keys 0.7, 0.2 and 0.5 for children 0, 1 and 2 sort to the order 1, 2, 0, so two pillars
    // would be children 1 and 2. The stable sort keeps child order when keys are equal.
    std::vector<std::pair<float, int>> keyed(static_cast<size_t>(childCount));
    for (int i = 0; i < childCount; ++i) keyed[static_cast<size_t>(i)] = {random.Value(), i};
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // 1 .. maxPillarRandNb - 1 pillars (the draw gives 1 when the bound is 1 or less).
    int n = random.Range(1, maxPillarRandNb);
    if (n > childCount) {
        GetLog().Error("BaseArenaBehavior : " + name() + " maxPillarRandNb " +
                       std::to_string(maxPillarRandNb) + " asks for more pillars than the " +
                       std::to_string(childCount) + " under _parentPillarBumper");
        // The clamp keeps the loop below inside the keyed list.
        n = childCount;
    }
    for (int k = 0; k < n; ++k)
        parent.GetChild(keyed[static_cast<size_t>(k)].second)->gameObject().SetActive(true);
}

void BaseArenaBehavior::FixedUpdate() {
    if (shouldRotateWallObstacles) _RotateYaw(_parentWallObstacles, rotSpeed_WallObstacles);
    if (shouldRotatePillarBumpers) _RotateYaw(_parentPillarBumper, rotSpeed_PillarBumper);
}

void BaseArenaBehavior::_RotateYaw(const engine::Ref<engine::Transform>& group,
                                   float degreesPerSecond) const {
    if (group == nullptr) return;
    glm::vec3 euler = group->eulerAngles();
    // Scaling by the step length makes the speed independent of the step rate: 5 degrees per
    // second over a 0.02 second step adds 0.1 degrees.
    euler.y += degreesPerSecond * GetTime().fixedDeltaTime;
    group->SetEulerAngles(euler);
}

}  // namespace Zolva

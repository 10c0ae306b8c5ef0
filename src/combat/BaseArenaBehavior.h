// Arena start-up on the arena template's root: a random subset of the pillar bumpers, the feature
// switches of the obstacle groups, and the steady rotation of those groups every physics step.
#pragma once

#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class BaseArenaBehavior : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(BaseArenaBehavior)

    bool shouldRotateWallObstacles = false;
    float rotSpeed_WallObstacles = 5.0f;  // degrees per second about the world vertical
    bool shouldRotatePillarBumpers = false;
    float rotSpeed_PillarBumper = -5.0f;  // degrees per second; negative turns the other way
    bool _shouldRandomizeNbPillar = false;
    int maxPillarRandNb = 1;  // exclusive upper bound of the random subset size
    engine::Ref<engine::Transform> _parentWallObstacles;
    engine::Ref<engine::Transform> _parentPillarBumper;

    void Reflect(engine::Reflector& r) override;

    // Activates only a random subset of the pillar bumpers (when asked to).
    void InitPillarBumpersRandom();

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void _RotateYaw(const engine::Ref<engine::Transform>& group, float degreesPerSecond) const;
};

}  // namespace Zolva

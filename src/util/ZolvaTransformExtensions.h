// Resets of a transform's placement.
#pragma once

#include "engine/scene/Transform.h"

namespace Zolva {

class ZolvaTransformExtensions {
public:
    // Local position zero, local rotation identity, local scale one.
    static engine::Transform& ResetLocalTransform(engine::Transform& transform);
    // World position zero, world rotation identity, local scale one.
    static engine::Transform& ResetWorldTransform(engine::Transform& transform);
};

}  // namespace Zolva

/*
 * Returns a transform to the origin with no rotation and unit scale, relative to its parent or to
 * the world.
 */
#include "util/ZolvaTransformExtensions.h"

namespace Zolva {

engine::Transform& ZolvaTransformExtensions::ResetLocalTransform(engine::Transform& transform) {
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    return transform;
}

engine::Transform& ZolvaTransformExtensions::ResetWorldTransform(engine::Transform& transform) {
    transform.SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Scale is set locally, so a parent's scale still applies.
    transform.SetLocalScale(glm::vec3(1.0f));
    return transform;
}

}  // namespace Zolva

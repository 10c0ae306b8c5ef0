// Copies a live object tree through its reflected fields.
#pragma once

namespace engine {

class GameObject;
class Scene;
class Transform;

// Builds a copy of `original` under `parent` without running hooks. References into the
// copied tree point into the copy; references outside it are kept.
GameObject* CloneTree(Scene& scene, const GameObject& original, Transform* parent);

}  // namespace engine

// An object tree recorded through its components' reflected fields, so that the same tree can be
// built again without reading its JSON: a content template is read once, and every later copy is
// played back from the recording (the same objects, fields and references, in the same order).
// References are kept as places in the tree; a tree with a reference that leaves it is not recorded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/ComponentRegistry.h"

namespace engine {

class GameObject;
class Resources;
class Scene;
class Transform;

class TreeRecording {
public:
    // A reference's target: an object of the tree (by its place in depth-first order) and one of
    // its components by index, or -1 for the object itself (or its transform, for such a field).
    struct Target {
        uint32_t object = 0;
        int component = -1;
    };
    struct Null {};         // a null reference, or a list written as null
    struct ListSize {
        size_t size = 0;
    };
    using Value = std::variant<bool, int, float, std::string, glm::vec4, glm::quat, Target, Null, ListSize>;

    // The tree under `root` as built, before any hook ran; null when a reference leaves the tree
    // or a component's type is not in `registry`.
    static std::unique_ptr<TreeRecording> Record(const GameObject& root, const ComponentRegistry& registry);

    // A copy under `parent`, without running hooks, its references pointed into the copy; asset
    // fields load through `resources`. `exact` turns false when a component's fields no longer
    // match what was recorded (the copy may then differ).
    GameObject* Build(Scene& scene, Transform* parent, const ComponentRegistry& registry, Resources* resources,
                      bool& exact) const;

    size_t objectCount() const { return _objects.size(); }

private:
    struct ComponentRecord {
        std::string type;
        const ComponentRegistry::Factory* factory = nullptr;  // found once, in _registry
        bool enabled = true;
        uint32_t firstValue = 0;  // its fields' values: _values[firstValue ..] in Reflect order
    };
    struct ObjectRecord {
        std::string name;
        int parent = -1;  // place of the parent in _objects; -1 for the root
        bool active = true;
        int layer = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        uint32_t firstComponent = 0, componentCount = 0;
        uint32_t childCount = 0;
    };

    std::vector<ObjectRecord> _objects;  // depth-first, parents before children
    std::vector<ComponentRecord> _components;
    std::vector<Value> _values;
    const ComponentRegistry* _registry = nullptr;  // the one the factories were found in
    size_t _referenceCount = 0;                    // references into the tree, resolved after building
};

}  // namespace engine

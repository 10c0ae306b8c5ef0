// Object trees as JSON: the format of content templates and of the cloner's copy.
//   { "name": "...", "active": true, "layer": 3 or "Terrain", "position": [x,y,z],
//     "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//     "components": [ { "type": "Spinner", field: value, ... } ],
//     "children": [ {...}, { "template": "Parts/Tips/Dash", "name": ..., "position": ... } ] }
// References are paths from the template root: "#", "#body/TopFolder", "#[0]/[2]:Spinner".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonReflector.h"

namespace engine {

class ComponentRegistry;
class LayerTable;
class Scene;
class Template;
class Resources;

struct TreeBuildContext {
    Scene* scene = nullptr;
    const ComponentRegistry* registry = nullptr;
    const LayerTable* layers = nullptr;
    ContentReport* report = nullptr;
    std::string file;  // for messages
    // Nested "template" entries; nullptr when missing (reported by the builder).
    std::function<const Template*(const std::string& path)> loadTemplate;
    std::function<Object*(size_t)> external;
    std::function<bool(const char* kind, const std::string& path)> assetExists;
    Resources* resources = nullptr;
    // A tree already built once without problems: skip the checks and the messages' texts.
    bool trusted = false;
    // The resource path of the template being built ("Maps/Map0"; may be empty) and the chain of
    // templates whose builds are under way, outermost first (may be null): a nested template
    // already on the chain is an include cycle and is not built.
    std::string templatePath;
    std::vector<std::string>* templateChain = nullptr;
};

// Objects nest at most this deep (counted from the scene root, nested templates included).
constexpr int kMaxTreeDepth = 64;

// Builds the tree under `parent` without running hooks and resolves its references.
GameObject* BuildTree(const nlohmann::json& node, Transform* parent, const TreeBuildContext& context);

// Resolves "#a/b:Type" against `root`: the object, and the component part after ':' (may be empty).
GameObject* ResolvePath(GameObject& root, std::string_view path, std::string_view& componentPart);

struct TreeWriteOptions {
    // Encodes references to objects outside the written tree; unset writes null.
    std::function<nlohmann::ordered_json(Object* target)> encodeOutside;
    bool components = true;
};

nlohmann::ordered_json WriteTree(const GameObject& root, const TreeWriteOptions& options = {});

// The path of `target` inside the tree of `root` ("#a/b:Type"), or empty when outside.
std::string PathInTree(const GameObject& root, const Object& target);

}  // namespace engine

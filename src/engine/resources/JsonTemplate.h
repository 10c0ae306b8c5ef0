// A template read from a JSON file under content/Resources (the object-tree format of
// TreeJson.h); building it resolves nested templates and asset paths through Resources.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/resources/Asset.h"
#include "engine/scene/Template.h"

namespace engine {

class Resources;

class JsonTemplate : public Template {
public:
    static constexpr const char* kAssetKind = "template";

    JsonTemplate(Resources& resources, std::string path, nlohmann::json tree);

    const std::string& name() const override { return _name; }
    const std::string& path() const { return _path; }
    GameObject* Build(Scene& scene, Transform* parent) const override;
    const nlohmann::json& tree() const { return _tree; }

private:
    Resources* _resources;
    std::string _path;
    std::string _name;
    nlohmann::json _tree;
};

}  // namespace engine

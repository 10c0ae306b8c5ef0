// A template read from a JSON file under content/Resources (the object-tree format of
// TreeJson.h); building it resolves nested templates and asset paths through Resources. Its first
// build without problems is recorded, and later builds play the recording back.
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/resources/Asset.h"
#include "engine/scene/Template.h"

namespace engine {

class Resources;
class TreeRecording;

class JsonTemplate : public Template {
public:
    static constexpr const char* kAssetKind = "template";

    JsonTemplate(Resources& resources, std::string path, nlohmann::json tree);

    const std::string& name() const override { return _name; }
    const std::string& path() const { return _path; }
    GameObject* Build(Scene& scene, Transform* parent) const override;
    const nlohmann::json& tree() const { return _tree; }
    // Set once a build of it reported no problem; later builds skip the checks.
    bool trusted() const { return _trusted; }
    void SetTrusted() const { _trusted = true; }
    // The tree of its first build without problems; null before, or when it cannot be recorded.
    const TreeRecording* recording() const { return _recording.get(); }
    void SetRecording(std::shared_ptr<const TreeRecording> recording) const { _recording = std::move(recording); }

private:
    Resources* _resources;
    std::string _path;
    std::string _name;
    nlohmann::json _tree;
    mutable bool _trusted = false;
    mutable std::shared_ptr<const TreeRecording> _recording;
};

}  // namespace engine

// A template read from a JSON file under content/Resources (the object-tree format of
// TreeJson.h); building it resolves nested templates and asset paths through Resources. Its first
// build without problems is recorded, and later builds play the recording back. A template may
// also be kept as its file's text and parsed when first used: a run loads many it never builds.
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
    // Kept as `text` (the JSON of <path>.json) until its name, tree or build is first asked for.
    JsonTemplate(Resources& resources, std::string path, std::string text);

    const std::string& name() const override { return _Parse()._name; }
    const std::string& path() const { return _path; }
    // Null, after logging why, when its text is not a template.
    GameObject* Build(Scene& scene, Transform* parent) const override;
    // An empty object when its text is not a template.
    const nlohmann::json& tree() const { return _Parse()._tree; }
    // False when its text turned out to be no template (said in the log when it is built).
    bool valid() const { return _Parse()._valid; }
    // Set once a build of it reported no problem; later builds skip the checks.
    bool trusted() const { return _trusted; }
    void SetTrusted() const { _trusted = true; }
    // The tree of its first build without problems; null before, or when it cannot be recorded.
    const TreeRecording* recording() const { return _recording.get(); }
    void SetRecording(std::shared_ptr<const TreeRecording> recording) const { _recording = std::move(recording); }

private:
    const JsonTemplate& _Parse() const {
        if (!_parsed) _ParseText();
        return *this;
    }
    void _ParseText() const;
    void _TakeName() const;

    Resources* _resources;
    std::string _path;
    mutable std::string _name;
    mutable nlohmann::json _tree;
    mutable std::string _text;  // until parsed
    mutable bool _parsed = true;
    mutable bool _valid = true;
    mutable bool _trusted = false;
    mutable std::shared_ptr<const TreeRecording> _recording;
};

}  // namespace engine

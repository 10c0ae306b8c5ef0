// A component that writes down which of its hooks ran, for ordering tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace testing_support {

// Writes each hook call as the tag, a dot and the hook's name into a vector the test owns, so
// recorders that share one vector show the order in which their hooks ran.
class Recorder : public engine::Component {
public:
    ENGINE_COMPONENT(Recorder)

    Recorder() = default;
    Recorder(std::vector<std::string>* log, std::string tag) : _log(log), _tag(std::move(tag)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEndOfFrame() override { Note("OnEndOfFrame"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

    // Runs after the Update entry is written, so entries it causes come later in the log.
    std::function<void(Recorder&)> onUpdate;

private:
    void Note(const char* hook) {
        if (_log) _log->push_back(_tag + "." + hook);
    }
    // Not owned: it has to outlive the recorder, because OnDestroy and OnApplicationQuit still
    // write to it. Null after default construction, and Note then does nothing.
    std::vector<std::string>* _log = nullptr;
    std::string _tag;
};

}  // namespace testing_support

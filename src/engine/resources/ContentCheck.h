// The content check: loads every asset, builds every template and scene once (without
// running any hook), asks every component for its own rules, and reports each problem with file,
// object path and field. A game adds rules across files: the files it cannot start without, and
// what its built trees must hold together.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class ContentReport;
class Engine;
class GameObject;

struct ContentCheckHooks {
    // Files the game cannot start without, relative to the content root ("scenes/Main.json").
    std::vector<std::string> requiredFiles;
    // Sees every built tree ("Maps/Map0.json", its root under an inactive holder) before it goes.
    std::function<void(const std::string& file, GameObject& root, ContentReport& report)> checkTree;
    // Runs once every file has been checked: rules across files.
    std::function<void(ContentReport& report)> finish;
};

struct ContentCheckResult {
    int files = 0;
    long errors = 0;
};

ContentCheckResult CheckContent(Engine& engine, std::ostream& out, const ContentCheckHooks& hooks = {});

// One tree of `file` ("Maps/Map0.json"): built under an inactive holder so no hook runs, checked by
// its components' rules and the hooks, then removed. Problems are logged as errors.
void CheckTree(Engine& engine, const nlohmann::json& tree, const std::string& file, const ContentCheckHooks& hooks = {});

}  // namespace engine

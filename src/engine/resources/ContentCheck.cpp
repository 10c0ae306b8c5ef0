/*
 * Walks the JSON files under the resources folder, then the scenes folder, and turns their
 * problems into a count of logged errors. A resource with a "type" field is loaded as a data
 * asset; other files are built as object trees by CheckTree, checked and destroyed again. Nothing
 * stops at the first problem: a file that fails is logged and the walk goes on. The log's error
 * counter links the steps, so a rule counts only if it logs.
 */
#include "engine/resources/ContentCheck.h"

#include <ostream>

#include "engine/app/Engine.h"
#include "engine/resources/JsonFile.h"
#include "engine/scene/ContentRules.h"
#include "engine/scene/TreeJson.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Every component of the tree under `object` checks its own content rules.
void CheckRules(const GameObject& object, const std::string& path, const std::string& file, ContentReport& report) {
    // Parents are checked before their children, and the path grows with the depth, as in
    // "Map0/Floor/Lamp", so a report points at one place in the tree.
    for (const auto& c : object.components()) {
        ContentRules rules(report, file + ": object '" + path + "' component '" + c->TypeName() + "'");
        c->CheckContent(rules);
    }
    for (const Transform* child : object.transform().children())
        CheckRules(child->gameObject(), path + "/" + child->gameObject().name(), file, report);
}

}  // namespace

void CheckTree(Engine& engine, const json& tree, const std::string& file, const ContentCheckHooks& hooks) {
    GameObject& holder = engine.scene.CreateObject("ContentCheck");
    // The holder must be inactive before BuildTree hangs anything under it, or hooks of the new
    // components could run.
    holder.SetActive(false);
    ContentReport report(&engine.log);
    TreeBuildContext ctx;
    ctx.scene = &engine.scene;
    ctx.registry = &engine.components;
    ctx.layers = &engine.layers;
    ctx.report = &report;
    ctx.resources = &engine.resources;
    ctx.file = file;
    // "Maps/Map0.json" becomes "Maps/Map0"; the name passed in has to end in ".json" for this cut
    // to be right.
    ctx.templatePath = file.substr(0, file.size() - std::string_view(".json").size());
    ctx.templateChain = &engine.resources.templateChain();
    ctx.loadTemplate = [&engine](const std::string& path) -> const Template* {
        return engine.resources.Load<Template>(path);
    };
    ctx.assetExists = [&engine](const char* kind, const std::string& path) { return engine.resources.Exists(kind, path); };
    GameObject* root = BuildTree(tree, &holder.transform(), ctx);
    if (root) CheckRules(*root, root->name(), file, report);
    if (root && hooks.checkTree) hooks.checkTree(file, *root, report);
    // Runs even when no root was built, and takes the whole tree with it, so nothing is left in
    // the scene for the next file.
    engine.scene.DestroyImmediate(holder);
}

namespace {

bool ReadJson(Engine& engine, const fs::path& file, const std::string& shown, json& out) {
    // ReadJsonFile returns true for text that does not parse and leaves the value discarded, so
    // success alone is not enough.
    if (!ReadJsonFile(file, out) || out.is_discarded() || !out.is_object()) {
        engine.log.Error(shown + ": not a JSON object");
        return false;
    }
    return true;
}

}  // namespace

ContentCheckResult CheckContent(Engine& engine, std::ostream& out, const ContentCheckHooks& hooks) {
    ContentCheckResult result;
    // The log may already hold errors: with 40 before and 43 after, this check reports 3.
    long before = engine.log.errorCount();
    Resources& res = engine.resources;
    std::error_code ec;
    for (const std::string& file : hooks.requiredFiles)
        if (!fs::is_regular_file(res.contentRoot() / file, ec))
            engine.log.Error(file + ": missing; the game cannot start without it");
    for (const std::string& path : res.List("", {".json"})) {
        ++result.files;
        std::string shown = path + ".json";
        json data;
        if (!ReadJson(engine, res.resourcesFolder() / shown, shown, data)) continue;
        if (data.contains("type")) {
            res.Load<DataAsset>(path);
        } else {
            CheckTree(engine, data, shown, hooks);
        }
    }
    fs::path scenes = res.contentRoot() / "scenes";
    // With the error code passed in, a missing scenes folder skips the loop instead of throwing.
    for (auto it = fs::directory_iterator(scenes, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        ++result.files;
        std::string shown = "scenes/" + it->path().filename().string();
        json tree;
        if (ReadJson(engine, it->path(), shown, tree)) CheckTree(engine, tree, shown, hooks);
    }
    if (result.files == 0) engine.log.Error("check-content: no content files under " + res.contentRoot().string());
    // Has to come before the errors are counted, so that those of the cross-file rules are
    // included.
    if (hooks.finish) {
        ContentReport report(&engine.log);
        hooks.finish(report);
    }
    result.errors = engine.log.errorCount() - before;
    out << "check-content: " << result.files << " files, " << result.errors << " errors\n";
    return result;
}

}  // namespace engine

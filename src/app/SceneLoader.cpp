/*
 * Turns a scene name into a live object tree: the name is checked, its JSON read and validated,
 * and the result handed to the engine's scene to build.
 */
#include "app/SceneLoader.h"

#include "engine/app/Engine.h"
#include "engine/resources/JsonFile.h"
#include "engine/resources/JsonTemplate.h"

namespace app {

engine::GameObject* LoadScene(engine::Engine& engine, const std::string& name) {
    std::string shown = "scenes/" + name + ".json";
    if (!engine::Resources::IsSafePath(name)) {
        engine.log.Error("SceneLoader : refused unsafe scene name '" + name + "'");
        return nullptr;
    }
    nlohmann::json tree;
    if (!engine::ReadJsonFile(engine.resources.contentRoot() / shown, tree)) {
        engine.log.Error("SceneLoader : no scene file " + shown + " under " +
                         engine.resources.contentRoot().string());
        return nullptr;
    }
    // A discarded value is how nlohmann's non-throwing parse reports bad syntax; a top-level array
    // or plain value is turned away here too.
    if (tree.is_discarded() || !tree.is_object()) {
        engine.log.Error("SceneLoader : " + shown + " is not a JSON object tree");
        return nullptr;
    }
    // The template is only needed while the scene is built; its path names the file in messages.
    engine::JsonTemplate scene(engine.resources, "scenes/" + name, std::move(tree));
    return engine.scene.LoadRoot(scene);
}

}  // namespace app

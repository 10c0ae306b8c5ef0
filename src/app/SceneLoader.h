// Loads the game's scene (content/scenes/Main.json) into an engine: every object is built first,
// then the creation hooks run sorted by execution order, as at a scene load.
#pragma once

#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

constexpr const char* kMainScene = "Main";

// The scene's root, or nullptr after logging when the file is missing or not an object tree.
engine::GameObject* LoadScene(engine::Engine& engine, const std::string& name = kMainScene);

}  // namespace app

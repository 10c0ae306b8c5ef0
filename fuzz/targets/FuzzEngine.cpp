/*
 * Builds two separate engines on demand from one recipe, MakeEngine; SceneEngine then adds the
 * scene and runs a frame. Each is held by a function-local static, so later calls get the same
 * instance with the state earlier ones left.
 */
#include "fuzz/targets/FuzzEngine.h"

#include <cstdlib>
#include <filesystem>

#include "app/App.h"
#include "app/SceneLoader.h"
#include "framework/GameTypes.h"

namespace fuzz {

namespace {

// The content folder: $SPINFORGE_CONTENT, else the one found from the program's place.
std::string ContentFolder() {
    const char* given = std::getenv("SPINFORGE_CONTENT");
    // An unset or empty variable makes FindContentRoot search upwards from the program's folder,
    // ending at plain "content".
    return app::FindContentRoot(given ? given : "", "");
}

engine::Engine* MakeEngine() {
    auto* engine = new engine::Engine();
    engine->log.SetStderrEnabled(false);
    engine->resources.SetContentRoot(ContentFolder());
    Zolva::RegisterGameTypes(*engine);
    return engine;
}

}  // namespace

engine::Engine& ContentEngine() {
    static engine::Engine* engine = MakeEngine();
    return *engine;
}

engine::Engine& SceneEngine() {
    static engine::Engine* engine = [] {
        engine::Engine* e = MakeEngine();
        app::LoadScene(*e);
        e->RunFrames(1);
        return e;
    }();
    return *engine;
}

}  // namespace fuzz

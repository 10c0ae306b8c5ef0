// The state dump of the command line (--dump-state): one JSON object with the stored level, the
// game's state, every key of the preference store with its value, and the last fight (from the
// level runner's record and the combat controller), written when the program ends.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

class LevelRunner;

// `runner` may be null (no level was recorded).
nlohmann::ordered_json BuildStateDump(engine::Engine& engine, const LevelRunner* runner);

// Writes the dump to `path`; false (logged) when the file cannot be written.
bool WriteStateDump(engine::Engine& engine, const LevelRunner* runner, const std::string& path);

}  // namespace app

// The engines the fuzz targets share within one process: made once, never destroyed (the targets
// run until the process ends), quiet, with the game's types and the shipped content.
#pragma once

#include <string>

#include "engine/app/Engine.h"

namespace fuzz {

// An engine with the game's types registered and the shipped content, no scene loaded.
engine::Engine& ContentEngine();
// An engine with the game's main scene loaded and one frame run, its store in memory.
engine::Engine& SceneEngine();

// The bytes as text.
inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz

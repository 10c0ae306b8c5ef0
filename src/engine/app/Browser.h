// What differs when the game runs as a page in a browser (the emscripten build): the main loop
// belongs to the browser, content is preloaded into a virtual folder, and the data folder lives in
// the browser's IndexedDB and is written back after each commit. On the desktop these are no-ops
// or plain answers, so callers need no #if of their own.
#pragma once

#include <functional>
#include <string>

namespace engine {
namespace browser {

// The page's virtual folders: content preloaded at build time, saves mounted on IndexedDB
// (src/engine/app/web/engine.pre.js mounts and loads it before main runs).
constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";

// True in the browser build.
bool IsBrowser();

// Hands the loop to the browser: `frame` runs once per display refresh until it returns false.
// Never returns in the browser (the caller's locals stay alive); not used on the desktop.
void RunFrames(std::function<bool()> frame);

// Writes the data folder back to IndexedDB, after the running write if one is under way.
void PersistData();

// Whether the browser says it is online (navigator.onLine); true on the desktop.
bool IsOnline();

// Answers the page's questions (tests in a browser ask for the game's state and where a UI
// element is); the page gets an empty answer until one is set.
using PageQuery = std::function<std::string(const std::string& question)>;
void SetPageQuery(PageQuery query);

}  // namespace browser
}  // namespace engine

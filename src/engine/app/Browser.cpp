#include "engine/app/Browser.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#endif

namespace engine {
namespace browser {

#ifdef __EMSCRIPTEN__

namespace {

// What the page reaches from outside the loop: the frame the browser calls and the query it
// asks. They live as long as the page.
struct Page {
    std::function<bool()> frame;
    PageQuery query;
    std::string answer;  // the last answer, read by the page after the call
};

Page& ThePage() {
    static Page page;
    return page;
}

void RunOneFrame(void* arg) {
    auto* frame = static_cast<std::function<bool()>*>(arg);
    if (!(*frame)()) emscripten_cancel_main_loop();
}

}  // namespace

bool IsBrowser() { return true; }

void RunFrames(std::function<bool()> frame) {
    ThePage().frame = std::move(frame);
    // 0 frames per second: one call per requestAnimationFrame; true: the call never returns.
    emscripten_set_main_loop_arg(RunOneFrame, &ThePage().frame, 0, true);
}

void SetPageQuery(PageQuery query) { ThePage().query = std::move(query); }

extern "C" EMSCRIPTEN_KEEPALIVE const char* spinforge_query(const char* question) {
    Page& page = ThePage();
    page.answer = page.query && question ? page.query(question) : std::string();
    return page.answer.c_str();
}

void PersistData() {
    EM_ASM(if (Module.spinforgePersistData) Module.spinforgePersistData(););
}

bool IsOnline() { return EM_ASM_INT(return navigator.onLine ? 1 : 0;) != 0; }

// The page calls this for the phone's back gesture (history back): the window sees the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void spinforge_back() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
}

#else

bool IsBrowser() { return false; }

void RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
}

void PersistData() {}

bool IsOnline() { return true; }

void SetPageQuery(PageQuery) {}

#endif

}  // namespace browser
}  // namespace engine

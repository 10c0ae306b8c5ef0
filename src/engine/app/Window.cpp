#include "engine/app/Window.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/app/Browser.h"
#include "engine/app/Engine.h"
#include "engine/app/SdlLibrary.h"
#include "engine/core/Log.h"
#include "engine/input/WindowInputSource.h"

namespace engine {

namespace {

// Phones and browsers (WebGL 2) offer GLES only; desktops try GL 3.3 core first.
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
constexpr bool kContextOrder[] = {true, false};
#else
constexpr bool kContextOrder[] = {false, true};
#endif

// Drops the last UTF-8 code point of `text`.
void PopCodePoint(std::string& text) {
    while (!text.empty()) {
        unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// Whether the desktop session names a display to show a window on; phones and the browser
// always have their screen. Checked before SDL starts, so no driver probes an absent display.
bool DisplayNamed() {
#if defined(__linux__) && !defined(__ANDROID__)
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

// SDL's drivers that draw into memory: what they show reaches no screen.
bool IsOffscreenDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

// Escape on a keyboard, the system back key on a phone.
bool IsBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

}  // namespace

Window::~Window() {
    Close();
}

bool Window::StartVideo(const WindowConfig& config) {
    if (_videoStarted) return true;
    // A shown window needs a display; without one SDL would fall back to drawing into memory.
    _noDisplay = !config.hidden && !DisplayNamed();
    if (_noDisplay) return false;
    if (!Sdl()) {
        _log->Error("Window : cannot start video without libSDL2");
        return false;
    }
    if (Sdl()->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _noDisplay = !config.hidden;
        std::string problem = std::string("Window : cannot start video: ") + Sdl()->GetError();
        // The caller says that there is no display; the reason is kept for --log-level info.
        if (_noDisplay)
            _log->Info(problem);
        else
            _log->Error(problem);
        return false;
    }
    _videoStarted = true;
    if (!config.hidden && IsOffscreenDriver(Sdl()->GetCurrentVideoDriver())) {
        _noDisplay = true;
        Close();
        return false;
    }
    return true;
}

bool Window::Open(const WindowConfig& config) {
    if (_window) return true;
    if (!StartVideo(config)) return false;
    for (bool gles : kContextOrder)
        if (_TryContext(config, gles)) break;
    if (!_window) {
        _log->Error(std::string("Window : no GL 3.3 or GLES 3 context: ") + Sdl()->GetError());
        Close();
        return false;
    }
    SetVsync(config.vsync);
    // Desktop SDL types into nothing by default; text input runs only while a keyboard is open.
    Sdl()->StopTextInput();
    return true;
}

bool Window::_TryContext(const WindowConfig& config, bool gles) {
    Sdl()->GL_ResetAttributes();
    Sdl()->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    Sdl()->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl()->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    Sdl()->GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Sdl()->GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Sdl()->GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // outlines mark silhouettes in the stencil
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window = Sdl()->CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (_window) _context = Sdl()->GL_CreateContext(_window);
    if (_context) {
        _gles = gles;
        return true;
    }
    _log->Info(std::string("Window : no ") + (gles ? "GLES 3" : "GL 3.3 core") +
               " context: " + Sdl()->GetError());
    if (_window) Sdl()->DestroyWindow(_window);
    _window = nullptr;
    return false;
}

void Window::Close() {
    if (_context) Sdl()->GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) Sdl()->DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
    if (_videoStarted) Sdl()->QuitSubSystem(SDL_INIT_VIDEO);
    _videoStarted = false;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s{0};
    if (_window) Sdl()->GL_GetDrawableSize(_window, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::windowSize() const {
    glm::ivec2 s{0};
    if (_window) Sdl()->GetWindowSize(_window, &s.x, &s.y);
    return s;
}

void Window::Attach(Engine& engine) {
    engine.input.UseSource(InputSourceKind::Window);
    engine.platform.SetHapticsDevice(OpenSdlHaptics(engine.log));
    _OnResize(engine);
}

void Window::SwapBuffers() {
    if (_window) Sdl()->GL_SwapWindow(_window);
}

void Window::SetVsync(bool on) {
    if (_context) Sdl()->GL_SetSwapInterval(on ? 1 : 0);
}

void* Window::GetProcAddress(const char* name) {
    return Sdl()->GL_GetProcAddress(name);
}

void Window::LoadLibraryBeside() { OpenSdlBeside(); }

void Window::_OnResize(Engine& engine) {
    glm::ivec2 d = drawableSize();
    engine.platform.SetScreenSize(d.x, d.y);
}

// ---- events ------------------------------------------------------------------------------------

void Window::PollEvents(Engine& engine) {
    if (!_window) return;
    _UpdateTextInput(engine);
    glm::ivec2 drawable = drawableSize();
    glm::ivec2 units = glm::max(windowSize(), glm::ivec2(1));
    // Mouse positions come in window units, fingers as fractions; the engine works in pixels.
    glm::vec2 unitToPixel = glm::vec2(drawable) / glm::vec2(units);
    using Kind = WindowPointerEvent::Kind;
    using Device = WindowPointerEvent::Device;
    SDL_Event e;
    while (Sdl()->PollEvent(&e)) {
        WindowPointerEvent p;
        switch (e.type) {
            case SDL_QUIT:
                engine.Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    _OnResize(engine);
                    drawable = drawableSize();
                    unitToPixel = glm::vec2(drawable) / glm::vec2(glm::max(windowSize(), glm::ivec2(1)));
                } else if (browser::IsBrowser()) {
                    _PageVisibility(engine, e.window.event);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                engine.Pause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine.Pause(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                p.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up;
                p.position = glm::vec2(e.button.x, e.button.y) * unitToPixel;
                p.button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button;
                p.synthetic = e.button.which == SDL_TOUCH_MOUSEID;
                _ForwardPointer(engine, p);
                break;
            case SDL_MOUSEMOTION:
                p.position = glm::vec2(e.motion.x, e.motion.y) * unitToPixel;
                p.synthetic = e.motion.which == SDL_TOUCH_MOUSEID;
                _ForwardPointer(engine, p);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                p.kind = e.type == SDL_FINGERDOWN ? Kind::Down
                         : e.type == SDL_FINGERUP ? Kind::Up
                                                  : Kind::Motion;
                p.device = Device::Touch;
                p.position = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(drawable);
                p.finger = static_cast<long long>(e.tfinger.fingerId);
                p.synthetic = e.tfinger.touchId == SDL_MOUSE_TOUCHID;
                _ForwardPointer(engine, p);
                break;
            case SDL_TEXTINPUT:
                _TextInput(engine, &e);
                break;
            case SDL_KEYDOWN:
                if (_textInput)
                    _TextInput(engine, &e);
                else if (IsBackKey(e.key.keysym.sym) && !e.key.repeat && onBack)
                    onBack();
                break;
            default:
                break;
        }
    }
}

// A page in a hidden tab is the browser's background: the game pauses as a phone app would.
void Window::_PageVisibility(Engine& engine, int windowEvent) {
    bool hidden = windowEvent == SDL_WINDOWEVENT_HIDDEN;
    if (!hidden && windowEvent != SDL_WINDOWEVENT_SHOWN) return;
    if (hidden == _pageHidden) return;
    _pageHidden = hidden;
    engine.Pause(hidden);
}

void Window::_ForwardPointer(Engine& engine, const WindowPointerEvent& event) {
    // Positions are drawable pixels from the top-left, so the screen height is the drawable's.
    engine.input.window.Push(event, engine.platform.screenHeight());
}

void Window::_UpdateTextInput(Engine& engine) {
    ScreenKeyboard* keyboard = engine.platform.currentKeyboard();
    bool want = keyboard && keyboard->active();
    if (want == _textInput) return;
    if (want)
        Sdl()->StartTextInput();
    else
        Sdl()->StopTextInput();
    _textInput = want;
}

void Window::_TextInput(Engine& engine, const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    ScreenKeyboard* keyboard = engine.platform.currentKeyboard();
    if (!_textInput || !keyboard || !keyboard->active()) return;
    if (e.type == SDL_TEXTINPUT) {
        keyboard->SetText(keyboard->text() + e.text.text);
        return;
    }
    SDL_Keycode key = e.key.keysym.sym;
    if (key == SDLK_BACKSPACE) {
        std::string text = keyboard->text();
        PopCodePoint(text);
        keyboard->SetText(std::move(text));
    } else if (key == SDLK_RETURN && keyboard->options().multiline) {
        keyboard->SetText(keyboard->text() + "\n");
    } else if (key == SDLK_RETURN) {
        keyboard->Finish(ScreenKeyboard::Status::Done);
    } else if (key == SDLK_ESCAPE) {
        keyboard->Finish(ScreenKeyboard::Status::Canceled);
    }
}

// ---- the loop ----------------------------------------------------------------------------------

double FrameTimes::Percentile(double fraction) const {
    if (ms.empty()) return 0.0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double index = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    return sorted[static_cast<size_t>(std::lround(index))];
}

namespace {

// One window run's state, on the heap: in the browser the loop outlives the caller's stack.
struct WindowLoop {
    using Clock = std::chrono::steady_clock;

    Engine* engine;
    Window* window;
    WindowLoopOptions options;
    FrameTimes times;
    // The first frame has no previous one to measure from: it counts as a sixtieth of a second.
    float delta = 1.0f / 60.0f;
    Clock::time_point previous = Clock::now();
    int frame = 0;

    // One frame: events, tick (which draws), screenshot of the last frame, present. False once
    // the engine has stopped or the frame count is reached.
    bool Step() {
        if (!engine->IsRunning() || (options.frames >= 0 && frame >= options.frames)) return false;
        window->PollEvents(*engine);
        engine->Tick(delta);
        ++frame;
        bool last = !engine->IsRunning() || frame == options.frames;
        if (last && !options.screenshot.empty() && !engine->renderer->Screenshot(options.screenshot))
            times.screenshotFailed = true;
        window->SwapBuffers();
        if (!times.firstShown) {
            times.firstShown = std::chrono::system_clock::now();
            if (options.afterFirstFrame) options.afterFirstFrame();
        }
        Clock::time_point now = Clock::now();
        double seconds = std::chrono::duration<double>(now - previous).count();
        previous = now;
        if (options.measure) times.ms.push_back(seconds * 1000.0);
        if (options.fixedDeltaTime <= 0.0f) delta = static_cast<float>(seconds);
        return true;
    }
};

}  // namespace

FrameTimes RunWindowLoop(Engine& engine, Window& window, const WindowLoopOptions& options) {
    auto loop = std::make_shared<WindowLoop>(WindowLoop{&engine, &window, options, {}});
    if (options.fixedDeltaTime > 0.0f) loop->delta = options.fixedDeltaTime;
    if (options.measure && options.frames > 0) loop->times.ms.reserve(static_cast<size_t>(options.frames));
    browser::RunFrames([loop] { return loop->Step(); });
    return loop->times;
}

}  // namespace engine

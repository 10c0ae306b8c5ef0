// The game's window: SDL2 with a GL 3.3 core context (GLES 3 where desktop GL is missing, as on
// phones), portrait 540 x 1170 by default, resizable and high-DPI aware. Each frame it forwards
// quit, resize, background and pointer events to the engine. SDL stays behind this header.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

class Engine;
class Log;
struct WindowPointerEvent;

struct WindowConfig {
    std::string title = "Spin Forge";
    int width = 540;  // window units; the drawable may have more pixels on a high-DPI screen
    int height = 1170;
    bool resizable = true;
    bool hidden = false;  // never shown: offscreen drawing for screenshots and tests
    bool vsync = true;
};

class Window {
public:
    explicit Window(Log& log) : _log(&log) {}
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its GL context current; false after logging why, or with
    // noDisplay() when nothing could show a window that is not hidden.
    bool Open(const WindowConfig& config = {});
    // The first part of Open, on its own: SDL's video start (on X11 it switches the process's
    // locale for a moment, so other threads parse no numbers meanwhile). Open calls it if needed.
    bool StartVideo(const WindowConfig& config = {});
    // The last Open failed for want of a display (hidden windows draw offscreen without one).
    bool noDisplay() const { return _noDisplay; }
    void Close();
    bool isOpen() const { return _window != nullptr; }
    bool isGles() const { return _gles; }

    // Pixels GL draws into (the screen size the engine sees) and the window's own units.
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // Takes the pointer from the window and sets the screen size of `engine`.
    void Attach(Engine& engine);

    // Frame phase 1: quit, resize, background and foreground, pointer and text events.
    void PollEvents(Engine& engine);
    // Shows the frame drawn since the last call.
    void SwapBuffers();
    void SetVsync(bool on);

    // GL entry points of the current context, by name (for the renderer's loader).
    static void* GetProcAddress(const char* name);
    // Starts loading the window library (SDL) on another thread, for a run that opens a window
    // soon: its loading overlaps the caller's own start.
    static void LoadLibraryBeside();

    // The device's back key (Escape on a keyboard), pressed while no text is being typed.
    std::function<void()> onBack;

private:
    bool _TryContext(const WindowConfig& config, bool gles);
    void _OnResize(Engine& engine);
    void _PageVisibility(Engine& engine, int windowEvent);
    void _ForwardPointer(Engine& engine, const WindowPointerEvent& event);
    void _TextInput(Engine& engine, const void* sdlEvent);
    void _UpdateTextInput(Engine& engine);

    Log* _log;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    bool _gles = false;
    bool _videoStarted = false;
    bool _noDisplay = false;
    bool _textInput = false;  // SDL text input is on for the open on-screen keyboard
    bool _pageHidden = false; // browser: the page's tab is hidden and the game paused
};

// How a window run advances and ends.
struct WindowLoopOptions {
    int frames = -1;              // stop after this many frames; -1 runs until the game quits
    float fixedDeltaTime = 0.0f;  // > 0: each frame advances by this instead of the measured time
    std::string screenshot;       // PNG of the last frame, written at exit; empty writes none
    bool measure = false;         // keep each frame's wall time (benchmark runs)
    std::function<void()> afterFirstFrame;  // called once the first frame is shown
};

// Wall time of each frame of a loop (events, tick with render, present), milliseconds.
struct FrameTimes {
    std::vector<double> ms;
    std::optional<std::chrono::system_clock::time_point> firstShown;  // when the first frame was presented
    bool screenshotFailed = false;
    // The value below which `fraction` of the frames fall (0.5: the median); 0 without frames.
    double Percentile(double fraction) const;
};

// Polls, ticks (which draws) and presents until the engine stops or the frame count is reached;
// the screenshot is read from the last frame before it is presented. In the browser it hands the
// loop to the page and never returns, and the caller's stack is released: `engine` and `window`
// must then live on the heap (their owners' destructors never run there).
FrameTimes RunWindowLoop(Engine& engine, Window& window, const WindowLoopOptions& options);

}  // namespace engine

// What the engine asks of the device: the screen size, blocking the main thread for a
// hit-stop, the on-screen keyboard, haptics, and the device facts game code reads. Headless
// runs only record blocking requests so simulations stay fast.
#pragma once

#include <memory>
#include <string>

#include "engine/app/ScreenKeyboard.h"
#include "engine/core/Object.h"

namespace engine {

class Log;

// The device's preset haptic patterns.
enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

const char* ToString(HapticPattern pattern);

class Platform {
public:
    static constexpr int kReferenceWidth = 1248;
    static constexpr int kReferenceHeight = 2688;

    explicit Platform(bool headless) : _headless(headless) {}

    bool headless() const { return _headless; }
    // Screen pixels; headless runs use the reference portrait resolution.
    int screenWidth() const { return _screenWidth; }
    int screenHeight() const { return _screenHeight; }
    void SetScreenSize(int width, int height);
    // Screen pixels per pixel of the reference portrait screen, as the UI canvas scales (the
    // geometric mean of the width and height ratios): 1 on the reference screen and headless.
    float referenceScale() const;

    // Sleeps in a window; headless runs only count the milliseconds.
    void BlockMainThread(int milliseconds);
    long blockedMilliseconds() const { return _blockedMs; }
    int blockCount() const { return _blockCount; }

    // Opens the on-screen keyboard; empty when this device has none.
    Ref<ScreenKeyboard> OpenKeyboard(const std::string& text, const KeyboardOptions& options);
    void SetKeyboardSupported(bool supported) { _keyboardSupported = supported; }
    // The keyboard opened last, for the window's text input and for tests.
    ScreenKeyboard* currentKeyboard() const { return _keyboard.get(); }

    // Plays a haptic pattern. No haptic device is driven yet (a window build may use SDL's
    // haptics later): every request is counted and written to `log` as one line.
    void Vibrate(HapticPattern pattern, Log& log);
    int vibrationCount() const { return _vibrationCount; }

    std::string appVersion() const;

private:
    bool _headless;
    int _screenWidth = kReferenceWidth;
    int _screenHeight = kReferenceHeight;
    long _blockedMs = 0;
    int _blockCount = 0;
    int _vibrationCount = 0;
    bool _keyboardSupported = false;
    std::unique_ptr<ScreenKeyboard> _keyboard;
};

}  // namespace engine

// What the engine asks of the device: the screen size, blocking the main thread for a
// hit-stop, the on-screen keyboard, haptics, network reachability, the device's language,
// opening a web page, and the ids and facts game code reads. Headless runs only record the
// requests that would reach outside the process (blocking, haptics, web pages), and report
// the network as reachable unless a test switches it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Haptics.h"
#include "engine/app/ScreenKeyboard.h"
#include "engine/core/Object.h"

namespace engine {

class Log;
class PreferenceStore;

class Platform {
public:
    static constexpr int kReferenceWidth = 1248;
    static constexpr int kReferenceHeight = 2688;
    // Preference keys of the ids the platform makes up once and keeps.
    static constexpr const char* DEVICE_ID_KEY = "ENGINE_DEVICE_ID";
    static constexpr const char* ADVERTISING_ID_KEY = "ENGINE_ADVERTISING_ID";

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

    // Plays a haptic pattern on the device's rumble when there is one; every request is counted
    // and, without a device, written to `log` as one line.
    void Vibrate(HapticPattern pattern, Log& log);
    int vibrationCount() const { return _vibrationCount; }
    std::optional<HapticPattern> lastVibration() const { return _lastVibration; }
    // Installed by the window once SDL runs; empty: no device.
    void SetHapticsDevice(std::unique_ptr<HapticsDevice> device) { _haptics = std::move(device); }
    bool hasHapticsDevice() const { return _haptics != nullptr; }

    // Whether the network can be reached: a window run asks the system (a default route on an
    // interface that is up, checked at most once a second); headless runs say yes. A switch set
    // here (tests, --offline) wins over both.
    bool IsNetworkReachable();
    void SetNetworkReachable(std::optional<bool> reachable) { _reachableOverride = reachable; }

    // The device language as a lower-case ISO 639 code ("fr"); empty when unknown. A window run
    // asks SDL, otherwise LANGUAGE, LC_ALL, LC_MESSAGES and LANG are read; a test may set it.
    std::string systemLanguage() const;
    // Set by a window run before its content loads (which may be while the window opens).
    void SetWindowRun(bool on) { _windowRun = on; }
    void SetSystemLanguage(std::optional<std::string> code) { _languageOverride = std::move(code); }

    // Opens an http(s) page in the system browser (window runs); every request is recorded.
    // Other schemes are refused with an error.
    bool OpenURL(const std::string& url, Log& log);
    const std::string& lastOpenedUrl() const { return _lastOpenedUrl; }

    // A random id made at the first call and kept in `prefs` (the device's unique id), and a
    // second one standing for the advertising id a phone would give.
    std::string DeviceUniqueIdentifier(PreferenceStore& prefs) const;
    std::string AdvertisingIdentifier(PreferenceStore& prefs) const;
    std::string deviceModel() const;
    std::string operatingSystem() const;
    int processorCount() const;
    int systemMemoryMegabytes() const;

    std::string appVersion() const;

    // The folder of the saved progress; empty when nothing is kept on disk (tests, the bot).
    const std::string& dataFolder() const { return _dataFolder; }
    void SetDataFolder(std::string folder) { _dataFolder = std::move(folder); }

    // The running program's file, for finding what ships beside it; in the browser, a file in
    // the folder that holds the preloaded content.
    static std::string ProgramFile(const char* argv0);

private:
    bool _SystemReachable();

    bool _headless;
    bool _windowRun = false;
    int _screenWidth = kReferenceWidth;
    int _screenHeight = kReferenceHeight;
    long _blockedMs = 0;
    int _blockCount = 0;
    int _vibrationCount = 0;
    std::optional<HapticPattern> _lastVibration;
    std::unique_ptr<HapticsDevice> _haptics;
    bool _keyboardSupported = false;
    std::unique_ptr<ScreenKeyboard> _keyboard;
    std::optional<bool> _reachableOverride;
    bool _reachableCached = true;
    std::chrono::steady_clock::time_point _reachableCheckedAt{};
    std::optional<std::string> _languageOverride;
    std::string _lastOpenedUrl;
    std::string _dataFolder;
};

// A random RFC 4122 version-4 id ("3f2b...-...") from the system's entropy, not the game's
// seeded generator, so seeded runs stay the same.
std::string NewGuid();

}  // namespace engine

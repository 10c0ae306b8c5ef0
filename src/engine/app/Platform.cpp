/*
 * Answers what the engine asks of the device, with SDL, Linux system files or the browser behind
 * it. For reachability and language a value set by the caller wins over what the system says.
 * Blocking, vibration and page requests are recorded before the headless check, so a headless run
 * leaves the same record as a window run. Sdl() can be null, so the calls through it here have a
 * fallback. The generated ids live in the preference store, not in the Platform.
 */
#include "engine/app/Platform.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "engine/app/Browser.h"
#include "engine/app/SdlLibrary.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {

void Platform::SetScreenSize(int width, int height) {
    // A zero or negative size leaves the last good one, so referenceScale stays above zero.
    if (width <= 0 || height <= 0) return;
    _screenWidth = width;
    _screenHeight = height;
}

float Platform::referenceScale() const {
    // The casts keep the ratios from integer division: 624 x 1344 gives 0.5 times 0.5, whose root
    // is 0.5.
    return std::sqrt(static_cast<float>(_screenWidth) / kReferenceWidth * static_cast<float>(_screenHeight) /
                     kReferenceHeight);
}

void Platform::BlockMainThread(int milliseconds) {
    if (milliseconds <= 0) return;
    _blockedMs += milliseconds;
    ++_blockCount;
    if (!_headless) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Ref<ScreenKeyboard> Platform::OpenKeyboard(const std::string& text, const KeyboardOptions& options) {
    if (!_keyboardSupported) return nullptr;
    // The platform owns the keyboard, and opening another destroys the one before it.
    _keyboard = std::make_unique<ScreenKeyboard>(text, options);
    return Ref<ScreenKeyboard>(_keyboard.get());
}

void Platform::Vibrate(HapticPattern pattern, Log& log) {
    ++_vibrationCount;
    _lastVibration = pattern;
    // The log line is written when there is no device and also when the device fails to play.
    if (_haptics && _haptics->Play(RumbleOf(pattern))) return;
    log.Info(std::string("[Platform] Vibrate ") + ToString(pattern));
}

// ---- network -------------------------------------------------------------------------------

bool Platform::IsNetworkReachable() {
    if (_reachableOverride) return *_reachableOverride;
    if (_headless) return true;
    auto now = std::chrono::steady_clock::now();
    // After a check at 10.0 s, a call at 10.6 s gets the stored answer and one at 11.0 s asks
    // again.
    if (now - _reachableCheckedAt >= std::chrono::seconds(1)) {
        _reachableCheckedAt = now;
        _reachableCached = _SystemReachable();
    }
    return _reachableCached;
}

// Linux lists its routes in /proc/net/route: a destination of 0 with the "up" flag is a default
// route. Elsewhere (no such file) the network counts as reachable; a page asks the browser.
bool Platform::_SystemReachable() {
    if (browser::IsBrowser()) return browser::IsOnline();
    std::ifstream routes("/proc/net/route");
    if (!routes) return true;
    std::string line;
    std::getline(routes, line);  // header
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway;
        unsigned flags = 0;
        // The flags are hexadecimal, such as 0003, whose lowest bit marks the route as up. A line
        // with too few fields is skipped.
        if (!(fields >> iface >> destination >> gateway >> std::hex >> flags)) continue;
        constexpr unsigned kRouteUp = 0x1;
        if (iface != "lo" && destination == "00000000" && (flags & kRouteUp)) return true;
    }
    return false;
}

// ---- language ------------------------------------------------------------------------------

namespace {

// "fr_FR.UTF-8" -> "fr"; "C" and "POSIX" say nothing.
std::string LanguageOfLocale(const char* locale) {
    if (!locale) return "";
    std::string code;
    for (const char* c = locale; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    // The length test drops "C" (one letter) and "POSIX" (five). LANGUAGE may hold a list, and
    // "en:fr" gives "en" because reading stops at the colon.
    if (code.size() < 2 || code.size() > 3) return "";
    return code;
}

}  // namespace

std::string Platform::systemLanguage() const {
    if (_languageOverride) return *_languageOverride;
    if (!_headless && _windowRun) {
        if (SDL_Locale* locales = Sdl() ? Sdl()->GetPreferredLocales() : nullptr) {
            std::string code = LanguageOfLocale(locales[0].language);
            // SDL allocated the list, so SDL's own free releases it, after the code was copied
            // out.
            Sdl()->free(locales);
            if (!code.empty()) return code;
        }
    }
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string code = LanguageOfLocale(std::getenv(name));
        if (!code.empty()) return code;
    }
    return "";
}

// ---- web pages -----------------------------------------------------------------------------

bool Platform::OpenURL(const std::string& url, Log& log) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        log.Error("Platform : OpenURL : refused \"" + url + "\": only http and https pages open");
        return false;
    }
    // Set before the headless return so tests can read it; a refused address leaves the earlier
    // one in place.
    _lastOpenedUrl = url;
    log.Info("Platform : OpenURL " + url);
    if (_headless) return true;
    if (!Sdl() || Sdl()->OpenURL(url.c_str()) != 0) {
        log.Warning(std::string("Platform : OpenURL failed: ") + (Sdl() ? Sdl()->GetError() : "no libSDL2"));
        return false;
    }
    return true;
}

// ---- ids and device facts ------------------------------------------------------------------

std::string NewGuid() {
    std::random_device entropy;
    std::uniform_int_distribution<int> nibble(0, 15);
    const char* digits = "0123456789abcdef";
    std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& c : id) {
        if (c == 'x') c = digits[nibble(entropy)];
        // The two low bits pick 8, 9, a or b, the RFC 4122 variant: a draw of 6 gives 6 & 3 = 2,
        // so digits[10], which is 'a'. The 4 in the pattern stays as the version.
        if (c == 'y') c = digits[8 + (nibble(entropy) & 3)];
    }
    return id;
}

namespace {

std::string KeptId(PreferenceStore& prefs, const char* key) {
    std::string id = prefs.GetString(key, "");
    // An empty stored id counts as none and is replaced. The new one is only set here, with no
    // call to Save.
    if (id.empty()) {
        id = NewGuid();
        prefs.SetString(key, id);
    }
    return id;
}

}  // namespace

std::string Platform::DeviceUniqueIdentifier(PreferenceStore& prefs) const {
    return KeptId(prefs, DEVICE_ID_KEY);
}

std::string Platform::AdvertisingIdentifier(PreferenceStore& prefs) const {
    return KeptId(prefs, ADVERTISING_ID_KEY);
}

std::string Platform::deviceModel() const {
    return "desktop";
}

// On Linux these read what SDL reads, without opening it: the analytics ask at load, headless too.
#if defined(__linux__) && !defined(__ANDROID__)

std::string Platform::operatingSystem() const { return "Linux"; }

int Platform::processorCount() const { return std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN))); }

int Platform::systemMemoryMegabytes() const {
    // Multiplied as long long so the byte count fits: 4194304 pages of 4096 bytes give 16384.
    return static_cast<int>(static_cast<long long>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) / (1024 * 1024));
}

#else

std::string Platform::operatingSystem() const { return Sdl() ? Sdl()->GetPlatform() : ""; }

int Platform::processorCount() const { return Sdl() ? Sdl()->GetCPUCount() : 1; }

int Platform::systemMemoryMegabytes() const { return Sdl() ? Sdl()->GetSystemRAM() : 0; }

#endif

std::string Platform::appVersion() const { return SPINFORGE_VERSION; }

std::string Platform::ProgramFile(const char* argv0) {
    namespace fs = std::filesystem;
    if (browser::IsBrowser()) return (fs::path(browser::kContentDir).parent_path() / "spinforge").string();
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Where the link can't be read, argv0 is resolved against the current folder instead.
    if (ec) exe = fs::absolute(argv0 ? argv0 : "", ec);
    return exe.string();
}

}  // namespace engine

/*
 * Turns preset patterns into a strength and a length, and finds a device to play them on.
 * OpenSdlHaptics tries SDL's haptic devices first and game controllers second, and returns the
 * first one that can rumble. The returned object owns the SDL handle it wraps and closes it when
 * destroyed. Its calls go through Sdl() without a null check, which holds because no device is
 * made unless Sdl() gave a table, and that pointer stays the same until exit.
 */
#include "engine/app/Haptics.h"

#include <algorithm>
#include <string>

#include "engine/app/SdlLibrary.h"
#include "engine/core/Log.h"

namespace engine {

const char* ToString(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection: return "Selection";
        case HapticPattern::Success: return "Success";
        case HapticPattern::Warning: return "Warning";
        case HapticPattern::Failure: return "Failure";
        case HapticPattern::LightImpact: return "LightImpact";
        case HapticPattern::MediumImpact: return "MediumImpact";
        case HapticPattern::HeavyImpact: return "HeavyImpact";
        case HapticPattern::RigidImpact: return "RigidImpact";
        case HapticPattern::SoftImpact: return "SoftImpact";
    }
    return "?";
}

// Short taps for selections and impacts, longer buzzes for notifications.
HapticRumble RumbleOf(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection: return {0.20f, 10};
        case HapticPattern::Success: return {0.50f, 60};
        case HapticPattern::Warning: return {0.70f, 80};
        case HapticPattern::Failure: return {0.90f, 120};
        case HapticPattern::LightImpact: return {0.30f, 15};
        case HapticPattern::MediumImpact: return {0.55f, 20};
        case HapticPattern::HeavyImpact: return {0.85f, 30};
        case HapticPattern::RigidImpact: return {1.00f, 12};
        case HapticPattern::SoftImpact: return {0.40f, 35};
    }
    // Reached only by a value outside the enum: zero strength for zero milliseconds.
    return {};
}

namespace {

// Controllers take a 16-bit strength. Clamping first keeps the cast in range, and the fraction is
// dropped: 0.5 gives 32767.5 and so 32767.
Uint16 Magnitude(float strength) {
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
}

class SdlHapticDevice final : public HapticsDevice {
public:
    explicit SdlHapticDevice(SDL_Haptic* haptic) : _haptic(haptic) {}
    ~SdlHapticDevice() override { Sdl()->HapticClose(_haptic); }
    bool Play(const HapticRumble& r) override {
        return Sdl()->HapticRumblePlay(_haptic, std::clamp(r.strength, 0.0f, 1.0f),
                                    static_cast<Uint32>(r.milliseconds)) == 0;
    }

private:
    SDL_Haptic* _haptic;
};

class SdlControllerRumble final : public HapticsDevice {
public:
    explicit SdlControllerRumble(SDL_GameController* pad) : _pad(pad) {}
    ~SdlControllerRumble() override { Sdl()->GameControllerClose(_pad); }
    bool Play(const HapticRumble& r) override {
        // Both motors get the same magnitude, since a preset has just one strength.
        Uint16 m = Magnitude(r.strength);
        return Sdl()->GameControllerRumble(_pad, m, m, static_cast<Uint32>(r.milliseconds)) == 0;
    }

private:
    SDL_GameController* _pad;
};

std::unique_ptr<HapticsDevice> OpenHapticDevice(Log& log) {
    if (Sdl()->InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < Sdl()->NumHaptics(); ++i) {
        SDL_Haptic* haptic = Sdl()->HapticOpen(i);
        if (!haptic) continue;
        // SDL needs the rumble effect initialised before HapticRumblePlay, so a device counts only
        // once that has worked.
        if (Sdl()->HapticRumbleSupported(haptic) == SDL_TRUE && Sdl()->HapticRumbleInit(haptic) == 0) {
            log.Info(std::string("Haptics : rumble on ") + (Sdl()->HapticName(i) ? Sdl()->HapticName(i) : "device"));
            return std::make_unique<SdlHapticDevice>(haptic);
        }
        // No SdlHapticDevice took this handle, so it is closed here before the next index is
        // tried.
        Sdl()->HapticClose(haptic);
    }
    return nullptr;
}

std::unique_ptr<HapticsDevice> OpenControllerRumble(Log& log) {
    if (Sdl()->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    for (int i = 0; i < Sdl()->NumJoysticks(); ++i) {
        // The joystick list can also hold devices without a controller mapping, which
        // GameControllerOpen can't open.
        if (Sdl()->IsGameController(i) != SDL_TRUE) continue;
        SDL_GameController* pad = Sdl()->GameControllerOpen(i);
        if (!pad) continue;
        if (Sdl()->GameControllerHasRumble(pad) == SDL_TRUE) {
            const char* name = Sdl()->GameControllerName(pad);
            log.Info(std::string("Haptics : rumble on ") + (name ? name : "controller"));
            return std::make_unique<SdlControllerRumble>(pad);
        }
        Sdl()->GameControllerClose(pad);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<HapticsDevice> OpenSdlHaptics(Log& log) {
    // Checked before either helper, as both call through the table at once.
    if (!Sdl()) return nullptr;
    if (auto device = OpenHapticDevice(log)) return device;
    return OpenControllerRumble(log);
}

}  // namespace engine

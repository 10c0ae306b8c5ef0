// Haptic feedback on the device: the preset patterns as rumble strength and length, played on
// the first haptic device or rumbling game controller SDL finds. Without one, nothing is felt
// and the platform only records the request.
#pragma once

#include <memory>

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

// One rumble: strength in [0, 1] and length in milliseconds.
struct HapticRumble {
    float strength = 0.0f;
    int milliseconds = 0;
};

// The rumble a preset plays as.
HapticRumble RumbleOf(HapticPattern pattern);

// A device that can rumble.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    // False when the device could not play it.
    virtual bool Play(const HapticRumble& rumble) = 0;
};

// SDL's haptic devices, then game controllers with rumble; empty when there is neither.
std::unique_ptr<HapticsDevice> OpenSdlHaptics(Log& log);

}  // namespace engine

#include "engine/app/Platform.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

void Platform::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    _screenWidth = width;
    _screenHeight = height;
}

float Platform::referenceScale() const {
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
    _keyboard = std::make_unique<ScreenKeyboard>(text, options);
    return Ref<ScreenKeyboard>(_keyboard.get());
}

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

void Platform::Vibrate(HapticPattern pattern, Log& log) {
    ++_vibrationCount;
    log.Info(std::string("[Platform] Vibrate ") + ToString(pattern));
}

std::string Platform::appVersion() const { return SPINFORGE_VERSION; }

}  // namespace engine

#include "engine/app/Platform.h"

#include <chrono>
#include <thread>

namespace engine {

void Platform::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    _screenWidth = width;
    _screenHeight = height;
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

std::string Platform::appVersion() const { return SPINFORGE_VERSION; }

}  // namespace engine

/*
 * Replaces the keyboard's text, cutting it to the character limit when one above zero is set.
 */
#include "engine/app/ScreenKeyboard.h"

namespace engine {

void ScreenKeyboard::SetText(std::string text) {
    if (_options.characterLimit > 0 && static_cast<int>(text.size()) > _options.characterLimit)
        text.resize(static_cast<size_t>(_options.characterLimit));
    _text = std::move(text);
}

}  // namespace engine

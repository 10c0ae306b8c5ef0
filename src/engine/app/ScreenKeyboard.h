// The on-screen text keyboard as game code sees it: open, typing, then done or cancelled.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress };

struct KeyboardOptions {
    KeyboardType type = KeyboardType::Default;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit
};

class ScreenKeyboard : public Object {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };

    ScreenKeyboard(std::string text, KeyboardOptions options) : _text(std::move(text)), _options(std::move(options)) {}

    bool active() const { return _status == Status::Visible; }
    Status status() const { return _status; }
    const std::string& text() const { return _text; }
    const KeyboardOptions& options() const { return _options; }

    // Called by the platform (typing, confirm, cancel) and by tests.
    void SetText(std::string text);
    void Finish(Status status) { _status = status; }

private:
    std::string _text;
    KeyboardOptions _options;
    Status _status = Status::Visible;
};

}  // namespace engine

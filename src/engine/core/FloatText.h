// Floats to text and back in the "C" notation whatever the process locale, with the same text
// std::to_chars gives. Standard libraries without float to_chars/from_chars (the browser build's)
// use these as well, so every build writes and reads numbers alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back as the same float, fixed or scientific, whichever is shorter
// ("7", "5.5", "0.1", "1e+10", "-inf", "nan").
std::string FloatToText(float value);

// The number that the whole of `text` spells ("0.5", "-2", "1e3"); empty when anything else is in
// it (spaces, a leading '+', hexadecimal, a second number) or when the value is out of range.
std::optional<float> TextToFloat(std::string_view text);
std::optional<double> TextToDouble(std::string_view text);

}  // namespace engine

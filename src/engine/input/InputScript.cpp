/*
 * Turns script text into a flat list of steps, line by line: a line is cut out, stripped of
 * comment and blanks, split into words and matched against the commands. The helpers work on views
 * into the caller's text and signal bad values with an empty optional; the line parser turns that
 * into a message, and the outer loop puts the line number in front of it and carries on.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/FloatText.h"

namespace engine {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The line without its comment and surrounding blanks.
std::string_view StripLine(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // A '#' inside a word is kept: "click Slot#2" stays whole, while "wait 1 # pause" becomes
        // "wait 1".
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) {
            line = line.substr(0, i);
            break;
        }
    }
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        // The test drops the empty word that blanks at the end of the text would otherwise give.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The whole word must be a plain decimal number, so "12px" and "+3" are refused.
std::optional<float> ParseNumber(std::string_view word) {
    std::optional<float> value = TextToFloat(word);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Reads "X Y" after the command; empty when the values are not two numbers.
std::optional<glm::vec2> ParsePoint(const std::vector<std::string_view>& words) {
    // The command itself is the first word, so X and Y make three; a missing or extra value fails
    // the line.
    if (words.size() != 3) return std::nullopt;
    std::optional<float> x = ParseNumber(words[1]);
    std::optional<float> y = ParseNumber(words[2]);
    if (!x || !y) return std::nullopt;
    return glm::vec2(*x, *y);
}

std::optional<float> ParseSeconds(const std::vector<std::string_view>& words) {
    if (words.size() != 2) return std::nullopt;
    std::optional<float> seconds = ParseNumber(words[1]);
    // Both ends are allowed: 0 and 3600 pass, -1 and 3601 do not.
    if (!seconds || *seconds < 0.0f || *seconds > kMaxStepSeconds) return std::nullopt;
    return seconds;
}

// Adds the steps of one non-empty line; returns the error, empty when the line is good.
std::string ParseLine(std::string_view line, int number, std::vector<InputStep>& steps) {
    std::vector<std::string_view> words = SplitWords(line);
    // Needs at least one word; the caller has already skipped lines that are empty after
    // stripping.
    std::string command(words[0]);
    InputStep step;
    step.line = number;
    if (command == "press" || command == "move" || command == "tap") {
        std::optional<glm::vec2> point = ParsePoint(words);
        if (!point) return command + " needs X Y, two numbers in screen pixels";
        step.kind = command == "move" ? InputStep::Kind::Move : InputStep::Kind::Press;
        step.position = *point;
        steps.push_back(step);
        // The same step is added a second time with only its kind changed, so the release keeps
        // the position and line number of the press. "tap 10 20" gives a press and a release, both
        // at (10, 20).
        if (command == "tap") {
            step.kind = InputStep::Kind::Release;
            steps.push_back(step);
        }
    } else if (command == "release") {
        if (words.size() != 1) return "release takes no values";
        step.kind = InputStep::Kind::Release;
        steps.push_back(step);
    } else if (command == "hold" || command == "wait") {
        std::optional<float> seconds = ParseSeconds(words);
        if (!seconds) return command + " needs SECONDS, one number from 0 to " + std::to_string(int(kMaxStepSeconds));
        step.kind = command == "hold" ? InputStep::Kind::Hold : InputStep::Kind::Wait;
        step.seconds = *seconds;
        steps.push_back(step);
    } else if (command == "click") {
        // The path is the rest of the line, so element names may hold blanks.
        std::string_view path = StripLine(line.substr(words[0].size()));
        if (path.empty()) return "click needs the PATH of a UI element";
        step.kind = InputStep::Kind::Click;
        // Copied, because the view points into the script text, which the steps may outlive.
        step.path = std::string(path);
        steps.push_back(step);
    } else {
        return "unknown command \"" + command +
               "\" (expected press, move, release, tap, hold, wait or click)";
    }
    return {};
}

}  // namespace

std::vector<InputStep> ParseInputScript(std::string_view text, std::vector<std::string>& errors) {
    std::vector<InputStep> steps;
    int number = 0;
    // The bound includes the text's size so that the last line is read without a closing newline.
    // For "a\nb" (size 3) the starts are 0 and 2, then 4 ends the loop.
    for (size_t start = 0; start <= text.size();) {
        ++number;
        // On the last line find returns npos, which the minimum turns into the end of the text.
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = StripLine(text.substr(start, end - start));
        start = end + 1;
        // Skipped only after the number has gone up, so errors name the line as an editor counts
        // it.
        if (line.empty()) continue;
        std::string error = ParseLine(line, number, steps);
        if (!error.empty()) errors.push_back("line " + std::to_string(number) + ": " + error);
    }
    return steps;
}

}  // namespace engine

#include "engine/core/FloatText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// printf and strtod follow the process locale, which may write the decimal point as ','.
char LocaleDecimalPoint() {
    const char* point = std::localeconv()->decimal_point;
    return point && point[0] ? point[0] : '.';
}

// `value` in scientific notation with `digits` significant digits, as "d.ddde+XX" in "C" notation.
std::string Scientific(float value, int digits) {
    char text[48];
    std::snprintf(text, sizeof(text), "%.*e", digits - 1, static_cast<double>(value));
    std::string out(text);
    const char point = LocaleDecimalPoint();
    for (char& c : out)
        if (c == point) c = '.';
    return out;
}

// Digits and decimal exponent of the shortest scientific text that reads back as `value` (> 0).
void ShortestDigits(float value, std::string& digits, int& exponent) {
    // Nine digits always read back, and more digits never read back worse: search the fewest.
    int lo = 1, hi = 9;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (TextToFloat(Scientific(value, mid)) == value)
            hi = mid;
        else
            lo = mid + 1;
    }
    const std::string text = Scientific(value, lo);
    const size_t e = text.find('e');
    digits.clear();
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    exponent = std::atoi(text.c_str() + e + 1);
}

// Whole numbers are written exactly ("90282311680", not "90282310000"): of the texts of one
// length that read back alike, the one nearest the value wins.
std::string FixedText(float value, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    if (exponent >= count - 1) {
        char text[48];
        std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(value));
        return text;
    }
    const size_t whole = static_cast<size_t>(exponent) + 1;
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string ScientificText(const std::string& digits, int exponent) {
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof(tail), "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + tail;
}

// Digits, one optional '.', then an optional exponent; at least one digit before the exponent.
bool IsDecimal(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    bool digit = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digit) return false;
    if (i == text.size()) return true;
    if (text[i] != 'e' && text[i] != 'E') return false;
    if (++i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The text ready for strtod in the current locale; empty when it is no decimal number.
std::optional<std::string> LocaleText(std::string_view text) {
    if (!IsDecimal(text)) return std::nullopt;
    std::string out(text);
    const char point = LocaleDecimalPoint();
    for (char& c : out)
        if (c == '.') c = point;
    return out;
}

// strtod's ERANGE also flags tiny results that are still exact enough (subnormals): only an
// overflow to infinity, or a non-zero text that became zero, is out of range.
template <class T>
bool OutOfRange(T value, const std::string& text) {
    if (errno != ERANGE) return false;
    if (std::isinf(value)) return true;
    return value == 0 && text.find_first_of("123456789") < text.find_first_of("eE");
}

}  // namespace

std::string FloatToText(float value) {
    const char* sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return std::string(sign) + "nan";
    if (std::isinf(value)) return std::string(sign) + "inf";
    if (value == 0.0f) return std::string(sign) + "0";
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    std::string fixed = FixedText(std::fabs(value), digits, exponent);
    std::string scientific = ScientificText(digits, exponent);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::optional<float> TextToFloat(std::string_view text) {
    std::optional<std::string> local = LocaleText(text);
    if (!local) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(local->c_str(), &end);
    if (end != local->c_str() + local->size() || OutOfRange(value, *local)) return std::nullopt;
    return value;
}

std::optional<double> TextToDouble(std::string_view text) {
    std::optional<std::string> local = LocaleText(text);
    if (!local) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(local->c_str(), &end);
    if (end != local->c_str() + local->size() || OutOfRange(value, *local)) return std::nullopt;
    return value;
}

}  // namespace engine

/*
 * Builds a new string in each conversion and leaves the input untouched. The small helpers
 * classify and convert single characters for the public methods.
 */
#include "util/ZolvaStringExtensions.h"

#include <cctype>

namespace Zolva {

namespace {
bool IsUpper(char c) {
    // The cast matters because the cctype functions are undefined for negative char values other
    // than EOF.
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}
bool IsLower(char c) {
    return std::islower(static_cast<unsigned char>(c)) != 0;
}
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
bool IsSeparator(char c) {
    return c == ' ' || c == '_' || c == '-';
}
}  // namespace

std::string ZolvaStringExtensions::ToCapitalize(std::string_view that) {
    std::string out(that);
    if (!out.empty()) out[0] = Upper(out[0]);
    return out;
}

std::string ZolvaStringExtensions::AddSpacesToSentence(std::string_view that, bool preserveAcronyms) {
    std::string out;
    // At most one space is added per character, so twice the length is enough.
    out.reserve(that.size() * 2);
    for (size_t i = 0; i < that.size(); ++i) {
        char c = that[i];
        if (i > 0 && IsUpper(c)) {
            char before = that[i - 1];
            // Inside a run of capitals only the last one, followed by a small letter, starts a word.
            bool afterCapital = IsUpper(before);
            // In "HTMLParser" T, M and L are followed by capitals and get no space; P is followed
            // by "a" and gets one.
            bool startsWord =
                !afterCapital || !preserveAcronyms || (i + 1 < that.size() && IsLower(that[i + 1]));
            if (before != ' ' && startsWord) out += ' ';
        }
        out += c;
    }
    return out;
}

std::string ZolvaStringExtensions::ToCamelCase(std::string_view that) {
    std::string out;
    out.reserve(that.size());
    bool wordStart = true;
    for (char c : that) {
        if (IsSeparator(c)) {
            wordStart = true;
            continue;
        }
        // Testing out rather than the position lets leading separators drop away: "_foo" gives
        // "foo".
        if (wordStart) c = out.empty() ? Lower(c) : Upper(c);
        out += c;
        wordStart = false;
    }
    return out;
}

}  // namespace Zolva

#include "engine/resources/JsonFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

enum CharClass : unsigned char { kPlain, kBlank, kDelimiter, kQuote };

// Blanks, and the characters that end a token on their own: a blank beside one of these
// separates nothing.
constexpr std::array<CharClass, 256> kClasses = [] {
    std::array<CharClass, 256> classes{};
    for (unsigned char c : {' ', '\n', '\r', '\t'}) classes[c] = kBlank;
    for (unsigned char c : {'{', '}', '[', ']', ',', ':'}) classes[c] = kDelimiter;
    classes['"'] = kQuote;
    return classes;
}();

CharClass ClassOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }

// Where the string opened by the quote at `open` ends: one past its closing quote (a quote after
// an odd run of backslashes is escaped), or `size` when it is not closed.
size_t StringEnd(const char* text, size_t size, size_t open) {
    size_t from = open + 1;
    while (const void* found = std::memchr(text + from, '"', size - from)) {
        size_t quote = static_cast<size_t>(static_cast<const char*>(found) - text);
        size_t slashes = 0;
        while (quote - slashes > open + 1 && text[quote - slashes - 1] == '\\') ++slashes;
        from = quote + 1;
        if (slashes % 2 == 0) return from;
    }
    return size;
}

}  // namespace

void DropJsonBlanks(std::string& text) {
    char* data = text.data();
    const size_t n = text.size();
    size_t out = 0;
    size_t i = 0;
    while (i < n) {
        switch (ClassOf(data[i])) {
            case kBlank: {
                size_t next = i + 1;
                // Indentation: eight spaces at a time.
                constexpr uint64_t kSpaces = 0x2020202020202020ULL;
                uint64_t eight = 0;
                while (next + 8 <= n && (std::memcpy(&eight, data + next, 8), eight == kSpaces)) next += 8;
                while (next < n && ClassOf(data[next]) == kBlank) ++next;
                if (out > 0 && next < n && ClassOf(data[out - 1]) == kPlain && ClassOf(data[next]) == kPlain)
                    data[out++] = ' ';
                i = next;
                break;
            }
            case kQuote: {
                size_t end = StringEnd(data, n, i);
                std::memmove(data + out, data + i, end - i);
                out += end - i;
                i = end;
                break;
            }
            default:
                data[out++] = data[i++];
        }
    }
    text.resize(out);
}

bool ReadJsonText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    text.assign(static_cast<size_t>(size), '\0');
    in.seekg(0);
    return static_cast<bool>(in.read(text.data(), size));
}

nlohmann::json ParseJsonText(std::string& text) {
    DropJsonBlanks(text);
    return nlohmann::json::parse(text, nullptr, false);
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
    std::string text;
    if (!ReadJsonText(file, text)) return false;
    out = ParseJsonText(text);
    return true;
}

}  // namespace engine

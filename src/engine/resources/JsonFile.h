// Content JSON read from files. Content is indented for people to read and edit: about 60% of its
// bytes are blanks, which the parser's lexer takes a character at a time. They are dropped in one
// pass over the file's text before nlohmann-json parses it from memory.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Drops the blanks between the tokens of a JSON text, in place. Strings keep theirs, and one
// blank stays between two characters that would otherwise join into one token, so that a text
// that was not valid JSON ("[1 2]") does not become valid. Parses to the same value as before.
void DropJsonBlanks(std::string& text);

// Reads `file` whole, as it is; false when it cannot be read.
bool ReadJsonText(const std::filesystem::path& file, std::string& text);

// Drops the blanks of `text` (DropJsonBlanks) and parses it; discarded when it is not valid JSON.
nlohmann::json ParseJsonText(std::string& text);

// Reads `file` whole and parses it; false when it cannot be read. `out` is discarded (see
// nlohmann's is_discarded) when the text is not valid JSON.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out);

}  // namespace engine

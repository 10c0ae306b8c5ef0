// A TrueType font baked into a glyph atlas (stb_truetype): Latin, Greek and Cyrillic at one pixel
// size; texts scale the glyphs to their own size. Codepoints the atlas lacks draw as '?'.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

class Log;

class Font {
public:
    static constexpr float kBakeSize = 48.0f;  // pixel height the atlas is baked at

    // Offsets are pixels at the bake size from the pen position on the baseline, y up.
    struct Glyph {
        glm::vec2 offsetMin{0.0f};
        glm::vec2 offsetMax{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
        bool visible = false;  // false for spaces and other blank glyphs
    };

    // False after logging why (missing file, not a font, atlas too small).
    bool Load(const std::filesystem::path& file, Log& log);
    // The same with the reason in `error`; touches nothing but this font (safe on another thread).
    bool Load(const std::filesystem::path& file, std::string& error);

    // The glyph of `codepoint`, or that of '?' when the atlas lacks it; nullptr for an empty font.
    const Glyph* Find(uint32_t codepoint) const;
    // Baseline to baseline, pixels at the bake size.
    float lineHeight() const { return _ascent - _descent + _lineGap; }
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }  // negative: below the baseline
    const Texture& atlas() const { return _atlas; }
    size_t glyphCount() const { return _glyphs.size(); }

private:
    bool _Bake(const std::vector<uint8_t>& ttf, int width, int height);

    Texture _atlas;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
};

// The next codepoint of UTF-8 text from `i`, which moves past it; a broken sequence gives U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace engine

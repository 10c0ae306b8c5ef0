/*
 * Turns a TrueType file into a glyph atlas with a lookup table, and decodes the UTF-8 text whose
 * codepoints are looked up in it. Load reads the file, takes the line metrics, then has _Bake try
 * growing atlas sizes until the glyphs fit. Find serves the finished table.
 */
#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {

namespace {

struct Range {
    int first;
    int count;
};

// Basic Latin, Latin-1, Latin Extended-A, Greek, Cyrillic, and the common typographic marks.
constexpr Range kRanges[] = {{0x20, 0x5F},  {0xA0, 0x60},   {0x100, 0x80}, {0x370, 0x90},
                             {0x400, 0x60}, {0x2010, 0x18}, {0x20AC, 1}};
// Tried in order, smallest first; the first size that holds every glyph wins.
constexpr int kAtlasSizes[][2] = {{1024, 1024}, {2048, 1024}, {2048, 2048}};

bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

bool Font::Load(const std::filesystem::path& file, Log& log) {
    std::string error;
    if (Load(file, error)) return true;
    log.Error(error);
    return false;
}

bool Font::Load(const std::filesystem::path& file, std::string& error) {
    std::vector<uint8_t> ttf;
    if (!ReadFile(file, ttf)) {
        error = "Font : cannot read " + file.string();
        return false;
    }
    stbtt_fontinfo info;
    if (stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 || !stbtt_InitFont(&info, ttf.data(), 0)) {
        error = "Font : " + file.string() + " is not a TrueType font";
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The scale makes ascent minus descent equal kBakeSize, so lineHeight() comes to 48 plus the
    // scaled line gap.
    float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(gap) * scale;
    for (const auto& size : kAtlasSizes)
        if (_Bake(ttf, size[0], size[1])) return true;
    error = "Font : the glyphs of " + file.string() + " do not fit in the atlas";
    return false;
}

bool Font::_Bake(const std::vector<uint8_t>& ttf, int width, int height) {
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::vector<stbtt_packedchar> packed;
    std::vector<stbtt_pack_range> ranges;
    size_t total = 0;
    for (const Range& r : kRanges) total += static_cast<size_t>(r.count);
    // Sized in full before the loop, because each range keeps a pointer into this vector and a
    // later resize would leave it dangling.
    packed.resize(total);
    size_t at = 0;
    for (const Range& r : kRanges) {
        stbtt_pack_range range{};
        range.font_size = kBakeSize;
        range.first_unicode_codepoint_in_range = r.first;
        range.num_chars = r.count;
        range.chardata_for_range = &packed[at];
        ranges.push_back(range);
        at += static_cast<size_t>(r.count);
    }
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows, and the padding of 1 keeps neighbouring glyphs from
    // bleeding into each other when sampled.
    if (!stbtt_PackBegin(&pack, coverage.data(), width, height, 0, 1, nullptr)) return false;
    int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    // Leaves before _atlas and _glyphs change, so the next size starts from the same state.
    if (!ok) return false;

    _atlas.SetAlpha(width, height, coverage.data());
    _glyphs.clear();
    at = 0;
    // Walks the ranges in the same order as above, so `at` picks the packed entry that belongs to
    // each codepoint.
    for (const Range& r : kRanges) {
        for (int i = 0; i < r.count; ++i, ++at) {
            const stbtt_packedchar& p = packed[at];
            Glyph g;
            // stb_truetype measures y downwards from the baseline.
            g.offsetMin = {p.xoff, -p.yoff2};
            // Negating y swaps top and bottom: yoff -30 and yoff2 2 become a maximum of 30 and a
            // minimum of -2.
            g.offsetMax = {p.xoff2, -p.yoff};
            g.advance = p.xadvance;
            g.visible = p.x1 > p.x0 && p.y1 > p.y0;
            _atlas.UvOfPixelRect(p.x0, p.y0, p.x1, p.y1, g.uvMin, g.uvMax);
            _glyphs[static_cast<uint32_t>(r.first + i)] = g;
        }
    }
    return true;
}

const Font::Glyph* Font::Find(uint32_t codepoint) const {
    auto it = _glyphs.find(codepoint);
    if (it != _glyphs.end()) return &it->second;
    it = _glyphs.find('?');
    return it != _glyphs.end() ? &it->second : nullptr;
}

// Needs i to be inside the text. For the bytes C3 A9 the lead promises one more byte and keeps its
// low five bits, 3; shifting by six and adding 0x29 gives U+00E9.
uint32_t NextCodepoint(const std::string& text, size_t& i) {
    constexpr uint32_t kReplacement = 0xFFFD;
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i++);
    if (lead < 0x80) return lead;
    // The lead byte tells how many bytes follow; -1 marks a continuation byte with no lead before
    // it.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8) return kReplacement;
    uint32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call reads it as a lead
        // and no valid character after the break is lost.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace engine

/*
 * Turns a string into positioned glyph quads. LayoutText decodes it into entries, BreakLines
 * splits those into line ranges, and the block of lines is then aligned in the rectangle and its
 * glyphs placed along each baseline. Text keeps the last result together with the inputs that made
 * it, and Draw converts those glyph rectangles to screen space.
 */
#include "engine/ui/Text.h"

#include "engine/app/Engine.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Reflector.h"
#include "engine/ui/Font.h"

namespace engine {

const EnumInfo* EnumNames<TextAnchor>::Get() {
    static const EnumInfo info{"TextAnchor",
                               {{"UpperLeft", 0},
                                {"UpperCenter", 1},
                                {"UpperRight", 2},
                                {"MiddleLeft", 3},
                                {"MiddleCenter", 4},
                                {"MiddleRight", 5},
                                {"LowerLeft", 6},
                                {"LowerCenter", 7},
                                {"LowerRight", 8}}};
    return &info;
}

namespace {

struct Entry {
    const Font::Glyph* glyph;
    uint32_t codepoint;
};

struct Line {
    size_t begin, end;  // entries
    float width;        // without trailing spaces
};

// Trailing spaces are left out so that centred and right-aligned lines line up by their last
// visible character.
float WidthOf(const std::vector<Entry>& entries, size_t begin, size_t end, float scale) {
    while (end > begin && entries[end - 1].codepoint == ' ') --end;
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) w += entries[i].glyph->advance * scale;
    return w;
}

// Lines as ranges of entries; a break at a space drops that space.
void BreakLines(const std::vector<Entry>& entries, float scale, float maxWidth, bool wrap,
                std::vector<Line>& lines) {
    size_t begin = 0;
    // SIZE_MAX means there is no space to break at, so a word wider than the rectangle stays whole
    // and runs over the edge.
    size_t lastSpace = SIZE_MAX;  // in the current line
    float width = 0.0f;
    for (size_t i = 0; i < entries.size(); ++i) {
        uint32_t cp = entries[i].codepoint;
        if (cp == '\n') {
            // The newline itself falls in no line, and two in a row give an empty line of width 0.
            lines.push_back({begin, i, WidthOf(entries, begin, i, scale)});
            begin = i + 1;
            lastSpace = SIZE_MAX;
            width = 0.0f;
            continue;
        }
        width += entries[i].glyph->advance * scale;
        if (cp == ' ') lastSpace = i;
        // Spaces may pass the edge without causing a break. With advances of 10 and maxWidth 50,
        // "abc def" reaches 60 at "e": the line "abc" is stored, and the next begins at "d" with
        // width 20.
        if (wrap && width > maxWidth && cp != ' ' && lastSpace != SIZE_MAX) {
            lines.push_back({begin, lastSpace, WidthOf(entries, begin, lastSpace, scale)});
            begin = lastSpace + 1;
            lastSpace = SIZE_MAX;
            width = WidthOf(entries, begin, i + 1, scale);
        }
    }
    // Added even when it is empty, so there is at least one line and `lines.size() - 1` in
    // LayoutText cannot wrap around.
    lines.push_back({begin, entries.size(), WidthOf(entries, begin, entries.size(), scale)});
}

}  // namespace

void LayoutText(const Font& font, const std::string& text, const TextSettings& s, const UiRect& rect,
                std::vector<TextGlyph>& out) {
    out.clear();
    std::vector<Entry> entries;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        // Dropped so that "\r\n" counts as one line break.
        if (cp == '\r') continue;
        // A newline borrows the space's glyph to have a valid pointer; its advance is not used, as
        // it lies outside the line ranges.
        const Font::Glyph* g = cp == '\n' ? font.Find(' ') : font.Find(cp);
        if (g) entries.push_back({g, cp});
    }
    float scale = s.fontSize / Font::kBakeSize;
    std::vector<Line> lines;
    BreakLines(entries, scale, rect.width(), s.wrap, lines);

    // Relies on the order of TextAnchor's values: MiddleRight is 5, giving column 2 and row 1.
    int column = static_cast<int>(s.alignment) % 3;  // left, centre, right
    int row = static_cast<int>(s.alignment) / 3;     // upper, middle, lower
    float lineStep = font.lineHeight() * scale * s.lineSpacing;
    // Steps between baselines, plus one line from ascent to descent: three lines with step 30,
    // ascent 20 and descent -5 make 85.
    float block = lineStep * static_cast<float>(lines.size() - 1) + (font.ascent() - font.descent()) * scale;
    float top = row == 0 ? rect.max.y : row == 1 ? rect.center().y + block * 0.5f : rect.min.y + block;
    float baseline = top - font.ascent() * scale;
    for (const Line& line : lines) {
        float x = column == 0   ? rect.min.x
                  : column == 1 ? rect.center().x - line.width * 0.5f
                                : rect.max.x - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = *entries[i].glyph;
            if (g.visible) {
                glm::vec2 pen{x, baseline};
                out.push_back({{pen + g.offsetMin * scale, pen + g.offsetMax * scale}, g.uvMin, g.uvMax});
            }
            // Invisible glyphs such as spaces add no quad but still move the pen.
            x += g.advance * scale;
        }
        baseline -= lineStep;
    }
}

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("text", text);
    r("font", font);
    r("fontSize", fontSize);
    r("alignment", alignment);
    r("wrap", wrap);
    r("lineSpacing", lineSpacing);
}

// The fields are public and can change without notice, so each one is compared with the stored
// key. `_valid` keeps the initial key from matching before the first layout.
bool Text::_IsLaidOutFor(const UiRect& rect) const {
    const Key& k = _laidOut;
    return _valid && k.text == text && k.font == font && k.fontSize == fontSize && k.alignment == alignment &&
           k.wrap == wrap && k.lineSpacing == lineSpacing && k.rect == rect;
}

const std::vector<TextGlyph>& Text::Glyphs(const UiRect& rect) {
    if (_IsLaidOutFor(rect)) return _glyphs;
    _laidOut = {text, font, fontSize, alignment, wrap, lineSpacing, rect};
    _valid = true;
    // Without a font the result must be empty, not the glyphs of the previous text.
    _glyphs.clear();
    if (const Font* f = GetEngine().ui.GetFont(font))
        LayoutText(*f, text, {static_cast<float>(fontSize), alignment, wrap, lineSpacing}, rect, _glyphs);
    return _glyphs;
}

void Text::Draw(const UiNode& node, UiDrawList& out) {
    // Laid out in the node's own space, so moving the element on screen does not force a new
    // layout.
    const std::vector<TextGlyph>& glyphs = Glyphs(node.localRect);
    const Font* f = glyphs.empty() ? nullptr : GetEngine().ui.GetFont(font);
    if (!f) return;
    UiQuad q;
    q.colour = DrawColor(node);
    q.texture = &f->atlas();
    q.clipMin = node.clip.min;
    q.clipMax = node.clip.max;
    for (const TextGlyph& g : glyphs) {
        UiRect screen = node.ToScreen(g.rect);
        q.min = screen.min;
        q.max = screen.max;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        out.Add(q);
    }
}

}  // namespace engine

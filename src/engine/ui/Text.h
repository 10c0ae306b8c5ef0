// A UI label: UTF-8 text in a font from content/fonts, laid out in the element's rectangle with an
// alignment and word wrap, drawn as one quad per glyph from the font's atlas.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Reflector.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// One glyph placed in the element's own space.
struct TextGlyph {
    UiRect rect;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

struct TextSettings {
    float fontSize = 36.0f;  // canvas units from the top of the tallest glyph to the lowest
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at spaces to fit the width
    float lineSpacing = 1.0f;
};

// Lays `text` out in `rect`; lines break at '\n', and at spaces when wrapping. A word wider than
// the rectangle keeps a line of its own. Lines that run past the rectangle are kept.
void LayoutText(const Font& font, const std::string& text, const TextSettings& settings, const UiRect& rect,
                std::vector<TextGlyph>& out);

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    std::string font = "DejaVuSans";  // a file of content/fonts, without ".ttf"
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    void Reflect(Reflector& r) override;

    void SetText(std::string value) { text = std::move(value); }

    void Draw(const UiNode& node, UiDrawList& out) override;
    // The glyphs in own space for `rect`, laid out again only when something changed; empty when
    // the font cannot be loaded.
    const std::vector<TextGlyph>& Glyphs(const UiRect& rect);

private:
    struct Key {
        std::string text, font;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false;
        float lineSpacing = 0.0f;
        UiRect rect;
    };
    bool _IsLaidOutFor(const UiRect& rect) const;

    std::vector<TextGlyph> _glyphs;
    Key _laidOut;
    bool _valid = false;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::TextAnchor> {
    static const EnumInfo* Get();
};

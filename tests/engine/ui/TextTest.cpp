// Texts: the shipped font bakes into an atlas, a label becomes one atlas quad per visible glyph,
// placed by its alignment and wrapped at spaces, fonts baked ahead on other threads are the fonts
// baked on demand, and a font that cannot load is reported once.
#include <gmock/gmock.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/ui/Font.h"
#include "engine/ui/UiFixture.h"

using engine::TextAnchor;
using engine::UiQuad;
using engine::UiRect;

namespace {

class TextTest : public testing_support::UiFixture {
protected:
    // A 600 x 300 label at the centre: (324, 1194)-(924, 1494) on screen.
    TextTest() : canvas(MakeCanvas()) {
        auto& r = MakeRect("Label", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300}});
        text = &r.gameObject().AddComponent<engine::Text>();
        text->fontSize = 40;
    }

    const std::vector<UiQuad>& Quads() { return engine.ui.BuildDrawList().quads(); }

    static UiRect Bounds(const std::vector<UiQuad>& quads) {
        UiRect b{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const UiQuad& q : quads) b = {glm::min(b.min, q.min), glm::max(b.max, q.max)};
        return b;
    }
    // Lines, told apart by where their glyphs' bottoms sit: more than half a line apart.
    static size_t LineCount(const std::vector<UiQuad>& quads) {
        std::vector<float> bottoms;
        for (const UiQuad& q : quads) bottoms.push_back(q.min.y);
        std::sort(bottoms.begin(), bottoms.end());
        size_t lines = bottoms.empty() ? 0 : 1;
        for (size_t i = 1; i < bottoms.size(); ++i)
            if (bottoms[i] - bottoms[i - 1] > 20.0f) ++lines;
        return lines;
    }

    engine::GameObject& canvas;
    engine::Text* text;
};

const UiRect kLabel{{324, 1194}, {924, 1494}};

}  // namespace

TEST_F(TextTest, TheShippedFontLoadsWithLatinGreekAndCyrillic) {
    const engine::Font* font = engine.ui.GetFont("DejaVuSans");
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->atlas().empty());
    EXPECT_GT(font->lineHeight(), engine::Font::kBakeSize * 0.9f);
    const engine::Font::Glyph* fallback = font->Find('?');
    for (uint32_t cp : {uint32_t('A'), 0xE9u /* é */, 0x3A9u /* Ω */, 0x416u /* Ж */, 0x20ACu /* € */}) {
        const engine::Font::Glyph* g = font->Find(cp);
        ASSERT_NE(g, nullptr) << cp;
        EXPECT_NE(g, fallback) << cp;
        EXPECT_TRUE(g->visible) << cp;
    }
    EXPECT_EQ(font->Find(0x4E2D /* not in the atlas */), fallback);
    EXPECT_NE(engine.ui.GetFont("DejaVuSans-Bold"), nullptr);
}

TEST_F(TextTest, ALabelIsOneAtlasQuadPerVisibleGlyph) {
    text->text = "Hi th\xC3\xA9re";  // 8 glyphs, one of them a space
    const std::vector<UiQuad>& quads = Quads();
    ASSERT_EQ(quads.size(), 7u);
    const engine::Font* font = engine.ui.GetFont("DejaVuSans");
    for (const UiQuad& q : quads) {
        EXPECT_EQ(q.texture, &font->atlas());
        EXPECT_LT(q.min.x, q.max.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
    // Left to right; capitals and an accent fill most of the font size.
    for (size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].min.x, quads[i - 1].min.x);
    EXPECT_GT(Bounds(quads).height(), 0.6f * 40.0f);
    EXPECT_LT(Bounds(quads).height(), 40.0f);
}

TEST_F(TextTest, AlignmentPlacesTheLinesInTheRectangle) {
    struct Case {
        TextAnchor alignment;
        int column, row;  // 0 left / upper, 1 centre, 2 right / lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::MiddleCenter, 1, 1},
        {TextAnchor::MiddleRight, 2, 1}, {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerRight, 2, 2},
    };
    text->text = "Score";
    const float size = 40.0f, slack = 0.35f * size;  // side bearings, ascender and descender room
    for (const Case& c : cases) {
        text->alignment = c.alignment;
        UiRect b = Bounds(Quads());
        std::string name = "alignment " + std::to_string(static_cast<int>(c.alignment));
        // The edge (or centre) of the text's bounds that the alignment names meets the label's.
        auto x = [&](const UiRect& r) {
            return c.column == 0 ? r.min.x : c.column == 1 ? r.center().x : r.max.x;
        };
        auto y = [&](const UiRect& r) { return c.row == 0 ? r.max.y : c.row == 1 ? r.center().y : r.min.y; };
        EXPECT_NEAR(x(b), x(kLabel), slack) << name;
        EXPECT_NEAR(y(b), y(kLabel), slack) << name;
        EXPECT_TRUE(UiRect({kLabel.min - 1.0f, kLabel.max + 1.0f}).Contains(b.min)) << name;
        EXPECT_TRUE(UiRect({kLabel.min - 1.0f, kLabel.max + 1.0f}).Contains(b.max)) << name;
    }
}

TEST_F(TextTest, LinesBreakAtNewlinesAndAtSpacesWhenWrapping) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        size_t lines;
        size_t glyphs;
    };
    const Case cases[] = {
        {"one two three", 600, true, 1, 11},
        {"one two three", 130, true, 3, 11},  // about one word per line
        {"one two three", 130, false, 1, 11},
        {"one\ntwo", 600, true, 2, 6},
        {"unbreakableword", 50, true, 1, 15},  // a word wider than the label keeps its line
        {"", 600, true, 0, 0},
    };
    auto& rect = *text->GetComponent<engine::RectTransform>();
    for (const Case& c : cases) {
        text->text = c.text;
        text->wrap = c.wrap;
        rect.SetSizeDelta({c.width, rect.sizeDelta().y});
        const std::vector<UiQuad>& quads = Quads();
        EXPECT_EQ(quads.size(), c.glyphs) << c.text << " in " << c.width;
        EXPECT_EQ(LineCount(quads), c.lines) << c.text << " in " << c.width;
    }
}

TEST_F(TextTest, GlyphsScaleWithTheCanvas) {
    text->text = "Level 12";
    float reference = Bounds(Quads()).width();
    SetScreen(540, 1170);
    canvas.GetComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(Bounds(Quads()).width(), reference * 540.0f / 1248.0f, 0.5f);
}

TEST_F(TextTest, FontsBakedAheadAreTheFontsBakedOnDemandAndTheirFaultsAreReported) {
    namespace fs = std::filesystem;
    fs::path shipped = engine.resources.contentRoot() / "fonts" / "DejaVuSans.ttf";
    fs::path root = fs::temp_directory_path() / ("fonts_" + std::to_string(getpid()));
    fs::create_directories(root / "fonts");
    fs::copy_file(shipped, root / "fonts" / "DejaVuSans.ttf", fs::copy_options::overwrite_existing);
    std::ofstream(root / "fonts" / "Broken.ttf") << "not a font";
    engine.resources.SetContentRoot(root);
    engine.ui.PrefetchFonts();
    const engine::Font* ahead = engine.ui.GetFont("DejaVuSans");
    engine::Font onDemand;
    ASSERT_TRUE(onDemand.Load(shipped, engine.log));
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->glyphCount(), onDemand.glyphCount());
    EXPECT_EQ(ahead->atlas().pixels(), onDemand.atlas().pixels());
    EXPECT_EQ(engine.ui.GetFont("Broken"), nullptr);
    EXPECT_EQ(engine.ui.GetFont("Broken"), nullptr);
    EXPECT_EQ(
        engine.log.Count("Font : " + (root / "fonts" / "Broken.ttf").string() + " is not a TrueType font"),
        1);
    EXPECT_EQ(engine.log.Count("UiSystem : texts in font 'Broken' are not drawn"), 1);
    fs::remove_all(root);
}

TEST_F(TextTest, AFontThatCannotLoadIsReportedOnceAndDrawsNothing) {
    text->text = "Play";
    text->font = "NoSuchFont";
    EXPECT_TRUE(Quads().empty());
    text->text = "Again";
    EXPECT_TRUE(Quads().empty());
    EXPECT_EQ(engine.log.Count("UiSystem : texts in font 'NoSuchFont' are not drawn"), 1);
    EXPECT_EQ(engine.ui.GetFont("../fonts/DejaVuSans"), nullptr);
    EXPECT_TRUE(engine.log.Contains("UiSystem : refused font name '../fonts/DejaVuSans'"));
}

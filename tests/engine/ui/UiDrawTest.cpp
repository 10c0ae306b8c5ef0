// The draw list the renderer gets: filled images cut to their fraction (from an edge or round the
// centre), colours with tints and group alpha, clipping in scroll views, drawing order, and the
// UI tweens that drive those values.
#include <gmock/gmock.h>

#include "engine/camerarig/Camera.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiTweens.h"
#include "support/DrawingRenderer.h"

using engine::Image;
using engine::UiQuad;
using engine::UiRect;

namespace {

class UiDrawTest : public testing_support::UiFixture {
protected:
    // A 400 x 200 image at the centre: (424, 1244)-(824, 1444) on screen.
    UiDrawTest() : canvas(MakeCanvas()), image(MakeImage("Image", canvas, {0, 0}, {400, 200})) {}

    const std::vector<UiQuad>& Quads() { return engine.ui.BuildDrawList().quads(); }

    static float Area(const std::vector<UiQuad>& quads) {
        float a = 0;
        for (const UiQuad& q : quads) a += (q.max.x - q.min.x) * (q.max.y - q.min.y);
        return a;
    }

    engine::GameObject& canvas;
    Image& image;
};

const UiRect kImage{{424, 1244}, {824, 1444}};

}  // namespace

TEST_F(UiDrawTest, EdgeFillsCutTheQuadAndItsTextureTogether) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        float amount;
        UiRect rect;
        glm::vec2 uvMin, uvMax;
    };
    const Case cases[] = {
        {"half from the left",
         Image::FillMethod::Horizontal,
         Image::kOriginLeft,
         0.5f,
         {{424, 1244}, {624, 1444}},
         {0, 0},
         {0.5f, 1}},
        {"half from the right",
         Image::FillMethod::Horizontal,
         Image::kOriginRight,
         0.5f,
         {{624, 1244}, {824, 1444}},
         {0.5f, 0},
         {1, 1}},
        {"a quarter from the bottom",
         Image::FillMethod::Vertical,
         Image::kOriginBottom,
         0.25f,
         {{424, 1244}, {824, 1294}},
         {0, 0},
         {1, 0.25f}},
        {"a quarter from the top",
         Image::FillMethod::Vertical,
         Image::kOriginTop,
         0.25f,
         {{424, 1394}, {824, 1444}},
         {0, 0.75f},
         {1, 1}},
        {"more than full", Image::FillMethod::Horizontal, Image::kOriginLeft, 1.5f, kImage, {0, 0}, {1, 1}},
    };
    image.imageType = Image::Type::Filled;
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        const std::vector<UiQuad>& quads = Quads();
        ASSERT_EQ(quads.size(), 1u) << c.name;
        EXPECT_TRUE(testing_support::RectNear({quads[0].min, quads[0].max}, c.rect)) << c.name;
        EXPECT_TRUE(testing_support::RectNear({quads[0].uvMin, quads[0].uvMax}, {c.uvMin, c.uvMax}, 1e-5f))
            << c.name;
    }
}

TEST_F(UiDrawTest, NothingFilledDrawsNothingAndASimpleImageIgnoresTheFill) {
    image.imageType = Image::Type::Filled;
    image.fillAmount = 0.0f;
    EXPECT_TRUE(Quads().empty());
    image.imageType = Image::Type::Simple;
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_TRUE(testing_support::RectNear({Quads()[0].min, Quads()[0].max}, kImage));
}

// A radial fill is drawn as thin strips; the strips must cover the wedge and nothing else.
TEST_F(UiDrawTest, RadialFillCoversTheWedgeFromItsOrigin) {
    struct Case {
        const char* name;
        int origin;
        bool clockwise;
        float amount;
        // The quadrants (by their centres) that must be covered, then those that must stay empty.
        std::vector<glm::vec2> covered, empty;
    };
    const glm::vec2 c = kImage.center();
    const glm::vec2 topRight = c + glm::vec2(100, 50), topLeft = c + glm::vec2(-100, 50);
    const glm::vec2 bottomRight = c + glm::vec2(100, -50), bottomLeft = c + glm::vec2(-100, -50);
    const Case cases[] = {
        {"half clockwise from the top",
         Image::kRadialTop,
         true,
         0.5f,
         {topRight, bottomRight},
         {topLeft, bottomLeft}},
        {"quarter clockwise from the top",
         Image::kRadialTop,
         true,
         0.25f,
         {topRight},
         {topLeft, bottomLeft, bottomRight}},
        {"three quarters anticlockwise from the bottom",
         Image::kRadialBottom,
         false,
         0.75f,
         {bottomRight, topRight, topLeft},
         {bottomLeft}},
        {"half anticlockwise from the right",
         Image::kRadialRight,
         false,
         0.5f,
         {topRight, topLeft},
         {bottomLeft, bottomRight}},
    };
    image.imageType = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Radial360;
    for (const Case& k : cases) {
        image.fillOrigin = k.origin;
        image.fillClockwise = k.clockwise;
        image.fillAmount = k.amount;
        const std::vector<UiQuad>& quads = Quads();
        auto covers = [&](glm::vec2 p) {
            return std::any_of(quads.begin(), quads.end(), [&](const UiQuad& q) {
                return UiRect{q.min, q.max}.Contains(p);
            });
        };
        for (glm::vec2 p : k.covered)
            EXPECT_TRUE(covers(p)) << k.name << " at " << p.x - c.x << ", " << p.y - c.y;
        for (glm::vec2 p : k.empty)
            EXPECT_FALSE(covers(p)) << k.name << " at " << p.x - c.x << ", " << p.y - c.y;
        // The wedge of a rectangle from its centre: its share of the area is the fill for half and
        // quarter turns that start on an axis.
        EXPECT_NEAR(Area(quads) / (400.0f * 200.0f), k.amount, 0.01f) << k.name;
        for (const UiQuad& q : quads) {
            EXPECT_TRUE(UiRect({kImage.min - 0.01f, kImage.max + 0.01f}).Contains(q.min)) << k.name;
            EXPECT_TRUE(UiRect({kImage.min - 0.01f, kImage.max + 0.01f}).Contains(q.max)) << k.name;
        }
    }
}

TEST_F(UiDrawTest, ColourCombinesTheImageTheTintAndEveryGroupAbove) {
    engine::Texture sprite;
    image.SetSprite(&sprite);
    image.color = {1, 0.5f, 0.25f, 0.8f};
    canvas.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    image.gameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    image.SetTint({0.5f, 1, 1, 1});
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_EQ(Quads()[0].colour, glm::vec4(0.5f, 0.5f, 0.25f, 0.2f));
    EXPECT_EQ(Quads()[0].texture, &sprite);
    EXPECT_EQ(Quads()[0].clipMin, glm::vec2(-UiQuad::kNoClip));
}

TEST_F(UiDrawTest, DrawsParentsUnderChildrenAndCanvasesBySortingOrder) {
    MakeImage("Child", image.gameObject(), {0, 0}, {10, 10}).color = {0, 1, 0, 1};
    MakeImage("Sibling", canvas, {0, 0}, {20, 20}).color = {0, 0, 1, 1};
    engine::GameObject& top = MakeCanvas("Top", 1);
    MakeImage("Popup", top, {0, 0}, {30, 30}).color = {1, 0, 1, 1};
    engine::GameObject& bottom = MakeCanvas("Bottom", -1);
    MakeImage("Floor", bottom, {0, 0}, {40, 40}).color = {0, 0, 0, 1};
    std::vector<float> widths;
    for (const UiQuad& q : Quads()) widths.push_back(q.max.x - q.min.x);
    EXPECT_THAT(widths, testing::ElementsAre(40, 400, 10, 20, 30));
}

TEST_F(UiDrawTest, AScrollViewClipsWhatIsInsideIt) {
    engine::RectTransform& view = MakeRect("View", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300}});
    view.gameObject().AddComponent<engine::ScrollRect>();
    MakeImage("Item", view.gameObject(), {0, 200}, {300, 200});
    const std::vector<UiQuad>& quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].clipMin, glm::vec2(100, 100));
    EXPECT_EQ(quads[1].clipMax, glm::vec2(400, 400));
    engine::UiQuad shown;
    ASSERT_TRUE(engine::ClipUiQuad(quads[1], shown));
    EXPECT_EQ(shown.max.y, 400.0f);
}

TEST_F(UiDrawTest, TweensDriveFillAlphaAndPosition) {
    image.imageType = Image::Type::Filled;
    auto& group = canvas.AddComponent<engine::CanvasGroup>();
    auto& rect = *image.GetComponent<engine::RectTransform>();
    engine::UiTweens::FillAmount(engine.tweens, image, 0.25f, 0.5f);
    engine::UiTweens::Fade(engine.tweens, group, 0.0f, 0.5f);
    engine::UiTweens::Fade(engine.tweens, image, 0.5f, 0.5f);
    engine::UiTweens::AnchorPos(engine.tweens, rect, {100, -50}, 0.5f);
    Frames(40);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    EXPECT_FLOAT_EQ(image.alpha(), 0.5f);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(100, -50));
    // Destroying the image stops its tweens without error.
    engine::UiTweens::FillAmount(engine.tweens, image, 1.0f, 1.0f);
    image.gameObject().scene().Destroy(image.gameObject());
    Frames(5);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

// A canvas in the scene is seen through its camera: 100 units at a canvas scale of 0.01 is one
// world unit, ten units ahead of a 60-degree camera: 2688 / (2 × 10 × tan 30°) = 232.8 pixels.
TEST_F(UiDrawTest, AWorldCanvasIsProjectedThroughItsCamera) {
    auto& camera = Make("Camera").AddComponent<engine::Camera>();
    engine::GameObject& world = MakeCanvas("World");
    auto& worldCanvas = *world.GetComponent<engine::Canvas>();
    worldCanvas.renderMode = engine::RenderMode::WorldSpace;
    world.transform().SetPosition({0, 0, 10});
    world.transform().SetLocalScale(glm::vec3(0.01f));
    world.GetComponent<engine::RectTransform>()->SetSizeDelta({400, 200});
    Image& marker = MakeImage("Marker", world, {100, 0}, {100, 100});
    image.gameObject().SetActive(false);

    EXPECT_TRUE(Quads().empty()) << "no camera, nothing to see it through";
    worldCanvas.worldCamera = &camera;
    ASSERT_EQ(Quads().size(), 1u);
    UiRect shown{Quads()[0].min, Quads()[0].max};
    EXPECT_NEAR(shown.width(), 232.8f, 0.5f);
    EXPECT_NEAR(shown.height(), 232.8f, 0.5f);
    EXPECT_NEAR(shown.center().x, 624.0f + 232.8f, 0.5f);  // canvas right is screen right
    EXPECT_NEAR(shown.center().y, 1344.0f, 0.5f);
    // Its elements take ray casts where they are seen.
    auto hits = engine.ui.Raycast(shown.center());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic.Get(), &marker);
}

// A world canvas only shows things: the frame's layout leaves it out in a run that draws nothing,
// and the walks that need it (draw lists, ray casts) lay it out where it is now.
TEST_F(UiDrawTest, AWorldCanvasIsLaidOutWhereItIsSeenOrHit) {
    auto& camera = Make("Camera").AddComponent<engine::Camera>();
    engine::GameObject& world = MakeCanvas("World");
    world.GetComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    world.GetComponent<engine::Canvas>()->worldCamera = &camera;
    world.transform().SetLocalScale(glm::vec3(0.01f));
    Image& marker = MakeImage("Marker", world, {0, 0}, {100, 100});
    image.gameObject().SetActive(false);
    const auto& markerRect = *marker.GetComponent<engine::RectTransform>();
    auto placeAt = [&](float x) {
        world.transform().SetPosition({x, 0, 10});
        engine.ui.Update();
    };
    // Seen straight ahead, then moved right by a quarter of the view's half-width: the centre
    // moves 624 / 4 = 156 pixels right (10 × tan 30° / 4 world units).
    const float quarter = 10.0f * std::tan(glm::radians(30.0f)) * (1248.0f / 2688.0f) / 4.0f;
    placeAt(0.0f);
    UiRect ahead = markerRect.screenRect();
    EXPECT_NEAR(ahead.center().x, 0.0f, 0.5f) << "not laid out by a frame that is not drawn";
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_NEAR(markerRect.screenRect().center().x, 624.0f, 0.5f) << "laid out for the draw list";
    placeAt(quarter);
    EXPECT_NEAR(markerRect.screenRect().center().x, 624.0f, 0.5f) << "left where it was last laid out";
    glm::vec2 now{624.0f + 156.0f, 1344.0f};
    auto hits = engine.ui.Raycast(now);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic.Get(), &marker);
    EXPECT_NEAR(markerRect.screenRect().center().x, now.x, 0.5f);
    // A run that draws lays it out every frame.
    engine.renderer = std::make_unique<testing_support::DrawingRenderer>();
    placeAt(0.0f);
    EXPECT_NEAR(markerRect.screenRect().center().x, 624.0f, 0.5f);
}

// UI layout: rectangles from anchors, pivot, position and size at the reference resolution and on
// a smaller screen, the canvas scale factor, edge offsets as the game's edge helpers use them, and
// the Transform that follows the rectangle (and moves it when game code places it).
#include <gmock/gmock.h>

#include <cmath>

#include "engine/ui/UiFixture.h"

using engine::RectTransform;
using engine::UiRect;
using testing_support::RectNear;
using testing_support::RectSetup;

namespace {

struct LayoutCase {
    const char* name;
    RectSetup setup;
    UiRect canvasRect;  // expected, in canvas units from the canvas's bottom-left
};

// The canvas is 1248 x 2688 units at the reference resolution, and 1248 x 2704 on a 540 x 1170
// screen matched by width.
std::vector<LayoutCase> Cases(float canvasHeight) {
    float h = canvasHeight;
    return {
        {"centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
         {{524, h / 2 - 50}, {724, h / 2 + 50}}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {{10, 20}, {110, 70}}},
        {"top-right corner",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
         {{1138, h - 70}, {1238, h - 20}}},
        {"stretched with insets",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}},
         {{20, 30}, {1228, h - 30}}},
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 200}}, {{0, h - 300}, {1248, h - 100}}},
        {"pivot at top-left on the centre",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}},
         {{624, h / 2 - 100}, {724, h / 2}}},
        {"stretched across the lower half",
         {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {0, 0}},
         {{0, 10}, {1248, h / 2 + 10}}},
    };
}

class RectTransformTest : public testing_support::UiFixture {
protected:
    // Each case's rectangle on screen: its canvas figures times the canvas scale.
    void CheckCases(engine::GameObject& canvas, float canvasHeight, float scale) {
        for (const LayoutCase& c : Cases(canvasHeight)) {
            RectTransform& r = MakeRect(c.name, canvas, c.setup);
            engine.ui.Layout();
            UiRect expected{c.canvasRect.min * scale, c.canvasRect.max * scale};
            EXPECT_TRUE(RectNear(r.screenRect(), expected)) << c.name;
            glm::vec2 size = c.canvasRect.size();
            EXPECT_TRUE(RectNear(r.rect(), {-r.pivot() * size, (1.0f - r.pivot()) * size}))
                << c.name << ": the own rectangle is relative to the pivot";
        }
    }
};

}  // namespace

TEST_F(RectTransformTest, PlacesRectanglesAtTheReferenceResolution) {
    engine::GameObject& canvas = MakeCanvas();
    CheckCases(canvas, 2688.0f, 1.0f);
}

TEST_F(RectTransformTest, PlacesTheSameLayoutScaledOnASmallerScreen) {
    SetScreen(540, 1170);
    engine::GameObject& canvas = MakeCanvas("Canvas", 0, 0.0f);
    CheckCases(canvas, 2704.0f, 540.0f / 1248.0f);
}

TEST_F(RectTransformTest, ScaleFactorBlendsWidthAndHeightRatios) {
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    const Case cases[] = {
        {1248, 2688, 0.0f, 1.0f},
        {1248, 2688, 1.0f, 1.0f},
        {540, 1170, 0.0f, 540.0f / 1248.0f},
        {540, 1170, 1.0f, 1170.0f / 2688.0f},
        {540, 1170, 0.5f, std::sqrt(540.0f / 1248.0f * 1170.0f / 2688.0f)},
        {2496, 2688, 0.5f, std::sqrt(2.0f)},  // twice as wide, same height
        {2496, 2688, 2.0f, 1.0f},             // the match is clamped to 0..1
    };
    engine::GameObject& canvas = MakeCanvas();
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        canvas.GetComponent<engine::CanvasScaler>()->matchWidthOrHeight = c.match;
        engine.ui.Layout();
        auto* cv = canvas.GetComponent<engine::Canvas>();
        EXPECT_NEAR(cv->scaleFactor(), c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        // The canvas's own Transform carries the scale, as game code reads it.
        EXPECT_NEAR(canvas.transform().localScale().x, c.expected, 1e-5f);
        EXPECT_TRUE(RectNear(canvas.GetComponent<RectTransform>()->screenRect(),
                             {{0, 0}, {static_cast<float>(c.width), static_cast<float>(c.height)}}, 0.05f));
    }
}

TEST_F(RectTransformTest, ChildrenArePlacedInTheirParentsRectangle) {
    engine::GameObject& canvas = MakeCanvas();
    RectTransform& panel = MakeRect("Panel", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300}});
    RectTransform& inner =
        MakeRect("Inner", panel.gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}});
    RectTransform& corner =
        MakeRect("Corner", inner.gameObject(), {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50}});
    engine.ui.Layout();
    EXPECT_TRUE(RectNear(inner.screenRect(), {{110, 220}, {490, 480}}));
    EXPECT_TRUE(RectNear(corner.screenRect(), {{440, 220}, {490, 270}}));
    // A scaled parent scales what is inside it, around its pivot.
    panel.transform().SetLocalScale({2, 2, 1});
    engine.ui.Layout();
    EXPECT_TRUE(RectNear(corner.screenRect(), {{780, 240}, {880, 340}}));
}

// The game's SetLeft / SetRight / SetTop / SetBottom write one component of one offset: left =
// offsetMin.x, right = -offsetMax.x, top = -offsetMax.y, bottom = offsetMin.y. Each must move only
// its own edge, whatever the pivot.
TEST_F(RectTransformTest, EdgeOffsetsMoveOnlyTheirOwnEdge) {
    struct Case {
        const char* edge;
        void (*apply)(RectTransform&);
        UiRect expected;
    };
    const Case cases[] = {
        {"left 50",
         [](RectTransform& r) {
             r.SetOffsetMin({50, r.offsetMin().y});
         },
         {{50, 0}, {1248, 2688}}},
        {"right 30",
         [](RectTransform& r) {
             r.SetOffsetMax({-30, r.offsetMax().y});
         },
         {{0, 0}, {1218, 2688}}},
        {"top 40",
         [](RectTransform& r) {
             r.SetOffsetMax({r.offsetMax().x, -40});
         },
         {{0, 0}, {1248, 2648}}},
        {"bottom 60",
         [](RectTransform& r) {
             r.SetOffsetMin({r.offsetMin().x, 60});
         },
         {{0, 60}, {1248, 2688}}},
    };
    engine::GameObject& canvas = MakeCanvas();
    for (glm::vec2 pivot : {glm::vec2(0.5f), glm::vec2(0.2f, 0.7f), glm::vec2(1.0f, 0.0f)}) {
        for (const Case& c : cases) {
            RectTransform& r = MakeRect(c.edge, canvas, {{0, 0}, {1, 1}, pivot, {0, 0}, {0, 0}});
            c.apply(r);
            engine.ui.Layout();
            EXPECT_TRUE(RectNear(r.screenRect(), c.expected))
                << c.edge << ", pivot " << pivot.x << " " << pivot.y;
            r.gameObject().SetActive(false);
        }
    }
}

// World positions under an overlay canvas are screen pixels: game code places a joystick knob
// under the finger through its Transform, and the rectangle follows.
TEST_F(RectTransformTest, TransformFollowsTheRectangleAndMovingItMovesTheRectangle) {
    SetScreen(540, 1170);
    engine::GameObject& canvas = MakeCanvas("Canvas", 0, 0.0f);
    RectTransform& knob = MakeRect("Knob", canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 300}, {100, 100}});
    engine.ui.Layout();
    const float s = 540.0f / 1248.0f;
    glm::vec3 world = knob.transform().position();
    EXPECT_NEAR(world.x, 200 * s, 1e-3f);
    EXPECT_NEAR(world.y, 300 * s, 1e-3f);

    knob.transform().SetPosition({400, 500, 0});
    engine.ui.Layout();
    EXPECT_TRUE(
        RectNear(knob.screenRect(), {{400 - 50 * s, 500 - 50 * s}, {400 + 50 * s, 500 + 50 * s}}, 0.01f));
    EXPECT_NEAR(knob.anchoredPosition().x, 400 / s, 1e-2f);
    EXPECT_NEAR(knob.anchoredPosition().y, 500 / s, 1e-2f);

    // And an anchored position set afterwards wins again.
    knob.SetAnchoredPosition({100, 100});
    engine.ui.Layout();
    EXPECT_NEAR(knob.transform().position().x, 100 * s, 1e-3f);
}

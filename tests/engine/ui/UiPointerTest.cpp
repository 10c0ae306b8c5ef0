// The pointer over the UI, whole frames at a time through the scripted input: a button clicks
// only when the press it took ends over it, tints follow the press, sliders follow the pointer,
// and a scroll view's drag moves its list instead of clicking the slot under the finger.
#include <gmock/gmock.h>

#include <functional>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFixture.h"

using engine::Button;
using engine::GameObject;
using engine::RectTransform;

namespace {

// Screen points at the reference resolution (one canvas unit per pixel).
constexpr glm::vec2 kOnA{324, 1344};
constexpr glm::vec2 kOnB{924, 1344};
// On the panel but off both buttons. The panel is a bare rect without an image, so a press here
// finds no graphic to take it.
constexpr glm::vec2 kNowhere{624, 200};

class UiPointerTest : public testing_support::UiFixture {
public:  // the cases' set-up functions reach the buttons
    UiPointerTest() { Build(); }

    // Buttons A and B side by side on a panel, counting their clicks.
    void Build() {
        // Build also serves as a reset between cases. The old tree must go at once, since a second
        // canvas with the same layout would stay under the pointer; on the constructor's call
        // canvas is still null and there is nothing to destroy.
        if (canvas) engine.scene.DestroyImmediate(*canvas);
        canvas = &MakeCanvas();
        panel = &MakeRect("Panel", *canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).gameObject();
        a = &MakeButton("A", *panel, {-300, 0});
        b = &MakeButton("B", *panel, {300, 0});
        clicksA = clicksB = 0;
        a->onClick.AddListener([this] { ++clicksA; });
        b->onClick.AddListener([this] { ++clicksB; });
    }

    // Press at the first point, move through the others, release at the last.
    void Gesture(const std::vector<glm::vec2>& points) {
        // These calls queue up steps, which the frames run below play back. With n points there is
        // one press, n - 1 moves and one release, so n + 1 steps, and the n + 2 frames leave one
        // spare. For {kOnA, kOnB} that is 3 steps in 4 frames.
        engine.input.scripted.Press(points.front());
        for (size_t i = 1; i < points.size(); ++i) engine.input.scripted.Move(points[i]);
        engine.input.scripted.Release();
        Frames(static_cast<int>(points.size()) + 2);
    }

    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    int clicksA = 0;
    int clicksB = 0;
};

}  // namespace

TEST_F(UiPointerTest, AClickFiresOnReleaseOverTheButtonThatTookThePress) {
    struct Case {
        const char* name;
        std::function<void(UiPointerTest&)> setUp;
        std::vector<glm::vec2> gesture;
        int clicksA, clicksB;
    };
    const Case cases[] = {
        {"press and release on A", [](UiPointerTest&) {}, {kOnA}, 1, 0},
        {"press on A, release on B", [](UiPointerTest&) {}, {kOnA, kOnB}, 0, 0},
        {"press on B, release on A", [](UiPointerTest&) {}, {kOnB, kOnA}, 0, 0},
        {"out to B and back to A", [](UiPointerTest&) {}, {kOnA, kOnB, kOnA}, 1, 0},
        {"a small slide within A", [](UiPointerTest&) {}, {kOnA, kOnA + glm::vec2(60, 20)}, 1, 0},
        {"press on nothing, release on A", [](UiPointerTest&) {}, {kNowhere, kOnA}, 0, 0},
        {"A not interactable", [](UiPointerTest& t) { t.a->SetInteractable(false); }, {kOnA}, 0, 0},
        {"A's button component disabled", [](UiPointerTest& t) { t.a->SetEnabled(false); }, {kOnA}, 0, 0},
        {"a group above turns input off",
         [](UiPointerTest& t) { t.panel->AddComponent<engine::CanvasGroup>().SetInteractable(false); },
         {kOnA},
         0,
         0},
        {"a label inside A takes the press for A",
         [](UiPointerTest& t) {
             // The label is a child centred on A, so it is the top graphic under the press; having
             // no button of its own, it passes the press up to A.
             t.MakeImage("Label", t.a->gameObject(), {0, 0}, {50, 50});
         },
         {kOnA},
         1,
         0},
        {"a picture over A blocks it",
         [](UiPointerTest& t) {
             // Cover is a sibling made after A at the same place, so it lies above A, and no
             // button sits among its parents to take the press.
             t.MakeImage("Cover", *t.panel, {-300, 0}, {50, 50});
         },
         {kOnA},
         0,
         0},
        {"a picture over A that lets rays through",
         [](UiPointerTest& t) {
             t.MakeImage("Cover", *t.panel, {-300, 0}, {50, 50}).raycastTarget = false;
         },
         {kOnA},
         1,
         0},
    };
    for (const Case& c : cases) {
        Build();
        c.setUp(*this);
        Gesture(c.gesture);
        EXPECT_EQ(clicksA, c.clicksA) << c.name;
        EXPECT_EQ(clicksB, c.clicksB) << c.name;
    }
}

TEST_F(UiPointerTest, AButtonHiddenBeforeTheReleaseDoesNotClick) {
    // The press needs a frame of its own, so that A already holds it when it is hidden.
    engine.input.scripted.Press(kOnA);
    Frames(1);
    a->gameObject().SetActive(false);
    engine.input.scripted.Release();
    Frames(2);
    // A is shown again before the count is read, so a click merely put off while it was hidden
    // would be caught too.
    a->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(clicksA, 0);
}

TEST_F(UiPointerTest, TintShowsPressedWhileHeldOverAndDisabledWhenNotInteractable) {
    auto tintOfA = [this] { return a->GetComponent<engine::Image>()->tint(); };
    engine.input.scripted.Press(kOnA);
    Frames(1);
    EXPECT_EQ(tintOfA(), a->pressedColor());
    // The press stays with A while the pointer is over B: the tint goes back to normal, then
    // returns to pressed when the pointer does, without a new press.
    engine.input.scripted.Move(kOnB);
    Frames(1);
    EXPECT_EQ(tintOfA(), a->normalColor()) << "off the button while held";
    engine.input.scripted.Move(kOnA);
    Frames(1);
    EXPECT_EQ(tintOfA(), a->pressedColor());
    engine.input.scripted.Release();
    Frames(1);
    EXPECT_EQ(tintOfA(), a->normalColor());
    a->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(tintOfA(), a->disabledColor());
    // The draw colour multiplies the tint in.
    const engine::UiDrawList& list = engine.ui.BuildDrawList();
    // Two quads, because the panel has no image: A's comes first as the earlier sibling, then B's.
    // The assert guards the index on the next line.
    ASSERT_EQ(list.quads().size(), 2u);
    EXPECT_EQ(list.quads()[0].colour, a->disabledColor());
}

TEST_F(UiPointerTest, ScriptedClickTapsTheCentreOfTheElementAtAPath) {
    std::optional<glm::vec2> point = engine.ui.ScreenPointOf("Canvas/Panel/A");
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, kOnA);
    engine.input.scripted.Click("Canvas/Panel/B");
    Frames(3);
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);

    EXPECT_FALSE(engine.ui.ScreenPointOf("Canvas/Panel/Missing"));
    b->gameObject().SetActive(false);
    EXPECT_FALSE(engine.ui.ScreenPointOf("Canvas/Panel/B")) << "an inactive element cannot be clicked";
}

TEST_F(UiPointerTest, ScriptedClickFindsACanvasThatIsNotARoot) {
    GameObject& root = Make("Main");
    // The canvas now sits under Main, yet the path still starts at Canvas, so the lookup must not
    // depend on the canvas being a scene root.
    canvas->transform().SetParent(&root.transform(), false);
    engine.input.scripted.Click("Canvas/Panel/A");
    Frames(3);
    EXPECT_EQ(clicksA, 1);
}

// ---- slider ---------------------------------------------------------------------------------

namespace {

class SliderTest : public testing_support::UiFixture {
protected:
    // A 400-wide slider at the centre on its background, whose fill stretches over its area.
    SliderTest() {
        GameObject& canvas = MakeCanvas();
        RectTransform& rect =
            MakeRect("Slider", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
        rect.gameObject().AddComponent<engine::Image>();
        slider = &rect.gameObject().AddComponent<engine::Slider>();
        // Anchored from 0 to 1 with no extra size, the fill takes its width from its anchors, and
        // the slider moves the right one to the normalized value. At 0.5 the fill is 200 of the
        // 400 units wide.
        fill = &MakeRect("Fill", rect.gameObject(), {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
        fill->gameObject().AddComponent<engine::Image>();
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    // Maps a fraction of the slider's width to a screen point. The left edge is 624 - 200 = 424,
    // so 0.5 gives x = 624, and 1.5 gives 1024, beyond the right edge at 824.
    glm::vec2 At(float fraction) const { return {424 + 400 * fraction, 1344}; }

    engine::Slider* slider;
    RectTransform* fill;
    std::vector<float> changes;
};

}  // namespace

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
    engine.input.scripted.Press(At(0.25f));
    engine.input.scripted.Move(At(0.5f));
    engine.input.scripted.Move(At(1.5f));  // past the end
    engine.input.scripted.Release();
    Frames(5);
    // Exactly three entries: the press and both moves each change the value, while the release
    // reports nothing. The overshoot is clamped to 1, so it can be compared exactly.
    EXPECT_THAT(changes, testing::ElementsAre(testing::FloatNear(0.25f, 1e-4f),
                                              testing::FloatNear(0.5f, 1e-4f), 1.0f));
    engine.ui.Layout();
    EXPECT_EQ(fill->anchorMax().x, 1.0f);
    EXPECT_NEAR(fill->screenRect().width(), 400.0f, 1e-3f);
}

TEST_F(SliderTest, ValueIsClampedRoundedAndOnlyAChangeNotifies) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    slider->SetValue(3.1f);  // rounds to the same value
    slider->SetValue(42.0f);
    // Takes the value from 10 to 5 but leaves no entry in changes, which is why two are expected
    // below.
    slider->SetValueWithoutNotify(5.0f);
    EXPECT_THAT(changes, testing::ElementsAre(3.0f, 10.0f));
    EXPECT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(slider->normalizedValue(), 0.5f);
    engine.ui.Layout();
    EXPECT_NEAR(fill->screenRect().width(), 200.0f, 1e-3f);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
    slider->SetInteractable(false);
    engine.input.scripted.Press(At(0.75f));
    engine.input.scripted.Move(At(0.9f));
    engine.input.scripted.Release();
    Frames(4);
    EXPECT_TRUE(changes.empty());
}

// ---- scroll view ----------------------------------------------------------------------------

namespace {

// Fixture for a scrolling list. Unlike the button fixture's, this Build does not remove an earlier
// tree, so call it once per test; a second call would leave two objects of the same slot name for
// Slot to find.
class ScrollRectTest : public testing_support::UiFixture {
protected:
    // A 400 x 400 view at (100, 100) over a list of `count` 100-high slots.
    void Build(int count) {
        GameObject& canvas = MakeCanvas();
        RectTransform& view = MakeRect("View", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400}});
        scroll = &view.gameObject().AddComponent<engine::ScrollRect>();
        // Anchored to the view's top edge with its pivot at its own top, so an anchored y of 0
        // lines the two tops up and a positive y moves the list upwards.
        content = &MakeRect("Content", view.gameObject(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
        auto& list = content->gameObject().AddComponent<engine::LayoutGroup>();
        list.cellSize = {400, 100};
        list.fitHeight = true;
        scroll->content = content;
        for (int i = 0; i < count; ++i) {
            Button& slot = MakeButton("Slot" + std::to_string(i), content->gameObject(), {0, 0});
            slot.onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        engine.ui.Layout();
    }
    void Drag(glm::vec2 from, glm::vec2 by) {
        engine.input.scripted.Press(from);
        engine.input.scripted.Move(from + by);
        engine.input.scripted.Release();
        Frames(4);
    }
    RectTransform& Slot(int i) {
        return *engine.scene.Find("Slot" + std::to_string(i))->GetComponent<RectTransform>();
    }

    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
};

}  // namespace

TEST_F(ScrollRectTest, TheListStacksItsSlotsFromTheTopAndGrowsToHoldThem) {
    Build(10);
    EXPECT_NEAR(content->rect().height(), 1000.0f, 1e-3f);
    // The view's top is at y = 500, so slot 0 spans 400 to 500, and slot 3 lies three cells lower,
    // spanning 100 to 200.
    EXPECT_TRUE(testing_support::RectNear(Slot(0).screenRect(), {{100, 400}, {500, 500}}));
    EXPECT_TRUE(testing_support::RectNear(Slot(3).screenRect(), {{100, 100}, {500, 200}}));
    // An inactive slot leaves no gap.
    Slot(1).gameObject().SetActive(false);
    engine.ui.Layout();
    EXPECT_TRUE(testing_support::RectNear(Slot(2).screenRect(), {{100, 300}, {500, 400}}));
    EXPECT_NEAR(content->rect().height(), 900.0f, 1e-3f);
}

TEST_F(ScrollRectTest, DraggingMovesTheListWithinItsEndsAndClicksNothing) {
    struct Case {
        const char* name;
        std::vector<float> drags;  // vertical, in turn
        float contentY;            // anchored y after them
    };
    // The list is 1000 high in a 400 view, so y runs from 0 to 600: 2000 stops at 600, -300 stays
    // at 0, and 400 then -100 leaves 300.
    const Case cases[] = {
        {"up a little", {150}, 150},
        {"up past the end", {2000}, 600},
        {"down from the top", {-300}, 0},
        {"up then back down", {400, -100}, 300},
    };
    Build(10);
    for (const Case& c : cases) {
        // The cases share one tree, so the list goes back to the top before each of them.
        content->SetAnchoredPosition({0, 0});
        engine.ui.Layout();
        for (float dy : c.drags) Drag({300, 300}, {0, dy});
        EXPECT_NEAR(content->anchoredPosition().y, c.contentY, 1e-3f) << c.name;
    }
    EXPECT_TRUE(clicked.empty()) << "a drag is not a click on the slot under the finger";
}

TEST_F(ScrollRectTest, ATapOnASlotClicksItAndSlotsOutsideTheViewAreNotHit) {
    Build(10);
    Drag({300, 450}, {0, 0});
    Drag({300, 50}, {0, 0});  // slot 4 lies below the view: clipped
    EXPECT_THAT(clicked, testing::ElementsAre(0));
}

TEST_F(ScrollRectTest, AShortListStaysAtTheTop) {
    Build(3);
    // Three slots make 300, less than the 400 of the view, so there is no room to scroll and the
    // pull of 200 leaves the list where it was.
    Drag({300, 450}, {0, 200});
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
}

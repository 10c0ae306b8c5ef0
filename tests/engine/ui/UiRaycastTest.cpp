// The UI ray cast: every graphic under a point, top-most first (later canvases and later siblings
// above earlier ones, children above parents), skipping what may not stop a ray.
#include <gmock/gmock.h>

#include <functional>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"

using engine::GameObject;
using engine::Image;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

class UiRaycastTest : public testing_support::UiFixture {
public:  // the cases' set-up functions reach the tree
    // Back (whole screen), then A and B overlapping at the centre, B above A; A has a child label.
    UiRaycastTest() { BuildTree(); }

    // A fresh tree in place of the last one.
    void BuildTree() {
        if (canvas) engine.scene.DestroyImmediate(*canvas);
        canvas = &MakeCanvas();
        back = &MakeImage("Back", *canvas, {0, 0}, {1248, 2688});
        a = &MakeImage("A", *canvas, {0, 0}, {400, 400});
        label = &MakeImage("Label", a->gameObject(), {0, 0}, {100, 100});
        b = &MakeImage("B", *canvas, {100, 0}, {400, 400});
    }

    std::vector<std::string> NamesAt(glm::vec2 point) {
        std::vector<std::string> names;
        for (const engine::UiRaycastHit& hit : engine.ui.Raycast(point))
            names.push_back(hit.gameObject->name());
        return names;
    }

    GameObject* canvas = nullptr;
    Image* back;
    Image* a;
    Image* label;
    Image* b;
};

}  // namespace

TEST_F(UiRaycastTest, ListsTopMostFirstAndSkipsWhatMayNotStopARay) {
    struct Case {
        const char* name;
        std::function<void(UiRaycastTest&)> setUp;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"all of them", [](UiRaycastTest&) {}, {"B", "Label", "A", "Back"}},
        {"inactive object",
         [](UiRaycastTest& t) { t.b->gameObject().SetActive(false); },
         {"Label", "A", "Back"}},
        {"inactive parent hides its child",
         [](UiRaycastTest& t) { t.a->gameObject().SetActive(false); },
         {"B", "Back"}},
        {"disabled image", [](UiRaycastTest& t) { t.b->SetEnabled(false); }, {"Label", "A", "Back"}},
        {"raycastTarget off", [](UiRaycastTest& t) { t.label->raycastTarget = false; }, {"B", "A", "Back"}},
        {"group letting rays through",
         [](UiRaycastTest& t) {
             t.a->gameObject().AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
         },
         {"B", "Back"}},
        {"transparent group still blocks",
         [](UiRaycastTest& t) { t.a->gameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.0f); },
         {"B", "Label", "A", "Back"}},
        {"group switched off",
         [](UiRaycastTest& t) {
             auto& g = t.a->gameObject().AddComponent<engine::CanvasGroup>();
             g.SetBlocksRaycasts(false);
             g.SetEnabled(false);
         },
         {"B", "Label", "A", "Back"}},
    };
    for (const Case& c : cases) {
        BuildTree();
        c.setUp(*this);
        EXPECT_THAT(NamesAt(Centre()), ElementsAreArray(c.expected)) << c.name;
    }
}

TEST_F(UiRaycastTest, PointsOutsideAnElementMissIt) {
    EXPECT_THAT(NamesAt({Centre().x - 250, Centre().y}), ElementsAre("Back"));
    EXPECT_THAT(NamesAt({Centre().x + 250, Centre().y}), ElementsAre("B", "Back"));
    EXPECT_THAT(NamesAt({-1, -1}), ElementsAre());
    EXPECT_FALSE(engine.ui.IsOverUi({-1, -1}));
    EXPECT_TRUE(engine.ui.IsOverUi(Centre()));
}

TEST_F(UiRaycastTest, HigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
    GameObject& popup = MakeCanvas("Popup", 5);
    MakeImage("Dialog", popup, {0, 0}, {100, 100});
    GameObject& under = MakeCanvas("Under", -1);
    MakeImage("Floor", under, {0, 0}, {100, 100});
    EXPECT_THAT(NamesAt(Centre()), ElementsAre("Dialog", "B", "Label", "A", "Back", "Floor"));
    // Sorting orders are read on every cast.
    under.GetComponent<engine::Canvas>()->sortingOrder = 9;
    EXPECT_THAT(NamesAt(Centre()), ElementsAre("Floor", "Dialog", "B", "Label", "A", "Back"));
    // A disabled canvas takes no rays, and comes back when enabled.
    under.GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_THAT(NamesAt(Centre()).front(), "Dialog");
    under.GetComponent<engine::Canvas>()->SetEnabled(true);
    EXPECT_THAT(NamesAt(Centre()).front(), "Floor");
}

TEST_F(UiRaycastTest, AScrollViewClipsWhatLiesOutsideIt) {
    engine::RectTransform& view = MakeRect("View", *canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}});
    view.gameObject().AddComponent<engine::ScrollRect>();
    // An item that sticks out of the view's top edge.
    engine::RectTransform& item =
        MakeRect("Item", view.gameObject(), {{0, 0}, {0, 0}, {0, 0}, {0, 200}, {300, 200}});
    item.gameObject().AddComponent<Image>();
    EXPECT_THAT(NamesAt({150, 250}), ElementsAre("Item", "Back"));
    EXPECT_THAT(NamesAt({150, 350}), ElementsAre("Back"));
}

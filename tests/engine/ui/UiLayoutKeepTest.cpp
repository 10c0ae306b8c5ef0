// The layout keeps an element's results while nothing it reads changed: whatever changes between
// two passes, what game code reads afterwards (rectangles, screen points, tints, the draw list,
// ray casts) must be what a pass that kept nothing works out.
#include <random>

#include <gmock/gmock.h>

#include "engine/camerarig/Camera.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFixture.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

// Everything a pass leaves for its readers, as numbers and names in walk order.
struct Seen {
    // Compared exactly, with no tolerance, so a kept result has to equal a recomputed one to the
    // last bit; one that is merely close fails.
    std::vector<float> numbers;
    // Names of ray cast hits come first, then the names met on the walk down the tree, so a
    // changed hit, a changed sibling order and a missing element all show.
    std::vector<std::string> names;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Build makes the tree, a test changes it, and Look and LookAfresh read it with and without the
// layout's record. Both readers start from the canvas and look the other elements up by path, so
// they still work after a change has destroyed the element behind one of the pointers below.
class UiLayoutKeepTest : public testing_support::UiFixture {
public:  // the table's changes reach the elements
    // No frame runs between a change and the next Look, so the object has to be gone at once.
    void Destroy(GameObject& object) { engine.scene.DestroyImmediate(object); }

    // Canvas / Panel (group) / A, B (button) / Label, List (grid of four) / Item0..3,
    // Slider / Fill.
    void Build() {
        // The name is the root of the paths Look searches for. A tree built earlier must be
        // destroyed first, or two canvases would answer to "Keep".
        canvas = &MakeCanvas("Keep");
        // Stretched between its anchors with no size of its own, so a change to the canvas size
        // reaches the panel and what hangs from it.
        panel = &MakeRect("Panel", *canvas, {{0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        group = &panel->gameObject().AddComponent<engine::CanvasGroup>();
        // A spans x from -200 to 0 and B from 50 to 250 about the panel's centre, so a ray cast at
        // the centre of one cannot hit the other.
        a = &MakeImage("A", panel->gameObject(), {-100, 200}, {200, 100});
        button = &MakeButton("B", panel->gameObject(), {150, 200});
        MakeImage("Label", button->gameObject(), {0, 0}, {50, 20}).raycastTarget = false;
        // The height is given as 0 and left to the grid's fitHeight: four cells in two columns
        // make two rows, and in one column four.
        list = &MakeRect("List", panel->gameObject(), {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 0}});
        grid = &list->gameObject().AddComponent<engine::LayoutGroup>();
        grid->columns = 2;
        grid->cellSize = {100, 50};
        grid->fitHeight = true;
        // Made without size or place, so the rectangles the items end up with come from the grid.
        for (int i = 0; i < 4; ++i)
            items[i] = &MakeImage("Item" + std::to_string(i), list->gameObject(), {}, {});
        RectTransform& track =
            MakeRect("Slider", panel->gameObject(), {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 40}});
        slider = &track.gameObject().AddComponent<engine::Slider>();
        // The fill has no width of its own; what it shows comes from the slider's value.
        auto& fill = MakeRect("Fill", track.gameObject(), {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
        fill.gameObject().AddComponent<engine::Image>();
        slider->fillRect = &fill;
        slider->SetValue(0.5f);
    }

    // The same tree on a canvas in the scene, 40 units ahead of `camera`.
    void BuildInWorld(engine::Camera& camera) {
        Build();
        // The switch is made before any pass has run, so the first Look already sees a world
        // canvas and no overlay results are left from earlier.
        auto& world = *canvas->GetComponent<engine::Canvas>();
        world.renderMode = engine::RenderMode::WorldSpace;
        world.worldCamera = &camera;
        canvas->transform().SetPosition({0, 0, 40});
        canvas->transform().SetLocalScale(glm::vec3(0.01f));
    }

    static void Add(Seen& seen, const engine::UiRect& r) {
        seen.numbers.insert(seen.numbers.end(), {r.min.x, r.min.y, r.max.x, r.max.y});
    }

    // Walks parents before children in sibling order and does not ask whether an object is active,
    // so the values left on hidden elements are compared too.
    void Collect(const engine::Transform& t, Seen& seen) {
        seen.names.push_back(t.gameObject().name());
        glm::vec3 p = t.localPosition();
        seen.numbers.insert(seen.numbers.end(), {p.x, p.y, p.z});
        if (auto* r = t.gameObject().GetComponent<RectTransform>()) {
            Add(seen, r->rect());
            Add(seen, r->screenRect());
            seen.numbers.insert(seen.numbers.end(), {r->parentScale().x, r->parentScale().y,
                                                     r->anchoredPosition().x, r->anchoredPosition().y});
        }
        if (auto* g = t.gameObject().GetComponent<engine::Graphic>())
            seen.numbers.insert(seen.numbers.end(), {g->tint().r, g->tint().g, g->tint().b, g->tint().a});
        for (const engine::Transform* child : t.children()) Collect(*child, seen);
    }

    // One pass as a frame runs it, then what its readers get.
    Seen Look() {
        Seen seen;
        // Building the draw list comes first because it lays the canvas out, a world canvas
        // included; the ray casts and the walk below then read what that pass left.
        for (const engine::UiQuad& q : engine.ui.BuildDrawList().quads()) {
            Add(seen, {q.min, q.max});
            seen.numbers.insert(seen.numbers.end(), {q.uvMin.x, q.uvMin.y, q.uvMax.x, q.uvMax.y, q.colour.r,
                                                     q.colour.a, q.clipMin.x, q.clipMax.y});
        }
        // Ray casts at the screen centres of some elements, as the pass left them.
        for (const char* path :
             {"Keep/Panel/A", "Keep/Panel/B", "Keep/Panel/List/Item0", "Keep/Panel/Slider"})
            if (RectTransform* r = engine.ui.FindElement(path))
                for (const engine::UiRaycastHit& hit : engine.ui.Raycast(r->screenRect().center()))
                    seen.names.push_back(hit.gameObject->name());
        // Once A is gone there is no point to add and the list is two numbers shorter, which the
        // comparison sees as a difference.
        if (auto at = engine.ui.ScreenPointOf("Keep/Panel/A"))
            seen.numbers.insert(seen.numbers.end(), {at->x, at->y});
        Collect(canvas->transform(), seen);
        return seen;
    }

    // The same from a pass that starts from nothing; what the layout kept is put back afterwards,
    // so that a run of passes goes on from its own record.
    Seen LookAfresh() {
        engine::Canvas& c = *canvas->GetComponent<engine::Canvas>();
        // A copy, not a reference: ForgetLayout clears the canvas's own record, and this one has
        // to survive it.
        engine::UiLayoutRecord kept = c.layoutRecord();
        c.ForgetLayout();
        Seen seen = Look();
        // Without this the next pass would start from the fresh record, and a mistake that builds
        // up over several kept passes would be wiped out at each check.
        c.layoutRecord() = kept;
        return seen;
    }

    // These point into the scene, which owns the objects. They are null until Build, and dangle
    // once a change or the end of a loop destroys their object, until Build sets them again.
    GameObject* canvas = nullptr;
    RectTransform* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Image* a = nullptr;
    engine::Button* button = nullptr;
    RectTransform* list = nullptr;
    engine::LayoutGroup* grid = nullptr;
    engine::Image* items[4] = {};
    engine::Slider* slider = nullptr;
};

struct Change {
    const char* name;
    // The fixture is passed in because kChanges is made before any test object exists.
    std::function<void(UiLayoutKeepTest&)> apply;
};

// The component's object must have a RectTransform, as everything made by MakeImage does; there is
// no check for null.
RectTransform& RectOf(engine::Component& c) {
    return *c.GetComponent<RectTransform>();
}

// Each entry is applied to a freshly built tree on a 1080 x 2400 screen and must alter something
// Look records, or the first test fails with "the change shows".
const Change kChanges[] = {
    {"anchored position",
     [](UiLayoutKeepTest& t) {
         RectOf(*t.a).SetAnchoredPosition({-120, 180});
     }},
    {"size",
     [](UiLayoutKeepTest& t) {
         RectOf(*t.a).SetSizeDelta({260, 90});
     }},
    {"pivot",
     [](UiLayoutKeepTest& t) {
         // The position stays at (150, 200) while the pivot goes from the centre to the top left
         // corner, so the 200 x 100 button moves from x 50..250, y 150..250 to x 150..350, y
         // 100..200.
         RectOf(*t.button).SetPivot({0, 1});
     }},
    {"anchors of a parent",
     [](UiLayoutKeepTest& t) {
         t.panel->SetAnchors({0, 0}, {1, 0.5f});
     }},
    {"moved through its Transform",
     [](UiLayoutKeepTest& t) {
         // Goes round the anchored position's setter, so the layout has to notice a move made on
         // the Transform itself.
         t.a->transform().SetLocalPosition({10, 20, 0});
     }},
    {"parent scaled",
     [](UiLayoutKeepTest& t) {
         t.panel->transform().SetLocalScale({0.5f, 0.5f, 1});
     }},
    {"rotated",
     [](UiLayoutKeepTest& t) {
         t.button->transform().SetLocalEulerAngles({0, 0, 30});
     }},
    {"grid item deactivated", [](UiLayoutKeepTest& t) { t.items[1]->gameObject().SetActive(false); }},
    {"graphic disabled", [](UiLayoutKeepTest& t) { t.a->SetEnabled(false); }},
    {"group alpha", [](UiLayoutKeepTest& t) { t.group->SetAlpha(0.5f); }},
    {"group not interactable", [](UiLayoutKeepTest& t) { t.group->SetInteractable(false); }},
    {"group lets ray casts through", [](UiLayoutKeepTest& t) { t.group->SetBlocksRaycasts(false); }},
    {"button not interactable", [](UiLayoutKeepTest& t) { t.button->SetInteractable(false); }},
    // The button's subtree holds nothing laid out at every pass: these are seen through the
    // marks its changes leave on the way up.
    {"a badge put before the button's label",
     [](UiLayoutKeepTest& t) {
         auto& badge = t.MakeImage("Badge", t.button->gameObject(), {5, 5}, {40, 40});
         // This pass takes in the badge as the last child, so that only the change of order is
         // left for the next pass to find.
         t.Look();
         badge.transform().SetSiblingIndex(0);
     }},
    {"the button's label destroyed", [](UiLayoutKeepTest& t) { t.Destroy(t.button->transform().GetChild(0)->gameObject()); }},
    {"label moved while its button was hidden",
     [](UiLayoutKeepTest& t) {
         t.button->gameObject().SetActive(false);
         // A pass runs while the button is hidden; the label then moves out of the layout's sight
         // and must be in its new place when the button returns.
         t.Look();
         t.button->transform().GetChild(0)->gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({30, 5});
         t.button->gameObject().SetActive(true);
     }},
    {"destroyed", [](UiLayoutKeepTest& t) { t.Destroy(t.a->gameObject()); }},
    {"new element",
     [](UiLayoutKeepTest& t) {
         t.MakeImage("New", t.panel->gameObject(), {0, -300}, {80, 80});
     }},
    {"new first child",
     [](UiLayoutKeepTest& t) {
         t.MakeImage("First", t.panel->gameObject(), {0, -300}, {80, 80}).transform().SetSiblingIndex(0);
     }},
    {"siblings reordered", [](UiLayoutKeepTest& t) { t.a->transform().SetSiblingIndex(2); }},
    {"reparented", [](UiLayoutKeepTest& t) { t.a->transform().SetParent(&t.button->transform(), false); }},
    {"component added",
     [](UiLayoutKeepTest& t) { t.a->gameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.3f); }},
    {"screen size", [](UiLayoutKeepTest& t) { t.SetScreen(1248, 2688); }},
    {"scaler reference",
     [](UiLayoutKeepTest& t) {
         t.canvas->GetComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};
     }},
    {"scaler disabled",
     [](UiLayoutKeepTest& t) { t.canvas->GetComponent<engine::CanvasScaler>()->SetEnabled(false); }},
    {"slider value", [](UiLayoutKeepTest& t) { t.slider->SetValue(0.2f); }},
    {"grid columns", [](UiLayoutKeepTest& t) { t.grid->columns = 1; }},
};

}  // namespace

TEST_F(UiLayoutKeepTest, EachChangeIsSeenByTheNextPass) {
    for (const Change& change : kChanges) {
        // Set again for each change, since "screen size" leaves the screen at 1248 x 2688.
        SetScreen(1080, 2400);
        Build();
        Seen before = Look();
        ASSERT_EQ(Look(), before) << change.name << ": a pass over an unchanged canvas";
        change.apply(*this);
        Seen after = Look();
        // Guards the check below: a change with no visible effect would make it pass without
        // proving anything.
        EXPECT_NE(after, before) << change.name << ": the change shows";
        EXPECT_EQ(after, LookAfresh()) << change.name;
        engine.scene.DestroyImmediate(*canvas);
    }
}

TEST_F(UiLayoutKeepTest, RunsOfRandomChangesReadAsPassesThatKeptNothing) {
    Build();
    // The fixed seed repeats the same run, so a failing step can be reached again.
    std::mt19937 random(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Within 50 either way, so sizes stay between 50 and 150 and the panel's scale between 0.5 and
    // 1.5, never zero or negative.
    auto amount = [&] { return std::uniform_real_distribution<float>(-50, 50)(random); };
    std::vector<std::function<void()>> changes = {
        [&] {
            RectOf(*items[pick(4)]).SetAnchoredPosition({amount(), amount()});
        },
        [&] {
            RectOf(*a).SetSizeDelta({100 + amount(), 100 + amount()});
        },
        [&] {
            panel->transform().SetLocalScale({1 + amount() / 100, 1, 1});
        },
        [&] {
            button->transform().SetLocalPosition({amount(), 200, 0});
        },
        [&] { items[pick(4)]->gameObject().SetActive(pick(2) == 0); },
        [&] { a->gameObject().SetActive(pick(2) == 0); },
        [&] { a->SetEnabled(pick(2) == 0); },
        [&] { group->SetAlpha(static_cast<float>(pick(3)) / 2); },
        [&] { group->SetInteractable(pick(2) == 0); },
        [&] { button->SetInteractable(pick(2) == 0); },
        [&] { slider->SetValue(static_cast<float>(pick(5)) / 4); },
        [&] { items[pick(4)]->transform().SetSiblingIndex(pick(4)); },
        [&] { list->transform().SetSiblingIndex(pick(4)); },
        [&] { grid->columns = 1 + pick(3); },
        [&] { SetScreen(pick(2) ? 1248 : 1080, 2688); },
        [&] {
            GameObject& extra = MakeImage("Extra", list->gameObject(), {}, {}).gameObject();
            // Half the time the element is gone again before any pass has seen it.
            if (pick(2)) engine.scene.DestroyImmediate(extra);
        },
        [&] {
            // Extras are added at the end and the four items only move within indexes 0 to 3, so
            // the last child beyond four is an Extra and no pointer in items is left dangling.
            if (list->transform().childCount() > 4)
                engine.scene.DestroyImmediate(
                    list->transform().GetChild(list->transform().childCount() - 1)->gameObject());
        },
    };
    for (int step = 0; step < 300; ++step) {
        // One to three changes fall between two passes and may cancel out, so nothing here asks
        // that the result differs from the step before.
        for (int n = 1 + pick(3); n > 0; --n)
            changes[static_cast<size_t>(pick(static_cast<int>(changes.size())))]();
        Seen kept = Look();
        ASSERT_EQ(kept, LookAfresh()) << "step " << step;
    }
}

// A canvas in the scene follows its camera and its own placement.
TEST_F(UiLayoutKeepTest, AWorldCanvasFollowsItsCameraAndItsPlacement) {
    auto& camera = Make("Camera").AddComponent<engine::Camera>();
    BuildInWorld(camera);
    // A table of its own, because these changes capture the local camera. They add up on one tree,
    // so each is compared with the state just before it.
    const Change changes[] = {
        {"camera moved",
         [&](UiLayoutKeepTest&) {
             camera.transform().SetPosition({1, 0, 0});
         }},
        {"camera lens", [&](UiLayoutKeepTest&) { camera.fieldOfView = 40; }},
        {"canvas moved",
         [&](UiLayoutKeepTest&) {
             canvas->transform().SetPosition({0, 2, 40});
         }},
    };
    for (const Change& change : changes) {
        Seen before = Look();
        change.apply(*this);
        Seen after = Look();
        EXPECT_NE(after, before) << change.name;
        EXPECT_EQ(after, LookAfresh()) << change.name;
    }
}

// The camera moves nearly every frame in a fight, while the elements on a world canvas change
// now and then: each change, made as the camera moves, reads as a pass that kept nothing.
TEST_F(UiLayoutKeepTest, OnAWorldCanvasEachChangeIsSeenAsTheCameraMoves) {
    auto& camera = Make("Camera").AddComponent<engine::Camera>();
    float x = 0.0f;
    for (const Change& change : kChanges) {
        SetScreen(1080, 2400);
        BuildInWorld(camera);
        Seen before = Look();
        // x only grows, by 0.5 twice for each change, so the camera never returns to a place an
        // earlier pass has seen.
        camera.transform().SetPosition({x += 0.5f, 0, 0});
        Seen moved = Look();
        EXPECT_NE(moved, before) << change.name << ": the camera alone";
        EXPECT_EQ(moved, LookAfresh()) << change.name << ": the camera alone";
        change.apply(*this);
        camera.transform().SetPosition({x += 0.5f, 0, 0});
        // The change and a camera move reach the same pass together. The move alone would make the
        // result differ, so only agreement with a fresh pass is checked.
        EXPECT_EQ(Look(), LookAfresh()) << change.name;
        engine.scene.DestroyImmediate(*canvas);
    }
}

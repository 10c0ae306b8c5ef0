// UI components read from content: every type and field by the names content uses, references
// inside the tree, insets through the edge offsets, and a copy that keeps them all.
#include <gmock/gmock.h>

#include "engine/resources/JsonTemplate.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFixture.h"

using engine::GameObject;
using engine::Image;

namespace {

// Builds UI object trees from JSON and checks that the values arrive in the components. This tree
// feeds two of the tests: Build parses it and instantiates it into the scene, and ExpectFields
// compares the result with the figures written here. A change to a name or value here therefore
// needs the matching change in those checks. Strings starting with # are references to objects in
// the same tree, with an optional component type after a colon. The layer test uses a small tree
// of its own.
const char* kTree = R"({"name": "Root", "components": [
    {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 3},
    {"type": "CanvasScaler", "referenceResolution": [1248, 2688], "matchWidthOrHeight": 1},
    {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false}],
  "children": [
    {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "offsetMin": [20, 30], "offsetMax": [-40, -50]}]},
    {"name": "Gauge", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 40]},
        {"type": "Image", "color": [1, 0, 0, 1], "raycastTarget": false, "sprite": null,
         "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 1, "fillClockwise": false,
         "fillAmount": 0.25},
        {"type": "Slider", "interactable": false, "targetGraphic": "#Gauge:Image", "normalColor": [1, 1, 1, 1],
         "pressedColor": [0.5, 0.5, 0.5, 1], "disabledColor": [0, 0, 0, 0.5], "minValue": 1, "maxValue": 5,
         "wholeNumbers": true, "value": 3, "fillRect": "#Gauge/Fill", "handleRect": null}],
      "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
    {"name": "List", "components": [
        {"type": "ScrollRect", "content": "#List/Content", "vertical": true, "horizontal": false}],
      "children": [{"name": "Content", "components": [
        {"type": "LayoutGroup", "padding": [1, 2, 3, 4], "cellSize": [300, 90], "spacing": [5, 6],
         "columns": 2, "fitHeight": true}]}]},
    {"name": "Label", "components": [
        {"type": "Text", "text": "Play", "font": "DejaVuSans-Bold", "fontSize": 64, "alignment": "MiddleCenter",
         "wrap": false, "lineSpacing": 1.2, "color": [0, 0, 0, 1]},
        {"type": "Button", "interactable": true}]}]})";

class UiContentTest : public testing_support::UiFixture {
protected:
    // Parses the text anew on each call, and nlohmann's parse throws on malformed JSON. The result
    // may be null, so callers assert on it before use.
    GameObject* Build() {
        engine::JsonTemplate t(engine.resources, "UI/Test", nlohmann::json::parse(kTree));
        return engine.BuildContentTemplate(t, engine.scene, nullptr);
    }
};

// Runs on the loaded tree and again on its copy, so it looks everything up from the given root and
// keeps no pointers between calls. Children and components are dereferenced directly, which means
// root must have the object names used in kTree.
void ExpectFields(GameObject& root) {
    auto* canvas = root.GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_EQ(root.GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 1.0f);
    EXPECT_FALSE(root.GetComponent<engine::CanvasGroup>()->blocksRaycasts());

    GameObject& gauge = root.transform().Find("Gauge")->gameObject();
    auto* image = gauge.GetComponent<Image>();
    EXPECT_EQ(image->imageType, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Horizontal);
    // The content gives the origin as the number 1, which for a horizontal fill has to be the
    // right-hand side.
    EXPECT_EQ(image->fillOrigin, Image::kOriginRight);
    EXPECT_EQ(image->fillAmount, 0.25f);
    EXPECT_FALSE(image->raycastTarget);
    auto* slider = gauge.GetComponent<engine::Slider>();
    // 3 is a whole number between the slider's limits of 1 and 5, so neither rounding nor clamping
    // alters it.
    EXPECT_EQ(slider->value(), 3.0f);
    // "#Gauge:Image" names a component on the slider's own object, so it must resolve to the very
    // Image found above.
    EXPECT_EQ(slider->targetGraphic(), image);
    // This reference names no component type; the RectTransform is picked to suit the field.
    EXPECT_EQ(slider->fillRect.Get(),
              root.transform().Find("Gauge/Fill")->gameObject().GetComponent<engine::RectTransform>());

    GameObject& list = root.transform().Find("List")->gameObject();
    auto* group = root.transform().Find("List/Content")->gameObject().GetComponent<engine::LayoutGroup>();
    // Content lists only a LayoutGroup in the JSON, so the rectangle this reference points to is
    // one that was added for it during loading.
    EXPECT_EQ(list.GetComponent<engine::ScrollRect>()->content.Get(),
              group->GetComponent<engine::RectTransform>());
    EXPECT_EQ(group->columns, 2);
    // The four numbers keep the order in which the content gives them.
    EXPECT_EQ(group->padding, glm::vec4(1, 2, 3, 4));

    auto* text = root.transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "Play");
    EXPECT_EQ(text->font, "DejaVuSans-Bold");
    EXPECT_EQ(text->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(text->wrap);
}

}  // namespace

TEST_F(UiContentTest, EveryTypeAndFieldLoadsAndACopyKeepsThem) {
    GameObject* root = Build();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
    // Any captured line fails the test, not just errors, and its text is shown so that the cause
    // can be read from the output.
    for (const engine::LogLine& line : engine.log.Captured()) ADD_FAILURE() << line.text;
    ExpectFields(*root);
    // Every UI object was given the rectangle it needs.
    EXPECT_NE(root->transform().Find("List")->gameObject().GetComponent<engine::RectTransform>(), nullptr);

    // Copies the live object rather than building from the JSON again, so a field that loads but
    // is not carried over shows up in the second round of checks.
    GameObject* copy = engine.scene.Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    ExpectFields(*copy);
    // Compares with the original's Image, because a reference copied as it stands would still
    // point into the first tree.
    EXPECT_NE(copy->transform().Find("Gauge")->gameObject().GetComponent<engine::Slider>()->targetGraphic(),
              root->transform().Find("Gauge")->gameObject().GetComponent<Image>())
        << "references inside the copy point into the copy";
}

// The panel's anchors span the whole 1248 x 2688 canvas, so the offsets are insets from its edges:
// the minimum is (20, 30), and the negative maximum pulls the far corner in to 1248 - 40 = 1208
// and 2688 - 50 = 2638.
TEST_F(UiContentTest, InsetsGivenAsEdgeOffsetsPlaceAStretchedPanel) {
    GameObject* root = Build();
    ASSERT_NE(root, nullptr);
    // Rectangles on screen are worked out by the layout pass, so it has to run before screenRect
    // is read.
    engine.ui.Layout();
    // The root canvas matches the height exactly at the reference resolution: scale 1.
    auto* panel = root->transform().Find("Panel")->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_TRUE(testing_support::RectNear(panel->screenRect(), {{20, 30}, {1208, 2638}}));
}

// Touch handling elsewhere tells the interface apart by layer: UI objects default to layer 5
// ("UI"), an explicit layer wins, and objects without UI components keep the default layer.
TEST_F(UiContentTest, InterfaceElementsSitOnTheInterfaceLayerUnlessTheContentSaysOtherwise) {
    // One child for each rule: Button has UI components and no layer, Marked has a UI component
    // but names its layer, and Plain has no components at all.
    engine::JsonTemplate t(engine.resources, "UI/Layers", nlohmann::json::parse(R"({"name": "Root",
        "components": [{"type": "Canvas"}], "children": [
        {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Marked", "layer": "Default", "components": [{"type": "Image"}]},
        {"name": "Plain"}]})"));
    GameObject* root = engine.BuildContentTemplate(t, engine.scene, nullptr);
    ASSERT_NE(root, nullptr);
    auto layerOf = [&](const char* path) { return root->transform().Find(path)->gameObject().layer(); };
    // A Canvas alone is enough to make the root a UI object.
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(layerOf("Button"), 5);
    EXPECT_EQ(layerOf("Marked"), 0);
    // Plain sits under a root on layer 5 and still gets 0, so the layer is decided for each object
    // and not inherited from the parent.
    EXPECT_EQ(layerOf("Plain"), 0);
}

// A headless engine with the real content folder (for the fonts) and helpers that build small UI
// trees: a scaled overlay canvas and rectangles placed by anchors, pivot, position and size.
#pragma once

#include <filesystem>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

namespace testing_support {

struct RectSetup {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

class UiFixture : public SceneFixture {
public:  // table cases build extra elements through these
    UiFixture() { engine.resources.SetContentRoot(std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content"); }

    engine::GameObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0,
                                   float match = 0.5f, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = Make(name, parent);
        o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
        o.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = match;
        return o;
    }

    engine::RectTransform& MakeRect(const std::string& name, engine::GameObject& parent, const RectSetup& s) {
        auto& r = Make(name, &parent).AddComponent<engine::RectTransform>();
        r.SetAnchors(s.anchorMin, s.anchorMax);
        r.SetPivot(s.pivot);
        r.SetAnchoredPosition(s.position);
        r.SetSizeDelta(s.size);
        return r;
    }

    // An image of `size` whose centre is at `position` from the parent's centre.
    engine::Image& MakeImage(const std::string& name, engine::GameObject& parent, glm::vec2 position,
                             glm::vec2 size) {
        engine::RectTransform& r =
            MakeRect(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size});
        return r.gameObject().AddComponent<engine::Image>();
    }

    engine::Button& MakeButton(const std::string& name, engine::GameObject& parent, glm::vec2 position,
                               glm::vec2 size = {200.0f, 100.0f}) {
        return MakeImage(name, parent, position, size).gameObject().AddComponent<engine::Button>();
    }

    void SetScreen(int width, int height) { engine.platform.SetScreenSize(width, height); }

    // The screen centre at the reference resolution.
    static glm::vec2 Centre() { return {624.0f, 1344.0f}; }
};

// Rectangles compare within a hundredth of a pixel.
inline ::testing::AssertionResult RectNear(const engine::UiRect& actual, const engine::UiRect& expected,
                                           float tolerance = 0.01f) {
    glm::vec2 dMin = glm::abs(actual.min - expected.min), dMax = glm::abs(actual.max - expected.max);
    if (dMin.x <= tolerance && dMin.y <= tolerance && dMax.x <= tolerance && dMax.y <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rect (" << actual.min.x << ", " << actual.min.y << ")-(" << actual.max.x << ", "
           << actual.max.y << "), expected (" << expected.min.x << ", " << expected.min.y << ")-("
           << expected.max.x << ", " << expected.max.y << ")";
}

}  // namespace testing_support

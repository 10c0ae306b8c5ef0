// The garage framed for any window shape in the real scene: on a portrait phone, a landscape
// desktop window and a square one, and in a window turned from one shape to another while the
// garage shows, every cell of the grid with what stands on it shows on screen and clear of the
// home menu's title and buttons, and the grid is not shrunk to nothing.
#include <gmock/gmock.h>

#include "combat/Cam.h"
#include "engine/camerarig/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/MainSceneFixture.h"
#include "merge/MergeDemoScript.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridSlot.h"

namespace {

struct WindowCase {
    const char* name;
    int width, height;
    int firstWidth = 0, firstHeight = 0;  // the window's shape before it was turned, if it was
};

class GarageCameraFitTest : public testing_support::MainSceneFixture,
                            public testing::WithParamInterface<WindowCase> {};

TEST_P(GarageCameraFitTest, EveryCellShowsClearOfTheMenu) {
    const WindowCase& window = GetParam();
    if (window.firstWidth > 0) {
        engine.platform.SetScreenSize(window.firstWidth, window.firstHeight);
        Load();
        Frames(90);
        engine.platform.SetScreenSize(window.width, window.height);
    } else {
        engine.platform.SetScreenSize(window.width, window.height);
        Load();
    }
    Frames(90);  // the camera rig settles on the merge camera
    Zolva::MergeGrid& grid = *Zolva::MergeDemoScript::Of(Zolva::ZolvaBehaviour::GAME)->mergeGrid();
    engine::Camera& camera = *Zolva::ZolvaBehaviour::CAM->zolvaCamera;
    const glm::vec2 screen = camera.ScreenSize();
    std::vector<engine::UiRect> menu;
    for (const char* path : {"MainCanvas/MenuHome/Title", "MainCanvas/MenuHome/ButtonPlay",
                             "MainCanvas/MenuHome/Window_Merge/ButtonGarage", "MainCanvas/MenuHome/ButtonSetting"}) {
        engine::RectTransform* rect = engine.ui.FindElement(path);
        ASSERT_NE(rect, nullptr) << path;
        menu.push_back(rect->screenRect());
    }
    const glm::vec2 step = grid.cellSize() * grid.cellScale();
    float smallest = 1e9f;
    for (int y = 0; y < grid.gridSize().y; ++y)
        for (int x = 0; x < grid.gridSize().x; ++x) {
            const glm::vec3 c = grid.GetSlot(x, y, true)->transform().position();
            // The cell's footprint and a spinner's height above it.
            engine::UiRect cell{glm::vec2(1e9f), glm::vec2(-1e9f)};
            for (glm::vec3 d : {glm::vec3(-0.5f, 0, -0.5f), glm::vec3(0.5f, 0, -0.5f), glm::vec3(-0.5f, 0, 0.5f),
                                glm::vec3(0.5f, 0, 0.5f), glm::vec3(0, 1.6f, 0)}) {
                const glm::vec2 p{camera.WorldToScreenPoint(c + d * glm::vec3(step.x, 1.0f, step.y))};
                cell.min = glm::min(cell.min, p);
                cell.max = glm::max(cell.max, p);
            }
            EXPECT_TRUE(cell.min.x >= 0 && cell.min.y >= 0 && cell.max.x <= screen.x && cell.max.y <= screen.y)
                << "cell " << x << "," << y << " leaves the screen";
            for (const engine::UiRect& r : menu) {
                const engine::UiRect overlap = cell.Intersect(r);
                EXPECT_FALSE(overlap.width() > 0 && overlap.height() > 0)
                    << "cell " << x << "," << y << " is behind a menu element";
            }
            smallest = std::min(smallest, cell.width());
        }
    EXPECT_GT(smallest, screen.x * 0.04f) << "the grid is framed too small to play";
}

INSTANTIATE_TEST_SUITE_P(Windows, GarageCameraFitTest,
                         testing::Values(WindowCase{"PortraitPhone", 540, 1170}, WindowCase{"Landscape", 1200, 700},
                                         WindowCase{"Square", 900, 900},
                                         WindowCase{"TurnedToLandscape", 1200, 700, 540, 1170}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

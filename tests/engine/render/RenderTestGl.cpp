// The GL renderer on a real context (offscreen, or Xvfb when a display is set): one frame of a
// small scene, read back and checked pixel by pixel, and a screenshot read back from its file.
// Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/camerarig/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::GameObject;
using engine::MeshRenderer;

// The clear colour the tests compare with wherever nothing should be drawn. Its channels all
// differ, so swapped channels would show up too.
constexpr glm::vec4 kBackground{0.1f, 0.2f, 0.3f, 1.0f};

// Each test gets its own engine, hidden window and camera at z = -5, from which a box at the
// origin shows its face at z = -0.5. A test builds its scene, calls Draw, then samples the pixels
// kept from that frame.
class RenderGlTest : public testing::Test {
protected:
    // The video driver has to be in the environment before the window opens. The last argument of
    // setenv, 0, keeps an SDL_VIDEODRIVER that the caller has already set.
    void SetUp() override {
        // Without a display, SDL's offscreen driver still gives a GL context.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine.log.SetStderrEnabled(false);
        engine.log.StartCapture();
        engine::WindowConfig config;
        config.width = 120;
        config.height = 200;
        config.hidden = true;
        config.vsync = false;
        // Skipping returns from SetUp and the test body does not run, but TearDown still does,
        // with gl and camera null. TearDown must therefore use neither.
        if (!window.Open(config)) GTEST_SKIP() << "no GL context here";
        auto renderer =
            engine::GlRenderer::Create(&engine::Window::GetProcAddress, window.isGles(), engine.log);
        ASSERT_NE(renderer, nullptr) << Errors();
        // Taken before the move below: the engine owns the renderer, and gl only points at it
        // until TearDown replaces it.
        gl = renderer.get();
        engine.renderer = std::move(renderer);
        window.Attach(engine);
        GameObject& eye = engine.scene.CreateObject("Camera");
        eye.transform().SetPosition({0.0f, 0.0f, -5.0f});
        camera = &eye.AddComponent<engine::Camera>();
        camera->backgroundColor = kBackground;
    }

    // Replacing the renderer here destroys the GL one. Left to the member destructors it would go
    // too late, since window is declared after engine and so is destroyed first.
    void TearDown() override {
        engine.Shutdown();
        // GL objects go while the context is still there.
        engine.renderer = std::make_unique<engine::NullRenderer>(engine.log);
    }

    // Joins every captured log line, whatever its level, for use in failure messages. It relies on
    // the StartCapture call in SetUp.
    std::string Errors() const {
        std::string all;
        for (const engine::LogLine& l : engine.log.Captured()) all += l.text + "\n";
        return all;
    }

    // The size is the full extent: a unit box at the origin reaches from -0.5 to 0.5 on each axis.
    // The component is returned so that a test can go on to change its material or shadow.
    MeshRenderer& Box(const glm::vec3& position, const glm::vec3& size, const glm::vec4& colour) {
        auto& r = engine.scene.CreateObject("box").AddComponent<MeshRenderer>();
        engine::MeshShape shape;
        shape.kind = "box";
        shape.size = size;
        r.SetShape(shape);
        r.material().SetColor(colour);
        r.transform().SetPosition(position);
        return r;
    }

    // Draws one frame and keeps its pixels.
    void Draw() {
        engine.Tick(1.0f / 60.0f);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with
        // the pixels it had before.
        ASSERT_TRUE(gl->ReadPixels(width, height, pixels));
    }

    // Pixel at column x, row y counted from the bottom (screen convention).
    glm::ivec4 Pixel(int x, int y) const {
        // The rows are stored top first with four bytes a pixel, so y is flipped. In a 120 by 200
        // image, Pixel(1, 1) is in row 198 and starts at byte (198 * 120 + 1) * 4 = 95044. Valid
        // only after Draw, and for x and y inside the image.
        size_t i =
            (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // Projects with the camera as it stands now, so it must not have moved since the last Draw.
    // The fractions of the screen point are cut off.
    glm::ivec4 PixelAt(const glm::vec3& world) const {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    glm::ivec4 Centre() const { return Pixel(width / 2, height / 2); }
    static glm::ivec4 Bytes(const glm::vec4& c) { return glm::ivec4(glm::round(c * 255.0f)); }
    // Every channel, alpha included, has to be within the tolerance. With 2, a channel of 26
    // matches 28 but not 29, which absorbs rounding in blending and in Bytes.
    static bool Near(const glm::ivec4& a, const glm::ivec4& b, int tolerance = 2) {
        return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec4(tolerance)));
    }

    // The order matters: window is constructed with engine.log, so engine has to come first.
    engine::Engine engine;
    engine::Window window{engine.log};
    engine::GlRenderer* gl = nullptr;
    engine::Camera* camera = nullptr;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// The lambda lets Near's default tolerance apply, as the predicate is called with just two
// arguments. Colours must be passed as glm::ivec4(...): the commas of a bare braced list would
// split the macro's arguments.
#define EXPECT_PIXEL(actual, expected)                                                                      \
    EXPECT_PRED2([](const glm::ivec4& a, const glm::ivec4& b) { return RenderGlTest::Near(a, b); }, actual, \
                 expected)

TEST_F(RenderGlTest, BoxInFrontOfTheCameraIsLitOverTheBackground) {
    Box({0, 0, 0}, glm::vec3(1.0f), {1, 0, 0, 1});
    Draw();
    EXPECT_EQ(width, window.drawableSize().x);
    glm::ivec4 centre = Centre();
    // Ambient plus the directional light on the face turned toward the camera.
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.g, 10);
    EXPECT_LT(centre.b, 10);
    EXPECT_PIXEL(Pixel(1, 1), Bytes(kBackground));
    EXPECT_PIXEL(Pixel(width - 2, height - 2), Bytes(kBackground));
    EXPECT_EQ(gl->stats().meshes, 1);
}

TEST_F(RenderGlTest, MeshesOutOfViewAreNotDrawnButStillCastTheirShadows) {
    camera->transform().SetPosition({0.0f, 6.0f, 0.0f});
    // Looking straight down, the view direction runs along the y axis, so z is given as the up
    // direction instead.
    camera->transform().LookAt(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f});
    Box({0, -0.1f, 0}, {10.0f, 0.2f, 10.0f}, {1, 1, 1, 1});
    Box({0, 8.0f, 0}, glm::vec3(1.0f), {1, 0, 0, 1});    // behind the camera
    Box({40.0f, 0, 0}, glm::vec3(1.0f), {1, 0, 0, 1});   // far to one side
    Box({0, 0, 0}, {100.0f, 0.1f, 0.1f}, {0, 1, 0, 1});  // its middle in view, its ends far out
    // Out of view itself, its shadow (wider than the view here) still lies on the floor.
    MeshRenderer& caster = Box({6.0f, 0.1f, 0}, glm::vec3(0.2f), {1, 1, 1, 1});
    caster.castShadow = true;
    caster.shadowRadius = 8.0f;
    Draw();
    // Of the five boxes only the floor and the long green bar count. The shadow is counted
    // separately, although its caster is not among the meshes.
    EXPECT_EQ(gl->stats().meshes, 2);
    EXPECT_EQ(gl->stats().shadows, 1);
    EXPECT_GT(Centre().g, 100);
}

TEST_F(RenderGlTest, OneSidedSurfaceShowsFromItsFrontOnly) {
    auto& disc = engine.scene.CreateObject("disc").AddComponent<MeshRenderer>();
    engine::MeshShape ring;
    ring.kind = "ring";
    ring.radius = 3.0f;  // a disc facing up
    disc.SetShape(ring);
    disc.material().SetColor({1, 1, 1, 1});
    struct Case {
        float height;
        bool seen;
    } cases[] = {{4.0f, true}, {-4.0f, false}};
    // The same disc stays in place while the camera moves from above it to below, so only the side
    // being seen changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        camera->transform().SetPosition({0.0f, c.height, 0.0f});
        camera->transform().LookAt(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f});
        Draw();
        if (c.seen)
            EXPECT_GT(Centre().g, 200);
        else
            EXPECT_PIXEL(Centre(), Bytes(kBackground));
    }
}

TEST_F(RenderGlTest, EmissionShinesOnlyWhileItsKeywordIsOn) {
    // A black base colour leaves lighting nothing to reflect, so the centre shows the emission
    // alone. The first frame has the emission colour set but the keyword off, and must stay black.
    MeshRenderer& box = Box({0, 0, 0}, glm::vec3(1.0f), {0, 0, 0, 1});
    box.material().SetColor(engine::Material::kEmissionColor, {0, 1, 0, 1});
    Draw();
    EXPECT_PIXEL(Centre(), glm::ivec4(0, 0, 0, 255));
    box.material().EnableKeyword(engine::Material::kEmissionKeyword);
    Draw();
    EXPECT_PIXEL(Centre(), glm::ivec4(0, 255, 0, 255));
}

TEST_F(RenderGlTest, MaterialAlphaBlendsWithWhatIsBehind) {
    MeshRenderer& box = Box({0, 0, 0}, glm::vec3(1.0f), {1, 1, 1, 0.0f});
    Draw();
    EXPECT_PIXEL(Centre(), Bytes(kBackground));
    box.material().SetAlpha(0.5f);
    Draw();
    glm::ivec4 c = Centre();
    // White lit to a full 255 and mixed half and half with the background's red of 26 would give
    // about 140. The bounds, 66 and 200, leave room for the shading.
    EXPECT_GT(c.r, Bytes(kBackground).r + 40);
    EXPECT_LT(c.r, 200);
}

TEST_F(RenderGlTest, OutlineModesAgainstAnOccluder) {
    MeshRenderer& target = Box({0, 0, 0}, glm::vec3(1.0f), {1, 0, 0, 1});
    // A blue wall nearer the camera hides the right edge of the box.
    Box({1.2f, 0, -2.0f}, {2.0f, 4.0f, 0.1f}, {0, 0, 1, 1});
    auto& outline = target.gameObject().AddComponent<engine::Outline>();
    outline.outlineColor = {0, 1, 0, 1};
    outline.outlineWidth = 4.0f;
    const glm::ivec4 green{0, 255, 0, 255};
    // Two pixels outside the left (open) and right (hidden) silhouette edges of the box's front.
    auto rim = [&](float side) {
        // The side, -1 or 1, picks the edge and also the direction of the step outward. It reads
        // the latest frame, so call it after Draw.
        glm::vec3 edge = camera->WorldToScreenPoint({0.5f * side, 0.0f, -0.5f});
        return Pixel(static_cast<int>(edge.x + 2.0f * side), static_cast<int>(edge.y));
    };
    struct Case {
        engine::OutlineMode mode;
        bool leftGreen, rightGreen;
    } cases[] = {{engine::OutlineMode::OutlineAll, true, true},
                 {engine::OutlineMode::OutlineVisible, true, false},
                 {engine::OutlineMode::OutlineHidden, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        outline.outlineMode = c.mode;
        Draw();
        EXPECT_EQ(Near(rim(-1.0f), green), c.leftGreen);
        EXPECT_EQ(Near(rim(1.0f), green), c.rightGreen);
        EXPECT_GT(Centre().r, 150);  // the box itself is never covered
        // Twelve pixels out is well past the rim, so the outline must have ended by there.
        glm::vec3 edge = camera->WorldToScreenPoint({-0.5f, 0.0f, -0.5f});
        EXPECT_PIXEL(Pixel(static_cast<int>(edge.x) - 12, static_cast<int>(edge.y)), Bytes(kBackground));
    }
    outline.SetMaterialsActive(false);
    Draw();
    EXPECT_PIXEL(rim(-1.0f), Bytes(kBackground));
}

TEST_F(RenderGlTest, ParticlesAddLightWhereTheyAre) {
    GameObject& fx = engine.scene.CreateObject("fx");
    auto& p = fx.AddComponent<engine::ParticleSystem>();
    // Clears whatever the system began by itself on being added, so that exactly the three emitted
    // below are counted.
    p.Stop(true);
    p.additive = true;
    // No speed and equal start and end values keep the particles at the origin with one look,
    // whatever their age when drawn.
    p.startSpeed = 0.0f;
    p.startSize = p.endSize = 1.0f;
    p.startColor = p.endColor = {1, 1, 1, 1};
    p.Emit(3);
    Draw();
    EXPECT_GT(Centre().r, Bytes(kBackground).r + 100);
    EXPECT_PIXEL(Pixel(2, 2), Bytes(kBackground));
    EXPECT_EQ(gl->stats().particles, 3);
}

TEST_F(RenderGlTest, BlobShadowDarkensTheGroundUnderItsCaster) {
    camera->transform().SetPosition({0.0f, 6.0f, 0.0f});
    camera->transform().LookAt(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f});
    Box({0, -0.1f, 0}, {10.0f, 0.2f, 10.0f}, {1, 1, 1, 1});
    MeshRenderer& caster = Box({0, 0.1f, 0}, glm::vec3(0.2f), {1, 1, 1, 1});
    caster.castShadow = true;
    caster.shadowRadius = 1.5f;
    Draw();
    // At x = 0.6 the ground is clear of the caster, whose side is at 0.1, but within the shadow
    // radius of 1.5. At 2.5 it is outside the shadow.
    glm::ivec4 shaded = PixelAt({0.6f, 0.0f, 0.0f});
    glm::ivec4 open = PixelAt({2.5f, 0.0f, 0.0f});
    EXPECT_LT(shaded.r, open.r - 20);
    EXPECT_EQ(gl->stats().shadows, 1);
}

TEST_F(RenderGlTest, UiImageDrawsOverTheSceneWithItsSpriteUpright) {
    Box({0, 0, 0}, glm::vec3(3.0f), {1, 0, 0, 1});
    GameObject& canvas = engine.scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& picture = engine.scene.CreateObject("Picture", &canvas.transform());
    auto& rect = picture.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({40.0f, 40.0f});
    auto& image = picture.AddComponent<engine::Image>();
    engine::Texture sprite;
    // Without smoothing the two texels do not blend, so each half of the image has one flat
    // colour.
    sprite.smooth = false;
    // Top row white, bottom row blue.
    sprite.SetPixels(1, 2, {255, 255, 255, 255, 0, 0, 255, 255});
    // The image is given a pointer to this local, so the sprite has to outlive the Draw below.
    image.SetSprite(&sprite);
    Draw();
    // The picture reaches 20 pixels from the centre: 10 up or down is the middle of a half, and 30
    // to the side is past its edge.
    EXPECT_PIXEL(Pixel(width / 2, height / 2 + 10), glm::ivec4(255, 255, 255, 255));
    EXPECT_PIXEL(Pixel(width / 2, height / 2 - 10), glm::ivec4(0, 0, 255, 255));
    EXPECT_GT(Pixel(width / 2 + 30, height / 2).r, 150);  // the box around it
}

TEST_F(RenderGlTest, ScreenshotFileHoldsTheFrameTopRowFirst) {
    Box({0, 1.5f, 0}, glm::vec3(1.0f), {1, 0, 0, 1});  // in the upper half of the screen
    Draw();
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("shot_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(engine.renderer->Screenshot(file)) << Errors();
    std::unique_ptr<engine::Object> loaded = engine::Texture::LoadFile(file, engine.log);
    // Removed before the checks, so a failed ASSERT leaves no file behind.
    std::filesystem::remove(file);
    auto* shot = dynamic_cast<engine::Texture*>(loaded.get());
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width(), width);
    ASSERT_EQ(shot->height(), height);
    // PNG is lossless and no frame is ticked in between, so the file must match the last Draw byte
    // for byte.
    EXPECT_EQ(shot->pixels(), pixels);
    glm::vec3 box = camera->WorldToScreenPoint({0, 1.5f, 0});
    int rowFromTop = height - 1 - static_cast<int>(box.y);
    EXPECT_GT(shot->PixelAt(static_cast<int>(box.x), rowFromTop).r, 150);
    // The mirrored row must be background, which a file stored upside down would fail. With a
    // height of 200 and box.y at 150, the box is in row 49 and its mirror is row 150.
    EXPECT_PIXEL(glm::ivec4(shot->PixelAt(width / 2, height - 1 - rowFromTop)), Bytes(kBackground));
}

}  // namespace

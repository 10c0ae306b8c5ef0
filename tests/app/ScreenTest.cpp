// The game's real scene drawn by the GL renderer into a hidden 540 x 1170 window (offscreen, or
// Xvfb when a display is set): the home screen read back pixel by pixel (the arena's centre shows
// its lit floor mark, the play button its own colour, a blob shadow lies on the arena's ground),
// and the window's back key leaving a fight. Skipped where no GL context exists.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/App.h"
#include "app/SceneLoader.h"
#include "support/Consent.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/camerarig/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Game.h"
#include "framework/GameTypes.h"

namespace {

class ScreenTest : public testing::Test {
protected:
    void SetUp() override {
        // Without a display, SDL's offscreen driver still gives a GL context.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        engine.log.SetStderrEnabled(false);
        engine.resources.SetContentRoot(std::filesystem::path(SPINFORGE_SOURCE_DIR) / "content");
        Zolva::RegisterGameTypes(engine);
        engine::WindowConfig config;
        config.hidden = true;
        config.vsync = false;
        if (!window.Open(config)) GTEST_SKIP() << "no GL context here";
        auto renderer =
            engine::GlRenderer::Create(&engine::Window::GetProcAddress, window.isGles(), engine.log);
        ASSERT_NE(renderer, nullptr);
        gl = renderer.get();
        engine.renderer = std::move(renderer);
        window.Attach(engine);
        testing_support::AnswerConsent(engine.prefs());
        ASSERT_NE(app::LoadScene(engine), nullptr);
    }

    void TearDown() override {
        engine.Shutdown();
        // GL objects go while the context is still there.
        engine.renderer = std::make_unique<engine::NullRenderer>(engine.log);
    }

    void Draw(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
        ASSERT_TRUE(gl->ReadPixels(width, height, pixels));
    }

    // Pixel at a screen point (origin bottom-left, as the camera and the UI give them), 0..1.
    glm::vec3 Pixel(glm::vec2 screen) const {
        int x = static_cast<int>(screen.x), y = height - 1 - static_cast<int>(screen.y);
        EXPECT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << x << ", " << y;
        if (x < 0 || x >= width || y < 0 || y >= height) return glm::vec3(-1.0f);
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
    }

    engine::RenderLighting Lighting() {
        for (engine::Component* c : engine.scene.OrderedComponents())
            if (auto* light = dynamic_cast<engine::Light*>(c); light && light->isActiveAndEnabled())
                return light->lighting();
        return {};
    }

    // The home camera turned from the garage to the arena it used to show: these checks read
    // the arena's marks and ground.
    void LookAtArena() {
        Object("Garage").SetActive(false);
        engine::Transform& merge = Object("VirtualCam_Merge").transform();
        merge.SetPosition({0.0f, 14.0f, -9.0f});
        merge.SetEulerAngles({58.0f, 0.0f, 0.0f});
    }

    engine::GameObject& Object(const char* name) {
        engine::GameObject* object = engine.scene.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    engine::Engine engine;
    engine::Window window{engine.log};
    engine::GlRenderer* gl = nullptr;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

#define EXPECT_COLOUR_NEAR(actual, expected, tolerance)                                         \
    EXPECT_LE(glm::length(glm::vec3(actual) - glm::vec3(expected)), tolerance)                  \
        << "got (" << (actual).r << ", " << (actual).g << ", " << (actual).b << "), expected (" \
        << (expected).r << ", " << (expected).g << ", " << (expected).b << ")"

TEST_F(ScreenTest, HomeScreenShowsTheArenaCentreAndThePlayButton) {
    LookAtArena();
    Draw(3);
    ASSERT_EQ(width, window.drawableSize().x);
    engine::Camera* camera = engine::Renderer::FindCamera(engine.scene);
    ASSERT_NE(camera, nullptr);

    // The centre mark faces up: its colour lit by the ambient term and the directional light.
    engine::Transform* mark = Object("FloorMarks").transform().Find("Centre");
    ASSERT_NE(mark, nullptr);
    glm::vec3 colour = glm::vec3(mark->gameObject().GetComponent<engine::MeshRenderer>()->material().color());
    engine::RenderLighting light = Lighting();
    float diffuse = std::max(glm::dot(glm::vec3(0, 1, 0), -glm::normalize(light.direction)), 0.0f);
    glm::vec3 lit =
        glm::min(colour * (light.ambientColor + light.color * light.intensity * diffuse), glm::vec3(1));
    glm::vec3 centre = camera->WorldToScreenPoint(glm::vec3(0.0f));
    ASSERT_GT(centre.z, 0.0f);
    EXPECT_COLOUR_NEAR(Pixel(glm::vec2(centre)), lit, 0.05f);
    EXPECT_GT(glm::length(lit - glm::vec3(camera->backgroundColor)), 0.2f)
        << "the check must tell them apart";

    // The play button: its image's colour on the white sprite, left of its label.
    engine::GameObject& play = Object("ButtonPlay");
    const engine::UiRect& rect = play.GetComponent<engine::RectTransform>()->screenRect();
    ASSERT_GT(rect.max.x - rect.min.x, 10.0f);
    glm::vec2 inside{rect.min.x + 0.15f * (rect.max.x - rect.min.x), 0.5f * (rect.min.y + rect.max.y)};
    glm::vec3 button = glm::vec3(play.GetComponent<engine::Image>()->color);
    EXPECT_COLOUR_NEAR(Pixel(inside), button, 0.03f);
    // Just outside the button the scene shows through instead.
    EXPECT_GT(glm::length(Pixel({rect.min.x - 6.0f, inside.y}) - button), 0.15f);
}

// A blob shadow lies on the arena's ground (the "Terrain" layer) under its caster, however high
// the caster floats; higher casters give fainter shadows.
TEST_F(ScreenTest, ShadowLiesOnTheArenaUnderItsCaster) {
    LookAtArena();
    Draw(3);
    engine::Camera* camera = engine::Renderer::FindCamera(engine.scene);
    ASSERT_NE(camera, nullptr);
    // A floor point beside the caster's foot; the ray from it to the camera passes the caster's
    // height well away from the caster, so only a shadow on the ground darkens it.
    glm::vec2 ground = glm::vec2(camera->WorldToScreenPoint({1.8f, 0.02f, 0.5f}));
    glm::vec3 bare = Pixel(ground);

    auto& caster = engine.scene.CreateObject("Caster").AddComponent<engine::MeshRenderer>();
    engine::MeshShape box;
    box.kind = "box";
    box.size = glm::vec3(0.2f);
    caster.SetShape(box);
    caster.castShadow = true;
    caster.shadowRadius = 1.0f;
    caster.transform().SetPosition({1.5f, 1.5f, 0.5f});
    Draw(1);
    glm::vec3 shaded = Pixel(ground);
    for (int c = 0; c < 3; ++c) {
        EXPECT_LT(shaded[c], bare[c] * 0.95f) << c;
        EXPECT_GT(shaded[c], bare[c] * 0.7f) << c;
    }
}

// The back key reaches the program as the in-game back button: the fight is left for home. Held
// keys repeat; only the first press counts, and at home the key does nothing.
TEST_F(ScreenTest, BackKeyLeavesTheFightForHome) {
    using States = Zolva::Game::States;
    int backs = 0;
    window.onBack = [&] {
        ++backs;
        app::PressInGameBack();
    };
    auto pressKey = [&](SDL_Keycode key, bool repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        window.PollEvents(engine);
        Draw(1);
    };
    Draw(2);
    Zolva::Game& game = *Zolva::ZolvaBehaviour::GAME;
    pressKey(SDLK_ESCAPE, false);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(game.state(), States::Home);

    engine.input.UseSource(engine::InputSourceKind::Script);
    engine.input.scripted.Click("MainCanvas/MenuHome/ButtonPlay");
    Draw(3);
    ASSERT_EQ(game.state(), States::Playing);
    pressKey(SDLK_ESCAPE, true);
    pressKey(SDLK_SPACE, false);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(game.state(), States::Playing);
    pressKey(SDLK_ESCAPE, false);
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(game.state(), States::Home);
}

}  // namespace

// The render components without a GL context: particles in scaled time and their presets,
// shared procedural meshes, outline renderer lists, the live camera, UI quad clipping,
// textures and the null renderer.
#include <gmock/gmock.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/camerarig/Camera.h"
#include "engine/render/GlCache.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/resources/JsonTemplate.h"
#include "support/SceneFixture.h"

using engine::ParticleSystem;

namespace {

class RenderTest : public testing_support::SceneFixture {
protected:
    ParticleSystem& MakeParticles(int burst, float rate, float lifetime, bool looping) {
        auto& p = Make("fx").AddComponent<ParticleSystem>();
        p.Stop(true);
        p.burstCount = burst;
        p.rateOverTime = rate;
        p.startLifetime = lifetime;
        p.looping = looping;
        p.duration = 1.0f;
        return p;
    }
};

// ---- particles ---------------------------------------------------------------------------------

TEST_F(RenderTest, ParticlesBurstThenEmitAtTheirRateAndDieAfterTheirLifetime) {
    ParticleSystem& p = MakeParticles(5, 30.0f, 0.5f, true);
    p.Play();
    EXPECT_EQ(p.particleCount(), 5);
    Frames(15);  // 0.25 s: the burst plus about 7 from the rate
    EXPECT_NEAR(p.particleCount(), 5 + 7, 1);
    Frames(30);  // 0.75 s: the burst has died; the rate keeps about 0.5 s worth alive
    EXPECT_NEAR(p.particleCount(), 15, 1);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(RenderTest, ParticlesStandStillWhileTimeIsStopped) {
    ParticleSystem& p = MakeParticles(4, 0.0f, 0.1f, true);
    p.startSpeed = 1.0f;
    p.Play();
    engine.time.timeScale = 0.0f;
    glm::vec3 before = p.particles().front().position;
    Frames(60);
    ASSERT_EQ(p.particleCount(), 4);
    EXPECT_EQ(p.particles().front().position, before);
    engine.time.timeScale = 1.0f;
    Frames(10);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(RenderTest, OneShotParticlesStopPlayingWhenTheirCycleAndParticlesAreOver) {
    ParticleSystem& p = MakeParticles(10, 0.0f, 0.5f, false);
    p.Play();
    Frames(66);  // 1.1 s: the cycle is over, the burst died at 0.5 s
    EXPECT_FALSE(p.isEmitting());
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(RenderTest, StopLetsParticlesFinishUnlessCleared) {
    ParticleSystem& p = MakeParticles(8, 20.0f, 1.0f, true);
    p.Play();
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    Frames(6);
    EXPECT_EQ(p.particleCount(), 8);  // no new ones, the old ones still alive
    p.Stop(true);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(RenderTest, ParticlesNeverExceedTheirMaximum) {
    ParticleSystem& p = MakeParticles(0, 1000.0f, 5.0f, true);
    p.maxParticles = 25;
    p.Play();
    p.Emit(100);
    Frames(30);
    EXPECT_EQ(p.particleCount(), 25);
}

TEST_F(RenderTest, DisablingTheObjectClearsItsParticlesAndEnablingPlaysAgain) {
    ParticleSystem& p = MakeParticles(6, 0.0f, 1.0f, true);
    p.Play();
    p.gameObject().SetActive(false);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    p.gameObject().SetActive(true);  // playOnAwake plays on every enable
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 6);
}

// Systems of different lives share the engine's store (past its first capacity): each counts and
// reads only its own particles, which stay near their own emitter as others die around them.
TEST_F(RenderTest, SystemsShareTheStoreAndEachKeepsItsOwnParticles) {
    struct Case {
        int burst;
        float lifetime;
        int aliveAfterQuarterSecond, aliveAfterOneSecond;
    };
    const Case cases[] = {{10, 0.1f, 0, 0}, {300, 0.5f, 300, 0}, {400, 1.5f, 400, 400}};
    std::vector<ParticleSystem*> systems;
    for (const Case& c : cases) {
        ParticleSystem& p = MakeParticles(c.burst, 0.0f, c.lifetime, false);
        p.maxParticles = c.burst;
        p.startSpeed = 1.0f;
        p.transform().SetPosition({10.0f * static_cast<float>(systems.size()), 0.0f, 0.0f});
        p.Play();
        systems.push_back(&p);
    }
    EXPECT_EQ(engine.particles.size(), 710u);
    auto check = [&](int Case::*alive) {
        size_t total = 0;
        for (size_t k = 0; k < systems.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(systems[k]->particleCount(), cases[k].*alive);
            std::vector<engine::Particle> own = systems[k]->particles();
            EXPECT_EQ(static_cast<int>(own.size()), cases[k].*alive);
            for (const engine::Particle& q : own)
                EXPECT_LT(glm::distance(q.position, systems[k]->transform().position()), 1.1f);
            total += own.size();
        }
        EXPECT_EQ(engine.particles.size(), total);
    };
    Frames(15);
    check(&Case::aliveAfterQuarterSecond);
    Frames(45);
    check(&Case::aliveAfterOneSecond);
}

// Clearing, disabling or destroying a system takes its particles away at once, wherever they lie
// in the store, and a slot given back starts empty for the next system.
TEST_F(RenderTest, ParticlesLetGoOfVanishAtOnceAndTheirSlotStartsEmpty) {
    ParticleSystem& a = MakeParticles(0, 0.0f, 1.0f, false);
    ParticleSystem& b = MakeParticles(0, 0.0f, 1.0f, false);
    a.Emit(5);
    b.Emit(5);
    auto drawn = [this] {
        int n = 0;
        engine.particles.ForEach([&n](const ParticleSystem&, const engine::Particle&) { ++n; });
        return n;
    };
    a.Clear();  // a's particles lie before b's
    EXPECT_EQ(a.particleCount(), 0);
    EXPECT_TRUE(a.particles().empty());
    EXPECT_EQ(b.particleCount(), 5);
    EXPECT_EQ(drawn(), 5);
    a.Emit(3);
    Frames(1);
    EXPECT_EQ(engine.particles.size(), 8u);
    b.gameObject().SetActive(false);
    EXPECT_EQ(a.particleCount(), 3);
    EXPECT_EQ(drawn(), 3);
    engine.scene.Destroy(a.gameObject());
    Frames(1);
    EXPECT_EQ(engine.particles.size(), 0u);
    ParticleSystem& c = MakeParticles(0, 0.0f, 1.0f, false);
    EXPECT_EQ(c.particleCount(), 0);
    c.Emit(4);
    c.Stop(true);  // just emitted: gone from the store at once
    EXPECT_EQ(engine.particles.size(), 0u);
}

// Particles of one look born at different times share the store's arrays: each keeps its own age
// (at a speed of 1 m/s with no drag, its distance from the emitter) and dies at the end of its own
// life, while bursts are born, cleared and taken back among them and the arrays fill past their
// first capacity.
TEST_F(RenderTest, ParticlesOfOneLookBornAtDifferentTimesEachLiveTheirOwnLife) {
    constexpr float kLife = 0.25f;  // 15 frames
    auto make = [this](int burst, float rate, float x) -> ParticleSystem& {
        ParticleSystem& p = MakeParticles(burst, rate, kLife, rate > 0.0f);
        p.maxParticles = 1000;
        p.startSpeed = 1.0f;
        p.speedRandomness = 0.0f;
        p.transform().SetPosition({x, 0.0f, 0.0f});
        return p;
    };
    ParticleSystem& stream = make(0, 1200.0f, 0.0f);  // 20 a frame: about 300 alive
    ParticleSystem& early = make(50, 0.0f, 10.0f);
    ParticleSystem& cleared = make(40, 0.0f, 20.0f);
    ParticleSystem& takenBack = make(30, 0.0f, 30.0f);
    stream.Play();
    auto checkAll = [&] {
        size_t total = 0;
        for (ParticleSystem* p : {&stream, &early, &cleared, &takenBack}) {
            std::vector<engine::Particle> own = p->particles();
            ASSERT_EQ(static_cast<int>(own.size()), p->particleCount());
            for (const engine::Particle& q : own) {
                ASSERT_LT(q.age, kLife);
                ASSERT_NEAR(glm::distance(q.position, p->transform().position()), q.age, 1e-4f);
            }
            total += own.size();
        }
        EXPECT_EQ(engine.particles.size(), total);
    };
    for (int frame = 1; frame <= 40; ++frame) {
        if (frame == 3) early.Play();
        if (frame == 6) cleared.Play();
        if (frame == 7) {
            takenBack.Emit(30);
            takenBack.Stop(true);  // the newest in the arrays: gone at once
        }
        if (frame == 9) cleared.Clear();  // lies between the stream's particles of two frames
        Frames(1);
        SCOPED_TRACE(frame);
        checkAll();
        if (frame == 3 + 13) {
            EXPECT_EQ(early.particleCount(), 50);
        }
        if (frame == 3 + 16) {
            EXPECT_EQ(early.particleCount(), 0);
        }
        if (frame >= 20) {
            EXPECT_NEAR(stream.particleCount(), 300, 20);
        }
    }
}

TEST_F(RenderTest, ContentPresetSetsTheLookAndLaterFieldsRefineIt) {
    nlohmann::json tree = nlohmann::json::parse(R"({"name": "Sparks", "components": [
        {"type": "ParticleSystem", "preset": "dash", "startSpeed": 1.5, "playOnAwake": false}]})");
    engine::JsonTemplate t(engine.resources, "Fx/Sparks", tree);
    engine::GameObject* built = engine.scene.Instantiate(t);
    ASSERT_NE(built, nullptr);
    auto* p = built->GetComponent<ParticleSystem>();
    ParticleSystem dash;
    dash.ApplyPreset("dash");
    EXPECT_EQ(p->burstCount, dash.burstCount);
    EXPECT_TRUE(p->additive);
    EXPECT_FLOAT_EQ(p->startSpeed, 1.5f);
    EXPECT_FALSE(p->isPlaying());
    // A copy of the live object keeps both the preset and the refinement.
    engine::GameObject* copy = engine.scene.Instantiate(*built);
    auto* c = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(c->burstCount, dash.burstCount);
    EXPECT_FLOAT_EQ(c->startSpeed, 1.5f);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(RenderTest, UnknownPresetIsReportedWithTheObject) {
    auto& p = Make("Smoke").AddComponent<ParticleSystem>();
    EXPECT_FALSE(p.ApplyPreset("fog"));
    p.preset = "fog";
    p.SetEnabled(false);
    p.SetEnabled(true);
    EXPECT_TRUE(engine.log.Contains("ParticleSystem : unknown preset 'fog' on 'Smoke'"));
}

// ---- meshes, outlines, cameras -----------------------------------------------------------------

TEST_F(RenderTest, RenderersWithTheSameShapeShareOneMesh) {
    engine::MeshShape box;
    box.kind = "box";
    box.size = {1.0f, 2.0f, 1.0f};
    auto& a = Make("a").AddComponent<engine::MeshRenderer>();
    auto& b = Make("b").AddComponent<engine::MeshRenderer>();
    a.SetShape(box);
    b.SetShape(box);
    ASSERT_NE(a.mesh(), nullptr);
    EXPECT_EQ(a.mesh(), b.mesh());
    EXPECT_FLOAT_EQ(a.mesh()->bounds.size().y, 2.0f);
    box.size.y = 3.0f;
    b.SetShape(box);
    EXPECT_NE(a.mesh(), b.mesh());
    // A mesh from code takes the shape's place until it is cleared.
    auto own = std::make_shared<engine::Mesh>(engine::MeshBuilder::Sphere(1.0f, 4, 6));
    a.SetMesh(own);
    EXPECT_EQ(a.mesh(), own);
    a.SetMesh(nullptr);
    EXPECT_EQ(a.mesh(), engine.renderer->meshes.Get(a.shape(), engine.log));
}

TEST_F(RenderTest, BadShapesGiveNoMeshAndOneError) {
    struct Case {
        const char* kind;
        float radius;
    } cases[] = {{"cone", 1.0f}, {"sphere", -1.0f}};
    for (const Case& c : cases) {
        engine.log.ClearCapture();
        engine::MeshShape shape;
        shape.kind = c.kind;
        shape.radius = c.radius;
        auto& r = Make("bad").AddComponent<engine::MeshRenderer>();
        r.SetShape(shape);
        EXPECT_EQ(r.mesh(), nullptr) << c.kind;
        auto& again = Make("bad2").AddComponent<engine::MeshRenderer>();
        again.SetShape(shape);
        EXPECT_EQ(again.mesh(), nullptr) << c.kind;
        EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 1) << c.kind;
    }
    engine::MeshRenderer& none = Make("none").AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(none.mesh(), nullptr);  // no kind: nothing to draw, nothing wrong
}

TEST_F(RenderTest, OutlineTakesTheRenderersBelowItWhenEnabled) {
    engine::GameObject& root = Make("spinner");
    Make("body", &root).AddComponent<engine::MeshRenderer>();
    engine::GameObject& tip = Make("tip", &root);
    tip.AddComponent<engine::MeshRenderer>();
    tip.SetActive(false);  // inactive parts are outlined once they show
    Make("other").AddComponent<engine::MeshRenderer>();
    auto& outline = root.AddComponent<engine::Outline>();
    EXPECT_EQ(outline.renderers().size(), 2u);
    EXPECT_TRUE(outline.materialsActive());
    outline.SetEnabled(false);
    EXPECT_FALSE(outline.materialsActive());
    // Renderers added later count after a refresh; destroyed ones drop to null.
    Make("core", &root).AddComponent<engine::MeshRenderer>();
    outline.RefreshRenderers();
    EXPECT_EQ(outline.renderers().size(), 3u);
    engine.scene.Destroy(tip);
    Frames(1);
    EXPECT_EQ(outline.renderers()[1], nullptr);
}

TEST_F(RenderTest, TheLiveCameraWithTheHighestDepthRenders) {
    EXPECT_EQ(engine::Renderer::FindCamera(engine.scene), nullptr);
    auto& low = Make("low").AddComponent<engine::Camera>();
    auto& high = Make("high").AddComponent<engine::Camera>();
    auto& tie = Make("tie").AddComponent<engine::Camera>();
    low.depth = -1;
    high.depth = 2;
    tie.depth = 2;
    EXPECT_EQ(engine::Renderer::FindCamera(engine.scene), &high);
    high.SetEnabled(false);
    EXPECT_EQ(engine::Renderer::FindCamera(engine.scene), &tie);
    tie.gameObject().SetActive(false);
    EXPECT_EQ(engine::Renderer::FindCamera(engine.scene), &low);
}

TEST_F(RenderTest, NullRendererRefusesScreenshots) {
    EXPECT_FALSE(engine.renderer->drawsFrames());
    EXPECT_FALSE(engine.renderer->Screenshot("/tmp/never.png"));
    EXPECT_TRUE(engine.log.Contains("NullRenderer : no frame is drawn in a headless run"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
}

// ---- UI quads and textures ---------------------------------------------------------------------

TEST(UiQuadClip, CutsTheRectangleAndItsTextureCoordinatesTogether) {
    struct Case {
        glm::vec2 clipMin, clipMax;
        bool visible;
        glm::vec2 min, max, uvMin, uvMax;
    } cases[] = {
        // inside: unchanged
        {{-1e9f, -1e9f}, {1e9f, 1e9f}, true, {10, 20}, {110, 70}, {0, 0}, {1, 1}},
        // right half cut away, bottom fifth cut away
        {{0, 30}, {60, 1000}, true, {10, 30}, {60, 70}, {0, 0.2f}, {0.5f, 1}},
        // outside
        {{200, 0}, {300, 100}, false, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        engine::UiQuad q;
        q.min = {10, 20};
        q.max = {110, 70};
        q.clipMin = c.clipMin;
        q.clipMax = c.clipMax;
        engine::UiQuad out;
        ASSERT_EQ(engine::ClipUiQuad(q, out), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(out.min, c.min);
        EXPECT_EQ(out.max, c.max);
        EXPECT_NEAR(out.uvMin.y, c.uvMin.y, 1e-6f);
        EXPECT_NEAR(out.uvMax.x, c.uvMax.x, 1e-6f);
    }
}

// Meshes lit at their corners: only where that cannot be told from lighting every pixel.
TEST(VertexLightTest, OnlyMeshesWhoseNormalsBarelyTurnAcrossATriangle) {
    engine::BowlProfile bowl;
    engine::Mesh noNormals = engine::MeshBuilder::Box(glm::vec3(1.0f));
    noNormals.normals.clear();
    engine::Mesh someNormals = engine::MeshBuilder::Box(glm::vec3(1.0f));
    someNormals.normals.pop_back();
    struct Case {
        const char* name;
        engine::Mesh mesh;
        bool even;
    } cases[] = {
        {"box: flat faces", engine::MeshBuilder::Box(glm::vec3(1.0f)), true},
        {"disc", engine::MeshBuilder::Ring(0.0f, 2.0f, 16), true},
        {"fine sphere", engine::MeshBuilder::Sphere(1.0f, 48, 96), true},
        {"coarse sphere", engine::MeshBuilder::Sphere(1.0f, 6, 8), false},
        {"fine bowl", engine::MeshBuilder::Bowl(bowl, 12.0f, 96, 48), true},
        {"coarse bowl", engine::MeshBuilder::Bowl(bowl, 12.0f, 12, 4), false},
        {"no normals: all face up", noNormals, true},
        {"normals missing for some corners", someNormals, false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::NormalsEvenPerTriangle(c.mesh), c.even) << c.name;
}

// Decoded at load, or kept encoded until the pixels are asked for, or freed and decoded again:
// the same image every way.
TEST(TextureTest, PngRoundTripKeepsPixelsAndTopRowFirst) {
    engine::Log log;
    log.SetStderrEnabled(false);
    std::vector<uint8_t> rgba = {255, 0, 0,   255, 0,   255, 0,   255,   // top row: red, green
                                 0,   0, 255, 255, 255, 255, 255, 128};  // bottom row: blue, half white
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tex_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(engine::WritePng(file, 2, 2, rgba.data(), log));
    for (auto load : {&engine::Texture::LoadFile, &engine::Texture::LoadFileEncoded}) {
        std::unique_ptr<engine::Object> loaded = load(file, log);
        auto* t = dynamic_cast<engine::Texture*>(loaded.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), 2);
        EXPECT_EQ(t->height(), 2);
        // Glyph rectangles are measured from the top; uvs from the bottom.
        glm::vec2 uvMin, uvMax;
        t->UvOfPixelRect(0, 0, 1, 1, uvMin, uvMax);
        EXPECT_EQ(uvMin, glm::vec2(0.0f, 0.5f));
        EXPECT_EQ(uvMax, glm::vec2(0.5f, 1.0f));
        int revision = t->revision();
        EXPECT_EQ(t->PixelAt(1, 1), glm::u8vec4(255, 255, 255, 128));
        EXPECT_EQ(t->pixels(), rgba);
        // Freed once uploaded, the pixels decode again from the file's bytes.
        t->ReleasePixels();
        EXPECT_FALSE(t->empty());
        EXPECT_EQ(t->pixels(), rgba);
        EXPECT_EQ(t->revision(), revision);  // reading never asks for another upload
        EXPECT_GT(revision, 0);
    }
    std::filesystem::remove(file);
    engine::Texture made;  // made in code: nothing to decode again from, so it keeps its pixels
    ASSERT_TRUE(made.SetPixels(2, 2, rgba));
    made.ReleasePixels();
    EXPECT_EQ(made.pixels(), rgba);
}

TEST(TextureTest, BadImagesAreRefusedWithoutChange) {
    engine::Log log;
    log.SetStderrEnabled(false);
    log.StartCapture();
    engine::Texture t;
    EXPECT_FALSE(t.SetPixels(2, 2, std::vector<uint8_t>(15)));
    const uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_FALSE(t.DecodeImage(junk, sizeof(junk), log));
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.revision(), 0);
    EXPECT_EQ(engine::Texture::LoadFile("/nonexistent/sprite.png", log), nullptr);
    EXPECT_TRUE(log.Contains("Texture : cannot open /nonexistent/sprite.png"));
    // Kept encoded, a file that is no image is refused at load; one whose pixels are damaged
    // after a good header is refused when its pixels are asked for.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("badtex_" + std::to_string(getpid()) + ".png");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(junk), sizeof(junk));
    }
    EXPECT_EQ(engine::Texture::LoadFileEncoded(file, log), nullptr);
    EXPECT_TRUE(log.Contains("Texture : cannot load " + file.string()));
    std::vector<uint8_t> rgba(8 * 8 * 4, 77);
    ASSERT_TRUE(engine::WritePng(file, 8, 8, rgba.data(), log));
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::fill(bytes.begin() + 33, bytes.end(), '\x55');  // everything after the signature and size chunk
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::unique_ptr<engine::Object> loaded = engine::Texture::LoadFileEncoded(file, log);
    std::filesystem::remove(file);
    auto* damaged = dynamic_cast<engine::Texture*>(loaded.get());
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->width(), 8);
    EXPECT_TRUE(damaged->pixels().empty());
    EXPECT_TRUE(damaged->empty());
    EXPECT_EQ(damaged->PixelAt(0, 0), glm::u8vec4(0));
    EXPECT_TRUE(log.Contains("Texture : cannot decode "));
}

}  // namespace

#include "engine/app/Engine.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "engine/scene/TreeJson.h"
#include "engine/scene/TreeRecording.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace engine {

Engine::Engine(const EngineConfig& config)
    : random(config.seed),
      platform(config.headless),
      audio(log, time, config.headless),
      resources(log),
      scene(*this),
      tweens(*this),
      _config(config),
      _prefs(std::make_unique<MemoryPreferenceStore>()) {
    renderer = std::make_unique<NullRenderer>(log);
    http.SetLoopbackOnly(config.headless);
    Renderer::RegisterTypes(components);
    CameraRig::RegisterTypes(components);
    PhysicsWorld::RegisterComponents(components);
    AudioSystem::RegisterTypes(components);
    // The game's own collision layers, named here so content can use the names at load.
    layers.SetName(9, "WallObstacle");
    layers.SetName(10, "Turret");
    resources.RegisterLoader(AudioClip::kAssetKind, {".wav", ".ogg"}, AudioClip::LoadFile);
    resources.RegisterLoader(Texture::kAssetKind, {".png"}, [this](const std::filesystem::path& file, Log& l) {
        return _imagesEncoded ? Texture::LoadFileEncoded(file, l) : Texture::LoadFile(file, l);
    });
    resources.SetTemplateBuilder([this](const JsonTemplate& t, Scene& s, Transform* parent) {
        return BuildContentTemplate(t, s, parent);
    });
}

GameObject* Engine::BuildContentTemplate(const JsonTemplate& t, Scene& s, Transform* parent) {
    if (const TreeRecording* recording = t.recording()) {
        bool exact = true;
        GameObject* root = recording->Build(s, parent, components, &resources, exact);
        if (!exact) {
            log.Error("Engine : BuildContentTemplate of '" + t.path() +
                      "': its recording no longer fits its components; later builds read the JSON");
            t.SetRecording(nullptr);
        }
        return root;
    }
    bool first = !t.trusted();
    ContentReport report(&log);
    TreeBuildContext ctx;
    ctx.scene = &s;
    ctx.registry = &components;
    ctx.layers = &layers;
    ctx.report = &report;
    ctx.resources = &resources;
    ctx.file = t.path() + ".json";
    ctx.loadTemplate = [this](const std::string& path) -> const Template* { return resources.Load<Template>(path); };
    ctx.assetExists = [this](const char* kind, const std::string& path) { return resources.Exists(kind, path); };
    ctx.trusted = t.trusted();
    ctx.templatePath = t.path();
    ctx.templateChain = &resources.templateChain();
    GameObject* root = BuildTree(t.tree(), parent, ctx);
    if (root && report.errorCount() == 0) {
        t.SetTrusted();
        // Recorded before any hook runs, so later copies start as this one did.
        if (first) t.SetRecording(TreeRecording::Record(*root, components));
    }
    return root;
}

void Engine::SetPreferenceStore(std::unique_ptr<PreferenceStore> store) {
    if (!store) return;
    _prefs->Save();
    _prefs = std::move(store);
}

Engine::~Engine() { Shutdown(); }

void Engine::Tick(float realSeconds) {
    if (_shutDown) return;
    // 1. Platform events (window runs), this frame's pointer state, then finished requests.
    input.UpdatePointer(time);
    http.Poll();
    // 2. Time.
    _AdvanceTime(realSeconds);
    // 3. Physics steps in fixed scaled time.
    _StepPhysics();
    // 4. Start of components not yet started.
    scene.RunStart();
    // 5. Input gestures: the pan reports began / executing / ended.
    input.UpdateGestures();
    // 5b. UI: layout, then the pointer's presses, drags and clicks on UI elements.
    ui.Update();
    // 6. Update.
    scene.RunUpdate();
    // 7. Sequences, then tweens.
    sequences.Advance(time);
    tweens.Advance(time);
    // 8. LateUpdate, then every particle; the camera rig picks and blends the view; sound follows the listener and its
    //    sources; then the frame is drawn.
    scene.RunLateUpdate();
    particles.Step(time.deltaTime);
    cameraRig.Update(time);
    audio.Update();
    renderer->Render(*this);
    // 9. End of frame: end-of-frame hooks, deferred destroys, frame count.
    scene.RunEndOfFrame();
    scene.FlushDestroyed(time.time);
    _prefs->EndFrame();
    ++time.frameCount;
    if (_quitRequested) Shutdown();
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && IsRunning(); ++i) Tick(_config.headlessDeltaTime);
}

void Engine::_AdvanceTime(float realSeconds) {
    float real = std::clamp(realSeconds, 0.0f, Time::kMaxDeltaTime);
    time.unscaledDeltaTime = real;
    time.deltaTime = real * time.timeScale;
    time.unscaledTime += real;
    time.time += time.deltaTime;
}

void Engine::_StepPhysics() {
    if (time.timeScale <= 0.0f) return;
    _physicsAccumulator += time.deltaTime;
    // Inside a physics step the frame delta reads as the fixed step, as physics code expects.
    float frameDelta = time.deltaTime;
    time.deltaTime = Time::kFixedDeltaTime;
    // A small tolerance keeps 0.02 s frames from drifting a step behind through rounding.
    while (_physicsAccumulator >= Time::kFixedDeltaTime - 1e-7) {
        _physicsAccumulator -= Time::kFixedDeltaTime;
        scene.RunFixedUpdate();
        physics.Step();
    }
    time.deltaTime = frameDelta;
}

// What the pause hooks write must be durable before the app goes to the background.
void Engine::Pause(bool paused) {
    scene.RunApplicationPause(paused);
    _prefs->Save();
}

void Engine::Shutdown() {
    if (_shutDown) return;
    scene.RunApplicationQuit();
    // Requests the quit hooks sent get a short while to finish; their callbacks still see the scene.
    http.Drain(kQuitDrainSeconds);
    scene.DestroyAll();
    audio.Close();
    _prefs->Save();
    _shutDown = true;
}

}  // namespace engine

// The engine: owns the scene and every platform service, and runs one frame per Tick in a
// fixed order of phases. Everything happens on the thread that calls Tick.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/app/Platform.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camerarig/CameraRig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleStore.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"
#include "engine/sequence/Sequence.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {

struct EngineConfig {
    bool headless = true;
    uint32_t seed = 1;
    float headlessDeltaTime = 1.0f / 60.0f;  // seconds per frame of a headless run
};

class Engine {
public:
    // Seconds the quit waits for requests still in flight (the analytics session posted at quit).
    static constexpr double kQuitDrainSeconds = 2.0;

    explicit Engine(const EngineConfig& config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of `realSeconds` of wall time.
    void Tick(float realSeconds);
    // Headless stepping: `frames` frames of the configured fixed dt; stops early on quit.
    void RunFrames(int frames);

    // Ends the program at the end of the current frame (quit hooks, then everything destroyed).
    void Quit() { _quitRequested = true; }
    bool IsRunning() const { return !_shutDown; }
    // Quit hooks, then every object destroyed. Safe to call twice.
    void Shutdown();
    void Pause(bool paused);

    const EngineConfig& config() const { return _config; }
    // A run that never draws (the headless job) leaves images encoded until their pixels are
    // asked for; set before content loads.
    void KeepImagesEncoded(bool on) { _imagesEncoded = on; }
    // Builds a content template with this engine's component types, layers and resources.
    GameObject* BuildContentTemplate(const JsonTemplate& t, Scene& scene, Transform* parent);

    // The preference store: in memory until the program installs a durable one.
    PreferenceStore& prefs() { return *_prefs; }
    void SetPreferenceStore(std::unique_ptr<PreferenceStore> store);

    Log log;
    Random random;
    Time time;
    Platform platform;
    // Sound output; the device opens on the first play.
    AudioSystem audio;
    Input input{log};
    // Headless runs (tests, the bot, screenshots) keep their requests on this machine.
    HttpClient http{log};
    ComponentRegistry components;
    LayerTable layers;
    PhysicsWorld physics{log};
    Resources resources;
    // Every particle system's particles; before the scene, whose systems let go of it last.
    ParticleStore particles;
    Scene scene;
    SequenceRunner sequences;
    TweenManager tweens;
    CameraRig cameraRig;
    UiSystem ui{*this};
    // Draws the frame in phase 8: a NullRenderer until the program installs a drawing one.
    std::unique_ptr<Renderer> renderer;

private:
    void _AdvanceTime(float realSeconds);
    void _StepPhysics();

    EngineConfig _config;
    std::unique_ptr<PreferenceStore> _prefs;
    double _physicsAccumulator = 0.0;
    bool _quitRequested = false;
    bool _shutDown = false;
    bool _imagesEncoded = false;
};

}  // namespace engine

// The renderer the engine calls in frame phase 8: it draws the scene seen by the live camera,
// then the UI's quads, and writes screenshots. NullRenderer serves headless runs (draws
// nothing); GlRenderer draws into a window's GL context.
#pragma once

#include <filesystem>

#include "engine/render/MeshShape.h"

namespace engine {

class Camera;
class ComponentRegistry;
class Engine;
class Log;
class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;

    // False for a renderer that draws nothing: the UI then builds no quads.
    virtual bool drawsFrames() const = 0;
    // One frame of the engine's scene; the program presents it afterwards.
    virtual void Render(Engine& engine) = 0;
    // Writes the frame drawn last (before it is presented) as a PNG; false after logging why.
    virtual bool Screenshot(const std::filesystem::path& file) = 0;

    // Procedural meshes shared by every mesh renderer.
    MeshLibrary meshes;

    // Registers the render components with the content factory.
    static void RegisterTypes(ComponentRegistry& registry);
    // The camera that renders: the active, enabled Camera with the highest depth (the first
    // in hierarchy order among equals); null when there is none.
    static Camera* FindCamera(Scene& scene);
};

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(Log& log) : _log(&log) {}
    bool drawsFrames() const override { return false; }
    void Render(Engine&) override {}
    bool Screenshot(const std::filesystem::path& file) override;

private:
    Log* _log;
};

}  // namespace engine

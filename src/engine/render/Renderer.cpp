/*
 * Makes the render component types known to the content factory, picks the camera a frame is drawn
 * from, and answers screenshot requests in runs that draw nothing.
 */
#include "engine/render/Renderer.h"

#include "engine/camerarig/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

void Renderer::RegisterTypes(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<Outline>();
    registry.Register<ParticleSystem>();
    registry.Register<Light>();
}

Camera* Renderer::FindCamera(Scene& scene) {
    Camera* best = nullptr;
    for (Component* c : scene.OrderedComponents()) {
        auto* camera = dynamic_cast<Camera*>(c);
        if (!camera || !camera->IsAlive() || !camera->isActiveAndEnabled()) continue;
        // The strict comparison keeps the earlier camera on a tie: depths 0, 2, 2 in scene order
        // choose the second camera, not the third.
        if (!best || camera->depth > best->depth) best = camera;
    }
    return best;
}

bool NullRenderer::Screenshot(const std::filesystem::path& file) {
    _log->Error("NullRenderer : no frame is drawn in a headless run; cannot write " + file.string());
    return false;
}

}  // namespace engine

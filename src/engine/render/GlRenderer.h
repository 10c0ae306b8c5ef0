// The GL renderer: clears to the live camera's background, draws opaque meshes lit by one
// directional light, blob shadows, outlines, transparent meshes, particles, then the UI's quads
// on top. Works on a GL 3.3 core or GLES 3 context made current by the window.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GlApi.h"
#include "engine/render/GlCache.h"
#include "engine/render/GlSpriteBatch.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class MeshRenderer;
class Outline;
class ParticleStore;

// What the last frame drew, for checks and tuning.
struct GlFrameStats {
    int meshes = 0;    // mesh draws, outlines' own passes excluded
    int outlines = 0;  // renderers outlined
    int shadows = 0;
    int particles = 0;
    int uiQuads = 0;
};

class GlRenderer final : public Renderer {
public:
    // Finds the ground under a point for blob shadows: true with the hit point and its normal.
    // Unset, a ray down finds colliders on the "Terrain" layer; without a hit, a shadow lies flat
    // under the mesh's lowest point.
    using GroundProbe = std::function<bool(const glm::vec3& from, glm::vec3& point, glm::vec3& normal)>;

    // Loads GL through `loader` from the current context; nullptr after logging why.
    static std::unique_ptr<GlRenderer> Create(GlApi::ProcLoader loader, bool gles, Log& log);
    ~GlRenderer() override;

    bool drawsFrames() const override { return true; }
    void Render(Engine& engine) override;
    bool Screenshot(const std::filesystem::path& file) override;
    // The frame drawn last, RGBA rows top first (alpha made opaque); false before the first.
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba);

    GroundProbe groundProbe;
    const GlFrameStats& stats() const { return _stats; }

private:
    struct DrawItem {
        MeshRenderer* renderer;  // valid for this frame only
        const GpuMesh* gpu;
        glm::mat4 model;
        float depth;  // distance in front of the camera
    };
    struct Program {
        GLuint id = 0;
        GLint model = -1, viewProjection = -1, normalMatrix = -1, color = -1, emission = -1;
        GLint lightDirection = -1, lightColor = -1, ambient = -1, viewport = -1, width = -1, matrix = -1;
        GLint texture = -1, alphaOnly = -1;
    };

    GlRenderer(Log& log, std::unique_ptr<GlApi> gl);
    bool _Init();
    bool _Build(Program& p, const char* label, const char* vs, const char* fs, const char* const* attributes,
                int count);

    void _Collect(Engine& engine, const Camera& camera, const glm::mat4& viewProjection);
    bool _MakeItem(MeshRenderer& renderer, const Camera& camera, DrawItem& out);
    void _SetLighting(const Program& p, const glm::mat4& viewProjection);
    void _DrawMeshes(const std::vector<DrawItem>& items, const glm::mat4& viewProjection);
    void _DrawShadows(Engine& engine, const glm::mat4& viewProjection);
    bool _ProbeGround(Engine& engine, const glm::vec3& from, glm::vec3& point, glm::vec3& normal) const;
    void _DrawOutlines(const Camera& camera, const glm::mat4& viewProjection);
    void _DrawOutline(const Outline& outline, int stencilRef);
    void _DrawHull(const DrawItem& item, float width, const glm::vec4& colour);
    void _DrawParticles(const ParticleStore& particles, const Camera& camera, const glm::mat4& viewProjection);
    void _DrawUi(Engine& engine);
    void _SetBlend(bool additive);

    Log* _log;
    std::unique_ptr<GlApi> _gl;
    std::unique_ptr<GlCache> _cache;
    std::unique_ptr<GlSpriteBatch> _sprites;
    Program _lit, _vertexLit, _hull, _sprite;
    bool _hasStencil = false;
    int _width = 0;  // drawable pixels of the frame drawn last
    int _height = 0;
    long _frames = 0;
    GlFrameStats _stats;
    RenderLighting _lighting;

    // Per-frame lists; they keep their capacity.
    std::vector<DrawItem> _opaque;
    std::vector<DrawItem> _transparent;
    std::vector<DrawItem> _shadowCasters;
    std::vector<Outline*> _outlines;
    std::vector<DrawItem> _outlineItems;
};

}  // namespace engine

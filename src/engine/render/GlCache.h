// GPU copies of meshes and textures, made on first use and kept while the source lives: a mesh
// is uploaded once however many renderers draw it, a texture again only when its pixels change.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/GlApi.h"
#include "engine/render/GlSpriteBatch.h"

namespace engine {

struct Liveness;
struct Mesh;
class Texture;

struct GpuMesh {
    GLuint vao = 0;
    GLuint buffers[2] = {0, 0};  // vertices, indices
    GLsizei indexCount = 0;
    bool vertexLit = false;  // see NormalsEvenPerTriangle
};

// Whether the normals of each triangle's corners lie within a few degrees of each other. Lit at
// its corners, such a mesh looks as it does lit at every pixel (under one level of 8-bit colour
// apart), for a fraction of the software rasteriser's cost; flat faces match exactly.
bool NormalsEvenPerTriangle(const Mesh& mesh);

class GlCache {
public:
    explicit GlCache(GlApi& gl) : _gl(&gl) {}
    ~GlCache();
    GlCache(const GlCache&) = delete;
    GlCache& operator=(const GlCache&) = delete;

    // Vertex layout of an uploaded mesh: position, normal, uv, and the normal averaged over every
    // vertex at the same position (outlines push along it so hard edges do not crack open).
    static constexpr int kAttributeCount = 4;
    static const char* const kAttributes[kAttributeCount];

    // Makes the built-in textures; the context must be current.
    void Init();

    const GpuMesh& MeshOf(const std::shared_ptr<const Mesh>& mesh);
    // The GL texture for `texture`; nullptr gives a white pixel.
    GlTexture TextureOf(const Texture* texture);
    // A soft round spot (white, alpha falling to zero at the rim) for particles and shadows.
    GlTexture SoftDot() const { return {_softDot, false}; }

    // Frees the copies of sources that are gone.
    void Purge();
    size_t meshCount() const { return _meshes.size(); }

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> source;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<Liveness> source;
        GlTexture gl;
        int revision = -1;
    };

    GpuMesh _Upload(const Mesh& mesh);
    void _Free(GpuMesh& gpu);
    // `pixels` are RGBA, or one alpha byte each when alphaOnly.
    GLuint _MakeTexture(int width, int height, const unsigned char* pixels, bool smooth, bool alphaOnly = false);

    GlApi* _gl;
    std::unordered_map<const Mesh*, MeshEntry> _meshes;
    std::unordered_map<const Liveness*, TextureEntry> _textures;
    GLuint _white = 0;
    GLuint _softDot = 0;
};

}  // namespace engine

// Textured, coloured quads streamed to the GPU each frame: particles, blob shadows and the UI.
// Quads collect in a vertex list that keeps its capacity and are drawn in runs of one texture.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GlApi.h"

namespace engine {

// A texture as the sprite program samples it: a one-channel texture is white with the channel as
// its alpha.
struct GlTexture {
    GLuint id = 0;
    bool alphaOnly = false;
    friend bool operator==(const GlTexture&, const GlTexture&) = default;
};

class GlSpriteBatch {
public:
    static constexpr int kAttributeCount = 3;
    static const char* const kAttributes[kAttributeCount];  // position, uv, colour

    explicit GlSpriteBatch(GlApi& gl);
    ~GlSpriteBatch();
    GlSpriteBatch(const GlSpriteBatch&) = delete;
    GlSpriteBatch& operator=(const GlSpriteBatch&) = delete;

    // Corners in order bottom-left, bottom-right, top-right, top-left, with the uvs at the first
    // and third corner (uv (0, 0) is the image's bottom-left).
    void Add(GlTexture texture, const glm::vec3 corners[4], glm::vec2 uvMin, glm::vec2 uvMax,
             const glm::vec4& colour);
    // Draws what was added with the bound program and blend state, then empties the batch;
    // `alphaOnlyUniform` of that program tells it how to read each run's texture.
    void Flush(GLint alphaOnlyUniform);
    bool empty() const { return _vertices.empty(); }

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 colour;
    };
    struct Run {
        GlTexture texture;
        int quads;
    };

    void _GrowIndices(size_t quads);

    GlApi* _gl;
    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    size_t _indexQuads = 0;   // quads the index buffer covers
    size_t _bufferBytes = 0;  // size of the vertex buffer on the GPU
    std::vector<Vertex> _vertices;
    std::vector<Run> _runs;
    std::vector<uint32_t> _scratchIndices;
};

}  // namespace engine

/*
 * Collects quads on the CPU and draws them in the order they were added. Add appends four vertices
 * and extends the last run or opens a new one; Flush uploads the vertices, draws run by run and
 * clears both lists. The index pattern depends only on the quad count, so it is rewritten only
 * when a flush outgrows it.
 */
#include "engine/render/GlSpriteBatch.h"

#include <cstddef>

namespace engine {

const char* const GlSpriteBatch::kAttributes[kAttributeCount] = {"aPosition", "aUv", "aColor"};

GlSpriteBatch::GlSpriteBatch(GlApi& gl) : _gl(&gl) {
    _gl->GenVertexArrays(1, &_vao);
    _gl->GenBuffers(1, &_vertexBuffer);
    _gl->GenBuffers(1, &_indexBuffer);
    _gl->BindVertexArray(_vao);
    _gl->BindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // The vertex array records this binding, so binding _vao later also selects the index buffer.
    _gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const GLint sizes[kAttributeCount] = {3, 2, 4};
    const size_t offsets[kAttributeCount] = {offsetof(Vertex, position), offsetof(Vertex, uv),
                                             offsetof(Vertex, colour)};
    for (GLuint a = 0; a < kAttributeCount; ++a) {
        _gl->EnableVertexAttribArray(a);
        _gl->VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                 reinterpret_cast<const void*>(offsets[a]));
    }
    _gl->BindVertexArray(0);
    _GrowIndices(256);
}

GlSpriteBatch::~GlSpriteBatch() {
    _gl->DeleteBuffers(1, &_vertexBuffer);
    _gl->DeleteBuffers(1, &_indexBuffer);
    _gl->DeleteVertexArrays(1, &_vao);
}

void GlSpriteBatch::Add(GlTexture texture, const glm::vec3 corners[4], glm::vec2 uvMin, glm::vec2 uvMax,
                        const glm::vec4& colour) {
    _vertices.push_back({corners[0], uvMin, colour});
    _vertices.push_back({corners[1], {uvMax.x, uvMin.y}, colour});
    _vertices.push_back({corners[2], uvMax, colour});
    _vertices.push_back({corners[3], {uvMin.x, uvMax.y}, colour});
    // Only the last run is compared, which keeps the draw order for blending: textures A, A, B, A
    // give runs of 2, 1 and 1.
    if (_runs.empty() || _runs.back().texture != texture)
        _runs.push_back({texture, 1});
    else
        ++_runs.back().quads;
}

void GlSpriteBatch::Flush(GLint alphaOnlyUniform) {
    if (_vertices.empty()) return;
    size_t quads = _vertices.size() / 4;
    // Has to precede the bind below, because _GrowIndices leaves no vertex array bound. 300 quads
    // against room for 256 grow it to 600.
    if (quads > _indexQuads) _GrowIndices(quads * 2);
    _gl->BindVertexArray(_vao);
    _gl->BindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    size_t bytes = _vertices.size() * sizeof(Vertex);
    if (bytes > _bufferBytes) {
        _bufferBytes = bytes * 2;
        _gl->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferBytes), nullptr, GL_STREAM_DRAW);
    }
    _gl->BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    _gl->ActiveTexture(GL_TEXTURE0);
    size_t first = 0;
    // Matches neither 0 nor 1, so the first run sets the uniform whatever an earlier flush left in
    // it.
    int alphaOnly = -1;
    for (const Run& run : _runs) {
        if (int want = run.texture.alphaOnly ? 1 : 0; want != alphaOnly) {
            _gl->Uniform1i(alphaOnlyUniform, want);
            alphaOnly = want;
        }
        _gl->BindTexture(GL_TEXTURE_2D, run.texture.id);
        _gl->DrawElements(GL_TRIANGLES, run.quads * 6, GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(first * 6 * sizeof(uint32_t)));
        // After a run of 2 quads the next starts at index 12, byte 48.
        first += static_cast<size_t>(run.quads);
    }
    _gl->BindVertexArray(0);
    _vertices.clear();
    _runs.clear();
}

void GlSpriteBatch::_GrowIndices(size_t quads) {
    _scratchIndices.clear();
    _scratchIndices.reserve(quads * 6);
    for (uint32_t q = 0; q < quads; ++q) {
        uint32_t v = q * 4;
        // Both triangles share the diagonal v to v + 2; quad 1 gives 4, 5, 6, 4, 6, 7.
        for (uint32_t i : {v, v + 1, v + 2, v, v + 2, v + 3}) _scratchIndices.push_back(i);
    }
    _gl->BindVertexArray(_vao);
    _gl->BufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(_scratchIndices.size() * sizeof(uint32_t)),
                    _scratchIndices.data(), GL_STATIC_DRAW);
    _gl->BindVertexArray(0);
    _indexQuads = quads;
}

}  // namespace engine

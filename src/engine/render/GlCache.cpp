/*
 * Turns meshes and textures into GL objects on request and hands back the same objects until the
 * source changes or dies. Each lookup uses a map keyed by a raw pointer, with a weak handle beside
 * it to tell whether that address still belongs to the same source. A mesh is interleaved,
 * uploaded and checked for whether corner lighting is enough; a texture is uploaded again when its
 * revision moves. Init must run before the built-in textures can be used, and the context must be
 * current for the GL calls, the destructor's included.
 */
#include "engine/render/GlCache.h"

#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// A name's place in this list is its attribute index. The sizes and offsets in _Upload follow the
// same order, so a new attribute has to be added there and in Vertex too.
const char* const GlCache::kAttributes[kAttributeCount] = {"aPosition", "aNormal", "aUv", "aSmoothNormal"};

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec3 smoothNormal;
};

struct PositionKey {
    long long x, y, z;
    bool operator==(const PositionKey&) const = default;
};
struct PositionKeyHash {
    size_t operator()(const PositionKey& k) const {
        return std::hash<long long>{}(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
    }
};

// Positions closer than a tenth of a millimetre count as one.
PositionKey KeyOf(const glm::vec3& p) {
    // Rounding to whole grid steps lets nearly equal floats compare as equal integers: 1.00004 and
    // 1.0 both give 10000.
    return {std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
}

// Takes two passes, because a smooth normal is known only once every vertex at its position has
// been summed. Missing normals point up and missing uvs are zero, so short arrays are not read
// past their end.
std::vector<Vertex> Interleave(const Mesh& mesh) {
    size_t n = mesh.positions.size();
    std::vector<Vertex> out(n);
    std::unordered_map<PositionKey, glm::vec3, PositionKeyHash> sums;
    for (size_t i = 0; i < n; ++i) {
        out[i].position = mesh.positions[i];
        out[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        out[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        sums[KeyOf(out[i].position)] += out[i].normal;
    }
    for (Vertex& v : out) {
        glm::vec3 s = sums[KeyOf(v.position)];
        // A cube corner met by three faces sums to (1, 1, 1) and becomes about 0.577 on each axis.
        // Opposite normals cancel to zero, which cannot be normalised, so such a vertex keeps its
        // own normal.
        v.smoothNormal = glm::length(s) > 1e-6f ? glm::normalize(s) : v.normal;
    }
    return out;
}

}  // namespace

bool NormalsEvenPerTriangle(const Mesh& mesh) {
    // Across a spread of a radians, the interpolated light is off by at most about a*a/8 of the
    // lit colour: under 0.25% (below one level in 256) for 8 degrees.
    const float minCos = std::cos(glm::radians(8.0f));
    // With no normals at all, Interleave gives every vertex the same upward one, so the mesh
    // counts as even. A partly filled array counts as uneven, since given and default normals
    // could meet in one triangle.
    if (mesh.normals.size() < mesh.positions.size()) return mesh.normals.empty();
    auto unit = [&](uint32_t i) { return glm::normalize(mesh.normals[i]); };
    // Adding 2 to t, rather than subtracting from the size, avoids unsigned wrap on an empty index
    // list and leaves out an incomplete last triangle.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        glm::vec3 a = unit(mesh.indices[t]), b = unit(mesh.indices[t + 1]), c = unit(mesh.indices[t + 2]);
        // Written so that a zero normal (NaN) counts as uneven.
        if (!(glm::dot(a, b) >= minCos && glm::dot(b, c) >= minCos && glm::dot(a, c) >= minCos)) return false;
    }
    return true;
}

GlCache::~GlCache() {
    for (auto& [key, entry] : _meshes) _Free(entry.gpu);
    for (auto& [key, entry] : _textures) _gl->DeleteTextures(1, &entry.gl.id);
    if (_white) _gl->DeleteTextures(1, &_white);
    if (_softDot) _gl->DeleteTextures(1, &_softDot);
}

void GlCache::Init() {
    const unsigned char white[4] = {255, 255, 255, 255};
    _white = _MakeTexture(1, 1, white, false);
    constexpr int kSize = 64;
    std::vector<unsigned char> dot(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to -1..1 and fades by squared distance. Halfway to the rim the
            // dot product is 0.25, so fall is 0.75 and alpha 143; in the corners it exceeds 1 and
            // max holds alpha at 0.
            glm::vec2 d = (glm::vec2(x, y) + 0.5f) / (kSize * 0.5f) - 1.0f;
            float fall = std::max(0.0f, 1.0f - glm::dot(d, d));
            dot[(y * kSize + x) * 4 + 3] = static_cast<unsigned char>(std::lround(fall * fall * 255.0f));
        }
    }
    _softDot = _MakeTexture(kSize, kSize, dot.data(), true);
}

// The mesh must not be null. The reference survives later insertions, as unordered_map does not
// move its elements, but ends when Purge erases the entry.
const GpuMesh& GlCache::MeshOf(const std::shared_ptr<const Mesh>& mesh) {
    // A mesh seen for the first time gets an empty entry here, whose weak handle counts as expired
    // and so leads to the upload. Changes inside a mesh already uploaded are not noticed.
    MeshEntry& entry = _meshes[mesh.get()];
    // A new mesh may sit where a freed one was: the weak handle tells them apart.
    if (entry.source.expired() || entry.source.lock() != mesh) {
        _Free(entry.gpu);
        entry.source = mesh;
        entry.gpu = _Upload(*mesh);
    }
    return entry.gpu;
}

GlTexture GlCache::TextureOf(const Texture* texture) {
    if (!texture || texture->empty()) return {_white, false};
    const std::shared_ptr<Liveness>& life = texture->Life();
    TextureEntry& entry = _textures[life.get()];
    if (entry.source.expired() || entry.source.lock() != life) {
        if (entry.gl.id) _gl->DeleteTextures(1, &entry.gl.id);
        // Revision -1 differs from any revision of 0 or more, so the new entry uploads below.
        entry = {life, {}, -1};
    }
    if (entry.revision != texture->revision()) {
        const std::vector<uint8_t>& pixels = texture->pixels();
        // Returns before the entry is touched, so its revision stays behind and the next call
        // tries again.
        if (pixels.empty()) return {_white, false};  // an image found damaged as it decodes
        if (entry.gl.id) _gl->DeleteTextures(1, &entry.gl.id);
        entry.gl.alphaOnly = texture->alphaOnly();
        entry.gl.id = _MakeTexture(texture->width(), texture->height(), pixels.data(), texture->smooth,
                                   entry.gl.alphaOnly);
        entry.revision = texture->revision();
        texture->ReleasePixels();  // the GPU holds them now
    }
    return entry.gl;
}

void GlCache::Purge() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        _Free(it->second.gpu);
        it = _meshes.erase(it);
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        // The Liveness block can still be held after its object is gone, so the object pointer is
        // checked as well as the handle.
        std::shared_ptr<Liveness> life = it->second.source.lock();
        if (life && life->object) {
            ++it;
            continue;
        }
        _gl->DeleteTextures(1, &it->second.gl.id);
        it = _textures.erase(it);
    }
}

GpuMesh GlCache::_Upload(const Mesh& mesh) {
    std::vector<Vertex> vertices = Interleave(mesh);
    GpuMesh gpu;
    _gl->GenVertexArrays(1, &gpu.vao);
    _gl->GenBuffers(2, gpu.buffers);
    // The vertex array records the index buffer binding and the attribute pointers, so it must be
    // bound before both are set.
    _gl->BindVertexArray(gpu.vao);
    _gl->BindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
    _gl->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                    vertices.data(), GL_STATIC_DRAW);
    _gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
    _gl->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                    mesh.indices.data(), GL_STATIC_DRAW);
    const GLint sizes[kAttributeCount] = {3, 3, 2, 3};
    const size_t offsets[kAttributeCount] = {offsetof(Vertex, position), offsetof(Vertex, normal),
                                             offsetof(Vertex, uv), offsetof(Vertex, smoothNormal)};
    for (GLuint a = 0; a < kAttributeCount; ++a) {
        _gl->EnableVertexAttribArray(a);
        _gl->VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                 reinterpret_cast<const void*>(offsets[a]));
    }
    _gl->BindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.vertexLit = NormalsEvenPerTriangle(mesh);
    return gpu;
}

// Zeroing the handles lets MeshOf call this on an entry that holds nothing yet. The two buffers
// are made together, so testing the first is enough.
void GlCache::_Free(GpuMesh& gpu) {
    if (gpu.vao) _gl->DeleteVertexArrays(1, &gpu.vao);
    if (gpu.buffers[0]) _gl->DeleteBuffers(2, gpu.buffers);
    gpu = {};
}

GLuint GlCache::_MakeTexture(int width, int height, const unsigned char* pixels, bool smooth, bool alphaOnly) {
    GLuint id = 0;
    _gl->GenTextures(1, &id);
    _gl->BindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel image 5 wide
    // would be read as if its rows were 8 bytes apart.
    _gl->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (alphaOnly)
        _gl->TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    else
        _gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // No mipmaps are made, so the minifying filter must be one that needs none; GL's default would
    // leave the texture incomplete.
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    _gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    _gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    _gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    _gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace engine

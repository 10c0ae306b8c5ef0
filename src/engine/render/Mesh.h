// Triangle mesh data as plain vectors (positions, normals, uvs, indices) and its bounds.
// Serves both as collision data for MeshCollider and as a render mesh. The front of a triangle
// (a, b, c) is the side cross(b - a, c - a) points to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Axis-aligned box; empty (min > max) until a point is added.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool Contains(const glm::vec3& p) const;
};

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position, or empty
    std::vector<glm::vec2> uvs;      // one per position, or empty
    std::vector<uint32_t> indices;   // three per triangle
    Bounds bounds;                   // of the positions, after RecalculateBounds

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool empty() const { return indices.empty(); }

    void RecalculateBounds();
    // Empty when the mesh is usable; otherwise what is wrong with it.
    std::string Validate() const;
    // Adds one vertex and returns its index.
    uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
};

}  // namespace engine

/*
 * Builds up triangle data, measures its box and checks its consistency. Adding vertices leaves the
 * bounds alone, so RecalculateBounds has to run after the last position changes.
 */
#include "engine/render/Mesh.h"

namespace engine {

bool Bounds::Contains(const glm::vec3& p) const {
    return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real point keeps the origin out of the box: x values 2 and 5 give 2 to 5,
    // not 0 to 5.
    bounds.min = bounds.max = positions.front();
    for (const glm::vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

// Reports the first problem found; normals and uvs may each be missing, but not partly filled.
std::string Mesh::Validate() const {
    if (indices.empty()) return "no triangles";
    if (indices.size() % 3 != 0) return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    if (!normals.empty() && normals.size() != positions.size()) return "normal count differs from position count";
    if (!uvs.empty() && uvs.size() != positions.size()) return "uv count differs from position count";
    for (uint32_t i : indices)
        if (i >= positions.size()) return "index " + std::to_string(i) + " out of range";
    return {};
}

// Grows all three lists together, so one index addresses position, normal and uv.
uint32_t Mesh::AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return static_cast<uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

}  // namespace engine

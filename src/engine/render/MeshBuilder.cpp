#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

float BowlProfile::HeightAt(float distance) const {
    if (distance < slopeStart) return 0.0f;
    float t = (distance - slopeStart) / slopeLength();
    return slopeHeight * t * t * t;
}

float BowlProfile::SlopeAt(float distance) const {
    if (distance < slopeStart) return 0.0f;
    float t = (distance - slopeStart) / slopeLength();
    return 3.0f * slopeHeight * t * t / slopeLength();
}

namespace MeshBuilder {

namespace {

// One ring of vertices at (radius, y) around the y axis, the seam vertex doubled for the uvs.
// `normal` is the surface normal in the (radius, y) plane.
uint32_t AddRow(Mesh& mesh, float radius, float y, glm::vec2 normal, float v, int segments) {
    uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (int j = 0; j <= segments; ++j) {
        float u = static_cast<float>(j) / static_cast<float>(segments);
        float angle = u * glm::two_pi<float>();
        glm::vec3 around{std::cos(angle), 0.0f, std::sin(angle)};
        glm::vec3 n = glm::normalize(around * normal.x + glm::vec3(0.0f, normal.y, 0.0f));
        mesh.AddVertex(around * radius + glm::vec3(0.0f, y, 0.0f), n, {u, v});
    }
    return first;
}

// Joins two rows with quads; a row at radius 0 is a point, so its side gets triangles only.
// Facing: to the right of the walk from row a to row b.
void ConnectRows(Mesh& mesh, uint32_t a, float radiusA, uint32_t b, float radiusB, int segments) {
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        if (radiusA > 0.0f) mesh.AddTriangle(a + j, b + j, a + j + 1);
        if (radiusB > 0.0f) mesh.AddTriangle(a + j + 1, b + j, b + j + 1);
    }
}

// Top projection of x and z onto [0, 1], for the flat and bowl shapes.
void PlanarUvs(Mesh& mesh, float radius) {
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        mesh.uvs[i] = glm::vec2(p.x, p.z) / (2.0f * radius) + 0.5f;
    }
}

// Ring radii of the bowl, outermost first: even steps plus one exactly at the slope start.
std::vector<float> BowlRadii(const BowlProfile& profile, float outerRadius, int rings) {
    std::vector<float> radii;
    for (int i = rings; i >= 0; --i) radii.push_back(outerRadius * static_cast<float>(i) / static_cast<float>(rings));
    float start = profile.slopeStart;
    float tolerance = outerRadius / static_cast<float>(rings) * 1e-3f;
    bool present = std::any_of(radii.begin(), radii.end(), [&](float r) { return std::abs(r - start) < tolerance; });
    if (start > 0.0f && start < outerRadius && !present) {
        radii.push_back(start);
        std::sort(radii.begin(), radii.end(), std::greater<float>());
    }
    return radii;
}

}  // namespace

Mesh Bowl(const BowlProfile& profile, float outerRadius, int segments, int rings) {
    Mesh mesh;
    if (outerRadius <= 0.0f || segments < 3 || rings < 1 || profile.slopeLength() <= 0.0f) return mesh;
    // Walking inward keeps the surface facing up.
    std::vector<float> radii = BowlRadii(profile, outerRadius, rings);
    uint32_t previous = 0;
    for (size_t i = 0; i < radii.size(); ++i) {
        float r = radii[i];
        glm::vec2 normal = glm::normalize(glm::vec2(-profile.SlopeAt(r), 1.0f));
        uint32_t row = AddRow(mesh, r, profile.HeightAt(r), normal, 0.0f, segments);
        if (i > 0) ConnectRows(mesh, previous, radii[i - 1], row, r, segments);
        previous = row;
    }
    PlanarUvs(mesh, outerRadius);
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Ring(float innerRadius, float outerRadius, int segments) {
    if (innerRadius < 0.0f || outerRadius <= innerRadius) return {};
    Mesh mesh = Lathe({{outerRadius, 0.0f}, {innerRadius, 0.0f}}, segments);
    if (!mesh.empty()) PlanarUvs(mesh, outerRadius);
    return mesh;
}

Mesh Box(const glm::vec3& size) {
    Mesh mesh;
    if (!glm::all(glm::greaterThan(size, glm::vec3(0.0f)))) return mesh;
    glm::vec3 h = size * 0.5f;
    // Each face: its normal and two edge directions u, v with cross(u, v) = normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& face : faces) {
        uint32_t first = static_cast<uint32_t>(mesh.positions.size());
        for (const glm::vec2& c : corners) {
            glm::vec3 p = face[0] + face[1] * c.x + face[2] * c.y;
            mesh.AddVertex(p * h, face[0], (c + 1.0f) * 0.5f);
        }
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first, first + 2, first + 3);
    }
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Cylinder(float radius, float height, int segments) {
    if (radius <= 0.0f || height <= 0.0f) return {};
    float h = height * 0.5f;
    return Lathe({{0.0f, -h}, {radius, -h}, {radius, h}, {0.0f, h}}, segments);
}

Mesh Sphere(float radius, int rings, int segments) {
    Mesh mesh;
    if (radius <= 0.0f || rings < 2 || segments < 3) return mesh;
    uint32_t previous = 0;
    float previousRadius = 0.0f;
    for (int i = 0; i <= rings; ++i) {
        float v = static_cast<float>(i) / static_cast<float>(rings);
        float latitude = (v - 0.5f) * glm::pi<float>();
        // Exact zero at the poles, so they close as points.
        float r = (i == 0 || i == rings) ? 0.0f : radius * std::cos(latitude);
        glm::vec2 normal{std::cos(latitude), std::sin(latitude)};
        uint32_t row = AddRow(mesh, r, radius * std::sin(latitude), normal, v, segments);
        if (i > 0) ConnectRows(mesh, previous, previousRadius, row, r, segments);
        previous = row;
        previousRadius = r;
    }
    mesh.RecalculateBounds();
    return mesh;
}

namespace {

// Normal of each profile segment in the (radius, y) plane: the walk direction turned right.
bool SegmentNormals(const std::vector<glm::vec2>& profile, std::vector<glm::vec2>& normals) {
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        glm::vec2 t = profile[k + 1] - profile[k];
        if (glm::length(t) <= 0.0f) return false;
        normals.push_back(glm::normalize(glm::vec2(t.y, -t.x)));
    }
    return true;
}

// The normal of segment `k` at a joint with segment `other`: shared when the turn is gentle.
// An `other` outside the list (the ends of the profile, k - 1 wrapping at 0) means no neighbour.
glm::vec2 JointNormal(const std::vector<glm::vec2>& normals, size_t k, size_t other, float cosSmooth) {
    if (other >= normals.size() || glm::dot(normals[k], normals[other]) < cosSmooth) return normals[k];
    return glm::normalize(normals[k] + normals[other]);
}

}  // namespace

Mesh Lathe(const std::vector<glm::vec2>& profile, int segments, float smoothAngleDegrees) {
    Mesh mesh;
    if (profile.size() < 2 || segments < 3) return mesh;
    if (std::any_of(profile.begin(), profile.end(), [](const glm::vec2& p) { return p.x < 0.0f; })) return mesh;
    std::vector<glm::vec2> normals;
    if (!SegmentNormals(profile, normals)) return mesh;
    float total = 0.0f;
    for (size_t k = 0; k + 1 < profile.size(); ++k) total += glm::length(profile[k + 1] - profile[k]);
    float cosSmooth = std::cos(glm::radians(smoothAngleDegrees));
    float walked = 0.0f;
    // Each segment has its own two rows, so hard edges keep their own normals.
    for (size_t k = 0; k < normals.size(); ++k) {
        const glm::vec2 &a = profile[k], &b = profile[k + 1];
        float length = glm::length(b - a);
        uint32_t rowA = AddRow(mesh, a.x, a.y, JointNormal(normals, k, k - 1, cosSmooth), walked / total, segments);
        uint32_t rowB =
            AddRow(mesh, b.x, b.y, JointNormal(normals, k, k + 1, cosSmooth), (walked + length) / total, segments);
        ConnectRows(mesh, rowA, a.x, rowB, b.x, segments);
        walked += length;
    }
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace MeshBuilder
}  // namespace engine

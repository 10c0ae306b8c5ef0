// A procedural mesh described by values content can write ("box", "cylinder", "sphere",
// "lathe", "ring", "bowl" and their sizes), and the library that builds each distinct
// description once and shares the result between renderers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

class Log;
class Reflector;

struct MeshShape {
    std::string kind;                // "" (no mesh), "box", "cylinder", "sphere", "lathe", "ring", "bowl"
    glm::vec3 size{1.0f};            // box: edge lengths
    float radius = 0.5f;             // cylinder, sphere; ring and bowl: outer radius
    float innerRadius = 0.0f;        // ring
    float height = 1.0f;             // cylinder
    int segments = 24;               // around the y axis
    int rings = 12;                  // sphere and bowl: bands
    std::vector<glm::vec2> profile;  // lathe: (radius, y) points
    float smoothAngle = 40.0f;       // lathe: degrees; sharper joints keep a hard edge
    float slopeStart = 0.0f;         // bowl profile
    float slopeEnd = 10.0f;
    float slopeHeight = 2.5f;

    void Reflect(Reflector& r);
    static bool IsKnownKind(const std::string& kind);
    // The mesh these values describe; empty for "" or an unknown kind.
    Mesh Build() const;
    // Equal for descriptions that build the same mesh.
    std::string Key() const;
};

class MeshLibrary {
public:
    // The shared mesh for `shape`, built on first request; nullptr for "" and, after logging the
    // error once, for a kind that does not exist or values that give no triangles.
    std::shared_ptr<const Mesh> Get(const MeshShape& shape, Log& log);
    size_t size() const { return _meshes.size(); }

private:
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> _meshes;  // null: known bad
};

}  // namespace engine

/*
 * Turns a few content values into a mesh and caches it under a text key. MeshLibrary::Get takes
 * the text from Key and looks it up; only on a miss does it run Build, check the result and store
 * it. Build, Key and IsKnownKind test the same kind names, so a new kind belongs in all three. Key
 * has to write every value that Build passes on, or different shapes would share one mesh.
 */
#include "engine/render/MeshShape.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/Reflector.h"

namespace engine {

void MeshShape::Reflect(Reflector& r) {
    r("kind", kind);
    r("size", size);
    r("radius", radius);
    r("innerRadius", innerRadius);
    r("height", height);
    r("segments", segments);
    r("rings", rings);
    r("profile", profile);
    r("smoothAngle", smoothAngle);
    r("slopeStart", slopeStart);
    r("slopeEnd", slopeEnd);
    r("slopeHeight", slopeHeight);
}

bool MeshShape::IsKnownKind(const std::string& k) {
    return k == "box" || k == "cylinder" || k == "sphere" || k == "lathe" || k == "ring" || k == "bowl";
}

Mesh MeshShape::Build() const {
    if (kind == "box") return MeshBuilder::Box(size);
    if (kind == "cylinder") return MeshBuilder::Cylinder(radius, height, segments);
    if (kind == "sphere") return MeshBuilder::Sphere(radius, rings, segments);
    if (kind == "lathe") return MeshBuilder::Lathe(profile, segments, smoothAngle);
    if (kind == "ring") return MeshBuilder::Ring(innerRadius, radius, segments);
    if (kind == "bowl")
        return MeshBuilder::Bowl({slopeStart, slopeEnd, slopeHeight}, radius, segments, rings);
    return {};
}

std::string MeshShape::Key() const {
    std::ostringstream key;
    key << kind << '|';
    // Values the kind does not use are left out: a ring with inner radius 0.2, radius 0.5 and 24
    // segments gives "ring|0.2,0.5,24" whatever its height.
    if (kind == "box") key << size.x << ',' << size.y << ',' << size.z;
    if (kind == "cylinder") key << radius << ',' << height << ',' << segments;
    if (kind == "sphere") key << radius << ',' << rings << ',' << segments;
    if (kind == "ring") key << innerRadius << ',' << radius << ',' << segments;
    if (kind == "bowl")
        key << slopeStart << ',' << slopeEnd << ',' << slopeHeight << ',' << radius << ',' << segments << ','
            << rings;
    if (kind == "lathe") {
        key << segments << ',' << smoothAngle;
        for (const glm::vec2& p : profile) key << ';' << p.x << ',' << p.y;
    }
    return key.str();
}

std::shared_ptr<const Mesh> MeshLibrary::Get(const MeshShape& shape, Log& log) {
    if (shape.kind.empty()) return nullptr;
    std::string key = shape.Key();
    auto it = _meshes.find(key);
    if (it != _meshes.end()) return it->second;
    std::shared_ptr<const Mesh> mesh;
    // Checked before Build, which would only return an empty mesh for such a name.
    if (!MeshShape::IsKnownKind(shape.kind)) {
        log.Error("MeshRenderer : unknown mesh kind '" + shape.kind +
                  "'; use box, cylinder, sphere, lathe, ring or bowl");
    } else {
        auto built = std::make_shared<Mesh>(shape.Build());
        std::string problem = built->Validate();
        if (problem.empty()) {
            built->RecalculateBounds();
            mesh = std::move(built);
        } else {
            log.Error("MeshRenderer : mesh '" + key + "' cannot be built: " + problem);
        }
    }
    // Failures are stored as null too, so the next request with this key ends at the lookup, with
    // no second build or log line.
    _meshes.emplace(std::move(key), mesh);
    return mesh;
}

}  // namespace engine

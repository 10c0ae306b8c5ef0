// Draws a mesh with its own material instance: the mesh is a procedural shape named in content
// ("box", "cylinder", ...) or one set from code. Objects that ask for it get a blob shadow.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshShape.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    bool castShadow = false;    // a soft dark disc on the ground under the object
    float shadowRadius = 0.0f;  // metres; 0 takes the mesh's horizontal size

    void Reflect(Reflector& r) override;

    // This renderer's own material (tweens target it).
    Material& material() { return _material; }
    const Material& material() const { return _material; }

    const MeshShape& shape() const { return _shape; }
    void SetShape(const MeshShape& shape);
    // A mesh made in code takes the place of the shape; nullptr goes back to the shape. The
    // mesh is not changed afterwards: set a new one instead.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    // The mesh drawn: the one set from code, else the shape's (built on first use); may be null.
    const std::shared_ptr<const Mesh>& mesh();

private:
    MeshShape _shape;
    Material _material;
    std::shared_ptr<const Mesh> _codeMesh;
    std::shared_ptr<const Mesh> _resolved;
    bool _resolvedValid = false;
};

}  // namespace engine

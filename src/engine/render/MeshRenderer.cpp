/*
 * Resolves which mesh to draw on demand and caches it; each change of shape or code mesh only
 * clears the flag, and the next mesh() call looks it up again.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/app/Engine.h"
#include "engine/scene/Reflector.h"

namespace engine {

void MeshRenderer::Reflect(Reflector& r) {
    r("mesh", _shape);
    r("material", _material);
    r("castShadow", castShadow);
    r("shadowRadius", shadowRadius);
    // Content may have changed the shape.
    _resolvedValid = false;
}

void MeshRenderer::SetShape(const MeshShape& shape) {
    _shape = shape;
    _resolvedValid = false;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    _codeMesh = std::move(mesh);
    _resolvedValid = false;
}

const std::shared_ptr<const Mesh>& MeshRenderer::mesh() {
    if (!_resolvedValid) {
        _resolved = _codeMesh ? _codeMesh : GetEngine().renderer->meshes.Get(_shape, GetLog());
        // A separate flag lets a null result count as resolved too, so it is not looked up again.
        _resolvedValid = true;
    }
    return _resolved;
}

}  // namespace engine

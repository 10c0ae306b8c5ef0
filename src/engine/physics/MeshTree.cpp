/*
 * Builds Bullet's triangle tree over a mesh's own vectors and shares it between callers. A lookup
 * tries the mesh's address, then a hash confirmed by a full comparison, and builds a tree only
 * when both miss. The tree returned moves to the back of the list, so trimming from the front
 * drops the longest unrequested first.
 */
#include "engine/physics/MeshTree.h"

#include <algorithm>
#include <cstring>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

void HashBytes(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

// Sizes are compared first so that memcmp stays inside both arrays. It compares bytes, so 0.0 and
// -0.0 count as different.
bool SameTriangles(const Mesh& a, const Mesh& b) {
    return a.positions.size() == b.positions.size() && a.indices == b.indices &&
           std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(glm::vec3)) == 0;
}

}  // namespace

MeshTree::MeshTree(std::shared_ptr<const Mesh> mesh) : _mesh(std::move(mesh)) {
    btIndexedMesh part;
    part.m_numTriangles = _mesh->triangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(_mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = _mesh->vertexCount();
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(_mesh->positions.data());
    part.m_vertexStride = sizeof(glm::vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    _triangles = std::make_unique<btTriangleIndexVertexArray>();
    _triangles->addIndexedMesh(part, PHY_INTEGER);
    // The first flag asks for the quantized tree, which the grid needs; the second builds it at
    // once.
    _shape = std::make_unique<btBvhTriangleMeshShape>(_triangles.get(), true, true);
    _grid.Build(*_shape);
    _fingerprint = Fingerprint(*_mesh);
}

MeshTree::~MeshTree() = default;

void MeshTree::Raycast(btTriangleRaycastCallback& callback, const btVector3& from, const btVector3& to) const {
    // A false return means nothing was tested, so the fallback reports no triangle twice.
    if (!_grid.Raycast(callback, from, to)) _shape->performRaycast(&callback, from, to);
}

uint64_t MeshTree::Fingerprint(const Mesh& mesh) {
    uint64_t hash = 1469598103934665603ull;
    HashBytes(hash, mesh.positions.data(), mesh.positions.size() * sizeof(glm::vec3));
    HashBytes(hash, mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
    return hash;
}

std::shared_ptr<MeshTree> MeshTreeCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    // Each tree keeps its mesh alive, so a matching address cannot belong to a newer mesh. A match
    // here skips the hashing.
    auto found = std::find_if(_trees.begin(), _trees.end(), [&](const auto& t) { return &t->mesh() == mesh.get(); });
    if (found == _trees.end()) {
        uint64_t fingerprint = MeshTree::Fingerprint(*mesh);
        found = std::find_if(_trees.begin(), _trees.end(), [&](const auto& t) {
            return t->fingerprint() == fingerprint && SameTriangles(t->mesh(), *mesh);
        });
    }
    // Copied before the erase, which may drop the only other reference.
    std::shared_ptr<MeshTree> tree = found != _trees.end() ? *found : std::make_shared<MeshTree>(mesh);
    if (found != _trees.end()) _trees.erase(found);
    _trees.push_back(tree);
    // The local `tree` lifts the use count to at least two, so trimming cannot drop the tree being
    // returned.
    _Trim(PhysicsWorld::kUnusedTreesKept);
    return tree;
}

void MeshTreeCache::_Trim(size_t keep) {
    size_t unused = static_cast<size_t>(
        std::count_if(_trees.begin(), _trees.end(), [](const auto& t) { return t.use_count() == 1; }));
    // With four unused trees and `keep` at 2, the two nearest the front go; trees in use are
    // stepped over.
    for (auto it = _trees.begin(); it != _trees.end() && unused > keep;) {
        if (it->use_count() == 1) {
            it = _trees.erase(it);
            --unused;
        } else {
            ++it;
        }
    }
}

}  // namespace engine

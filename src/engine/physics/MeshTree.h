// Engine-internal: the collision tree of a triangle mesh (Bullet's over the mesh's own vectors) with
// its ray grid, and the physics world's cache of them by triangles: colliders with the same
// triangles share one tree, and a tree outlives its colliders for a while, so an arena built again
// at every level finds its tree ready instead of building it again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/MeshRayGrid.h"

namespace engine {

struct Mesh;

class MeshTree {
public:
    // The tree over a valid mesh (see Mesh::Validate).
    explicit MeshTree(std::shared_ptr<const Mesh> mesh);
    ~MeshTree();
    MeshTree(const MeshTree&) = delete;
    MeshTree& operator=(const MeshTree&) = delete;

    btBvhTriangleMeshShape& shape() const { return *_shape; }
    const Mesh& mesh() const { return *_mesh; }
    uint64_t fingerprint() const { return _fingerprint; }

    // A ray in the mesh's own space: every triangle the tree's ray walk would test goes to
    // `callback`, in the walk's order (through the grid when the ray is short enough for it).
    void Raycast(btTriangleRaycastCallback& callback, const btVector3& from, const btVector3& to) const;

    // A hash of the triangles (positions and indices), to find a tree for equal triangles.
    static uint64_t Fingerprint(const Mesh& mesh);

private:
    std::shared_ptr<const Mesh> _mesh;  // the vectors Bullet reads
    std::unique_ptr<btTriangleIndexVertexArray> _triangles;
    std::unique_ptr<btBvhTriangleMeshShape> _shape;
    MeshRayGrid _grid;
    uint64_t _fingerprint = 0;
};

class MeshTreeCache {
public:
    // The tree for the mesh's triangles, built when no tree has them yet.
    std::shared_ptr<MeshTree> Get(const std::shared_ptr<const Mesh>& mesh);
    size_t size() const { return _trees.size(); }

private:
    // Drops the least recently asked for of the trees only the cache holds, beyond `keep`.
    void _Trim(size_t keep);

    std::vector<std::shared_ptr<MeshTree>> _trees;  // least recently asked for first
};

}  // namespace engine

// Engine-internal: a grid over the footprint of a triangle mesh's collision tree that answers short
// rays exactly as the tree's own ray walk does, without walking the tree. The walk hands a triangle
// to the ray test when the leaf's box passes two box tests, leaves in the order of the tree's node
// array; a leaf passes only if its ancestors do, since their boxes hold it. So the grid lists, per
// cell, the leaves whose triangle comes near the cell, in node order, and applies the same two box
// tests and the same triangle test (Bullet's, step for step) to the few leaves near the ray: the
// same hits, in the same order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {

class MeshRayGrid {
public:
    // Indexes the leaves of the tree of `shape`; false (and no grid) when the tree is not the
    // quantized kind this walk follows.
    bool Build(btBvhTriangleMeshShape& shape);
    bool built() const { return !_leaves.empty(); }

    // A ray from `from` to `to` in the mesh's own space (the callback's own ray): each triangle
    // the tree's walk would test and Bullet's triangle test would take is reported to `callback`
    // as that test reports it, in the walk's order. False, with nothing tested, when the ray
    // crosses too many cells for the grid to be worth it (walk the tree instead).
    bool Raycast(btTriangleRaycastCallback& callback, const btVector3& from, const btVector3& to) const;

private:
    // A leaf of the tree: its box as the walk tests it, its triangle, and the triangle's edges in
    // the grid's plane: a point x with edgeU * x.u + edgeV * x.v < edgeLimit for some edge lies
    // beyond the triangle's reach, where the triangle test cannot accept it.
    struct Leaf {
        // The quantized box, three coordinates to a word (see Lanes17); the max with each lane's top bit set.
        uint64_t quantizedMinLanes, quantizedMaxLanes;
        int partId;
        int triangleIndex;
        float edgeU[3], edgeV[3], edgeLimit[3];
        float upLo, upHi;  // the triangle's extent along the grid's third axis, widened by its reach
        float upAbs;       // |upLo| + |upHi|
        btVector3 bounds[2];  // the unquantized box
        btVector3 corners[3];
        // The triangle's plane as Bullet's triangle test works it out: the normal (not unit
        // length), its offset, the tolerance of the edge tests, and the normal it reports.
        btVector3 normal;
        btScalar offset, edgeTolerance;
        btVector3 unitNormal;

        // False when no point of the rectangle [lo, hi] (in the grid's plane) is within reach.
        bool Near(float loU, float loV, float hiU, float hiV) const;
    };

    // One ray as the walk sets it up, and its footprint: the ray in the grid's axes (u, v and the
    // third, w) as from + t * delta for t in [0, 1].
    struct Query {
        btVector3 from, to;
        // The walk's set-up of the ray for its box test (see _WalkReaches), made when first needed.
        mutable bool walkReady = false;
        mutable btVector3 inverseDirection;
        mutable unsigned int sign[3];
        mutable btScalar lambdaMax;
        unsigned short quantizedMin[3], quantizedMax[3];
        uint64_t quantizedMinLanes, quantizedMaxLanes;  // as the leaves keep theirs
        float fromU, fromV, fromW, deltaU, deltaV, deltaW;
        // 1 / delta per axis; 0 where the ray hardly moves along the axis (no cut by that axis).
        float inverseDeltaU, inverseDeltaV, inverseDeltaW;
        float tPad, tPadPerW;  // rounding of t where the ray crosses a height: tPad + tPadPerW * |height|
        float slack;          // rounding of a footprint coordinate
        float padU, padV, padW;  // rounding of t where the ray crosses a cell's side or band
    };

    // False when the ray comes nowhere near the leaf's triangle: the part of the ray within the
    // triangle's extent along w has a footprint beyond the triangle's reach.
    bool _Reaches(const Leaf& leaf, const Query& query) const;
    bool _InRow(int v, const Query& query, float& lo, float& hi) const;
    bool _Crosses(int u, const std::array<float, 2>& band, const Query& query, float lo, float hi) const;
    void _RowSpan(const Query& query, float lo, float hi, int& u0, int& u1) const;
    void _RowHeights(const Query& query, float lo, float hi, float& wLo, float& wHi) const;

    void _SetEdges(Leaf& leaf) const;
    void _AddToCells(uint32_t leaf, std::vector<std::vector<uint32_t>>& cells) const;
    bool _CellRange(const btVector3& from, const btVector3& to, int range[4]) const;
    bool _Candidate(const Leaf& leaf, const Query& query) const;
    void _Footprint(Query& query, const btVector3& from, const btVector3& to) const;
    bool _WalkReaches(const Leaf& leaf, const Query& query) const;
    void _Process(btTriangleRaycastCallback& callback, const Leaf& leaf, const Query& query) const;
    void _Finish(btTriangleRaycastCallback& callback, const Leaf& leaf, const Query& query, btScalar distA,
                 btScalar distB, btScalar distance) const;
    void _Take(btTriangleRaycastCallback& callback, const Leaf& leaf, const Query& query, btScalar distA,
               btScalar distance) const;
    void _CellRay(btTriangleRaycastCallback& callback, size_t cell, const Query& query) const;
    void _BuildCellPlanes();

    const btQuantizedBvh* _bvh = nullptr;
    std::vector<Leaf> _leaves;     // in the order of the tree's node array
    int _axisU = 0, _axisV = 2;    // the plane of the grid; the third axis is the mesh's thinnest
    float _originU = 0.0f, _originV = 0.0f;
    float _cellSize = 1.0f;
    int _cellsU = 0, _cellsV = 0;
    std::vector<uint32_t> _cellStart;  // leaves of cell c: _cellLeaves[_cellStart[c] .. _cellStart[c + 1])
    std::vector<uint32_t> _cellLeaves;
    // The triangles of each crowded cell's leaves, four to a block, in the cell's order (see
    // _BuildCellPlanes): the plane, the edge tolerance and the corners, lane by lane.
    typedef btScalar Lanes __attribute__((vector_size(4 * sizeof(btScalar))));
    struct PlaneBlock {
        Lanes x, y, z, offset, tolerance;
        Lanes corner[3][3];  // [corner][axis]
    };
    std::vector<PlaneBlock> _cellPlanes;
    std::vector<uint32_t> _cellBlock;  // per crowded cell: its first block in _cellPlanes
    std::vector<std::array<float, 2>> _cellBands;  // per cell: the lowest upLo and highest upHi of its leaves
    float _farthestBand = 0.0f;                    // the largest size of a band's ends
    // Scratch of a query over several cells: the leaves seen, and a mark per leaf.
    mutable std::vector<uint32_t> _candidates;
    mutable std::vector<uint32_t> _seen;
    mutable uint32_t _query = 0;
};

}  // namespace engine

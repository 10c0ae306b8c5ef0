#include "engine/physics/MeshRayGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

// Where the compiler may fuse a product and a sum (and Bullet's own build may fuse others), the
// grid cannot work out Bullet's triangle test ahead of it: each triangle goes to the test itself.
#if defined(__FMA__) || defined(__FP_FAST_FMAF) || defined(__aarch64__) || defined(__arm__)
#define ENGINE_RAY_GRID_CALLS_BULLET 1
#else
#define ENGINE_RAY_GRID_CALLS_BULLET 0
#endif

namespace engine {

namespace {

constexpr int kMaxCellsPerAxis = 512;
// A ray whose footprint spans more cells than this walks the tree instead.
constexpr int kMaxCellsPerRay = 64;
// A cell listing more leaves than this (where many triangles meet) takes its plane tests four at a
// time; in others the box test turns most leaves down for less.
constexpr uint32_t kCrowdedCell = 12;
// Bullet's triangle test accepts a point up to 1e-4 of the triangle's longest edge outside the
// triangle; a triangle counts as near anything within twice that, plus room for rounding.
constexpr float kEdgeReach = 2e-4f;
constexpr float kRounding = 1e-5f;

// std::floor, then the cast to int, for values well inside the range of int.
int FloorToInt(float x) {
    int i = static_cast<int>(x);
    return i - (static_cast<float>(i) > x);
}

// Three 16-bit box coordinates side by side in 17-bit lanes: the box test's six comparisons then take
// two subtractions (a lane's top bit survives its subtraction exactly when the lane's a >= b).
constexpr uint64_t kLaneTops = (1ull << 16) | (1ull << 33) | (1ull << 50);
uint64_t Lanes17(const unsigned short v[3]) {
    return uint64_t{v[0]} | (uint64_t{v[1]} << 17) | (uint64_t{v[2]} << 34);
}

float Reach(float longestEdge, float farthestCoordinate) {
    return kEdgeReach * longestEdge + kRounding * (1.0f + farthestCoordinate);
}

// Reads the corners of one triangle as the tree's own node callback does: scaled by the mesh
// interface's scaling, corner 2 first. False for data that callback does not read as floats.
bool ReadTriangle(btStridingMeshInterface& mesh, int part, int triangle, btVector3 corners[3]) {
    const unsigned char* vertexBase;
    const unsigned char* indexBase;
    int vertexCount, stride, indexStride, faceCount;
    PHY_ScalarType vertexType, indexType;
    mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, stride, &indexBase, indexStride,
                                          faceCount, indexType, part);
    bool ok = vertexType == PHY_FLOAT && triangle < faceCount;
    const unsigned char* entry = indexBase + triangle * indexStride;
    const btVector3& scaling = mesh.getScaling();
    for (int j = 2; ok && j >= 0; --j) {
        int index = indexType == PHY_INTEGER ? static_cast<int>(reinterpret_cast<const unsigned int*>(entry)[j])
                  : indexType == PHY_SHORT   ? reinterpret_cast<const unsigned short*>(entry)[j]
                                             : reinterpret_cast<const unsigned char*>(entry)[j];
        ok = index >= 0 && index < vertexCount;
        if (!ok) break;
        const float* v = reinterpret_cast<const float*>(vertexBase + index * stride);
        corners[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
    }
    mesh.unLockReadOnlyVertexBase(part);
    return ok;
}

}  // namespace

bool MeshRayGrid::Leaf::Near(float loU, float loV, float hiU, float hiV) const {
    for (int e = 0; e < 3; ++e) {
        // The rectangle's corner furthest into this edge's side.
        float best = edgeU[e] * (edgeU[e] >= 0.0f ? hiU : loU) + edgeV[e] * (edgeV[e] >= 0.0f ? hiV : loV);
        if (best < edgeLimit[e]) return false;
    }
    return true;
}

// Inward edge normals in the grid's plane, each limit pushed out by how far beyond that edge the
// triangle test accepts a point (1e-4 of the triangle's height over the edge, doubled here) and by
// rounding. A degenerate edge gets a zero normal, which rules nothing out.
void MeshRayGrid::_SetEdges(Leaf& leaf) const {
    const btVector3* c = leaf.corners;
    // The plane as the triangle test works it out, step for step.
    btVector3 v10 = c[1] - c[0];
    btVector3 v20 = c[2] - c[0];
    leaf.normal = v10.cross(v20);
    leaf.offset = c[0].dot(leaf.normal);
    leaf.edgeTolerance = leaf.normal.length2();
    leaf.edgeTolerance *= btScalar(-0.0001);
    leaf.unitNormal = leaf.normal;
    leaf.unitNormal.normalize();
    float u[3], v[3], longest = 0.0f, farthest = 0.0f;
    for (int k = 0; k < 3; ++k) {
        u[k] = c[k][_axisU];
        v[k] = c[k][_axisV];
        longest = std::max(longest, c[k].distance(c[(k + 1) % 3]));
        farthest = std::max({farthest, std::abs(u[k]), std::abs(v[k])});
    }
    float twiceArea = (c[1] - c[0]).cross(c[2] - c[0]).length();
    float rounding = kRounding * (1.0f + farthest);
    int w = 3 - _axisU - _axisV;
    float wLo = std::min({c[0][w], c[1][w], c[2][w]}), wHi = std::max({c[0][w], c[1][w], c[2][w]});
    float wPad = Reach(longest, farthest) + kRounding * (1.0f + std::max(std::abs(wLo), std::abs(wHi)));
    leaf.upLo = wLo - wPad;
    leaf.upHi = wHi + wPad;
    leaf.upAbs = std::abs(leaf.upLo) + std::abs(leaf.upHi);
    for (int e = 0; e < 3; ++e) {
        int a = e, b = (e + 1) % 3, o = (e + 2) % 3;
        float nu = v[a] - v[b], nv = u[b] - u[a];
        if ((u[o] - u[a]) * nu + (v[o] - v[a]) * nv < 0.0f) {
            nu = -nu;
            nv = -nv;
        }
        float edge = c[a].distance(c[b]);
        float beyond = kEdgeReach * (edge > 0.0f ? twiceArea / edge : longest);
        leaf.edgeU[e] = nu;
        leaf.edgeV[e] = nv;
        leaf.edgeLimit[e] = nu * u[a] + nv * v[a] - (std::abs(nu) + std::abs(nv)) * (beyond + rounding);
    }
}

bool MeshRayGrid::Build(btBvhTriangleMeshShape& shape) {
    _leaves.clear();
    btOptimizedBvh* bvh = shape.getOptimizedBvh();
    btStridingMeshInterface* mesh = shape.getMeshInterface();
    if (!bvh || !mesh || !bvh->isQuantized()) return false;
    const QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    if (nodes.size() == 0) return false;
    // The walk runs over the root's subtree, which is the whole node array in use.
    int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    if (count > nodes.size()) return false;
    for (int i = 0; i < count; ++i) {
        const btQuantizedBvhNode& node = nodes[i];
        if (!node.isLeafNode()) continue;
        Leaf leaf;
        leaf.quantizedMinLanes = Lanes17(node.m_quantizedAabbMin);
        leaf.quantizedMaxLanes = Lanes17(node.m_quantizedAabbMax) | kLaneTops;
        leaf.partId = node.getPartId();
        leaf.triangleIndex = node.getTriangleIndex();
        // As the walk makes them: unquantized, less the (zero) box-cast extents.
        leaf.bounds[0] = bvh->unQuantize(node.m_quantizedAabbMin) - btVector3(0, 0, 0);
        leaf.bounds[1] = bvh->unQuantize(node.m_quantizedAabbMax) - btVector3(0, 0, 0);
        if (!ReadTriangle(*mesh, leaf.partId, leaf.triangleIndex, leaf.corners)) {
            _leaves.clear();
            return false;
        }
        _leaves.push_back(leaf);
    }
    _bvh = bvh;

    // The grid lies across the mesh's thinnest axis, over its leaves' boxes and their reach.
    btVector3 lo = _leaves[0].bounds[0], hi = _leaves[0].bounds[1];
    for (const Leaf& l : _leaves) {
        lo.setMin(l.bounds[0]);
        hi.setMax(l.bounds[1]);
    }
    btVector3 extent = hi - lo;
    int up = extent.minAxis();
    _axisU = up == 0 ? 1 : 0;
    _axisV = up == 2 ? 1 : 2;
    for (Leaf& l : _leaves) _SetEdges(l);
    // No leaf reaches further than this.
    btVector3 farthest = lo.absolute();
    farthest.setMax(hi.absolute());
    float reach = Reach(extent.length(), farthest[farthest.maxAxis()]) * 2.0f;
    float sizeU = extent[_axisU] + 2.0f * reach, sizeV = extent[_axisV] + 2.0f * reach;
    _cellSize = std::max({std::sqrt(sizeU * sizeV / static_cast<float>(_leaves.size())) * 0.7f,
                          sizeU / kMaxCellsPerAxis, sizeV / kMaxCellsPerAxis, reach, 1e-4f});
    _originU = lo[_axisU] - reach;
    _originV = lo[_axisV] - reach;
    _cellsU = std::max(1, static_cast<int>(std::ceil(sizeU / _cellSize)));
    _cellsV = std::max(1, static_cast<int>(std::ceil(sizeV / _cellSize)));

    std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(_cellsU) * static_cast<size_t>(_cellsV));
    for (uint32_t i = 0; i < _leaves.size(); ++i) _AddToCells(i, cells);
    _cellStart.assign(1, 0);
    _cellLeaves.clear();
    _cellBands.assign(cells.size(), {INFINITY, -INFINITY});  // an empty cell's band is empty
    for (size_t c = 0; c < cells.size(); ++c) {
        for (uint32_t leaf : cells[c]) {
            _cellBands[c][0] = std::min(_cellBands[c][0], _leaves[leaf].upLo);
            _cellBands[c][1] = std::max(_cellBands[c][1], _leaves[leaf].upHi);
        }
        _cellLeaves.insert(_cellLeaves.end(), cells[c].begin(), cells[c].end());
        _cellStart.push_back(static_cast<uint32_t>(_cellLeaves.size()));
    }
    _farthestBand = 0.0f;
    for (const std::array<float, 2>& band : _cellBands)
        if (band[0] <= band[1]) _farthestBand = std::max({_farthestBand, std::abs(band[0]), std::abs(band[1])});
    _seen.assign(_leaves.size(), 0);
    _BuildCellPlanes();
    return true;
}

// The blocks of the crowded cells, one after another. Unused lanes hold zero planes and corners
// (no ray crosses them, and they are never looked at).
void MeshRayGrid::_BuildCellPlanes() {
    size_t cells = _cellStart.size() - 1;
    _cellPlanes.clear();
    _cellBlock.assign(cells, 0);
    for (size_t c = 0; c < cells; ++c) {
        uint32_t count = _cellStart[c + 1] - _cellStart[c];
        if (count <= kCrowdedCell) continue;
        _cellBlock[c] = static_cast<uint32_t>(_cellPlanes.size());
        _cellPlanes.resize(_cellPlanes.size() + (count + 3) / 4, PlaneBlock{});
        for (uint32_t at = 0; at < count; ++at) {
            PlaneBlock& block = _cellPlanes[_cellBlock[c] + at / 4];
            const Leaf& leaf = _leaves[_cellLeaves[_cellStart[c] + at]];
            block.x[at % 4] = leaf.normal.x();
            block.y[at % 4] = leaf.normal.y();
            block.z[at % 4] = leaf.normal.z();
            block.offset[at % 4] = leaf.offset;
            block.tolerance[at % 4] = leaf.edgeTolerance;
            for (int k = 0; k < 3; ++k)
                for (int axis = 0; axis < 3; ++axis) block.corner[k][axis][at % 4] = leaf.corners[k][axis];
        }
    }
}

// Lists the leaf in every cell its triangle comes within reach of; leaves arrive in node order,
// so every cell's list is in node order.
void MeshRayGrid::_AddToCells(uint32_t index, std::vector<std::vector<uint32_t>>& cells) const {
    const Leaf& leaf = _leaves[index];
    // The cells under the leaf's box (which holds the triangle), and one more all round for its
    // reach; the test below decides.
    auto cellOf = [this](float value, float origin, int count, int step) {
        return std::clamp(static_cast<int>(std::floor((value - origin) / _cellSize)) + step, 0, count - 1);
    };
    int u0 = cellOf(leaf.bounds[0][_axisU], _originU, _cellsU, -1);
    int u1 = cellOf(leaf.bounds[1][_axisU], _originU, _cellsU, 1);
    int v0 = cellOf(leaf.bounds[0][_axisV], _originV, _cellsV, -1);
    int v1 = cellOf(leaf.bounds[1][_axisV], _originV, _cellsV, 1);
    for (int j = v0; j <= v1; ++j) {
        for (int i = u0; i <= u1; ++i) {
            float loU = _originU + static_cast<float>(i) * _cellSize;
            float loV = _originV + static_cast<float>(j) * _cellSize;
            // Queries widen their footprint by their rounding slack; the cell is widened to match.
            float slack = kRounding * (2.0f + std::abs(loU) + std::abs(loV) + 2.0f * _cellSize);
            if (leaf.Near(loU - slack, loV - slack, loU + _cellSize + slack, loV + _cellSize + slack))
                cells[static_cast<size_t>(j) * static_cast<size_t>(_cellsU) + static_cast<size_t>(i)].push_back(index);
        }
    }
}

// The cells under the ray's footprint, widened for rounding: {u0, v0, u1, v1}, empty (u0 > u1)
// when the footprint misses the grid. False when there are too many.
bool MeshRayGrid::_CellRange(const btVector3& from, const btVector3& to, int range[4]) const {
    const int axes[2] = {_axisU, _axisV};
    const float origins[2] = {_originU, _originV};
    const int cells[2] = {_cellsU, _cellsV};
    for (int a = 0; a < 2; ++a) {
        float p = from[axes[a]], q = to[axes[a]];
        float slack = kRounding * (1.0f + std::max(std::abs(p), std::abs(q)));
        float first = (std::min(p, q) - slack - origins[a]) / _cellSize;
        float last = (std::max(p, q) + slack - origins[a]) / _cellSize;
        if (!(last >= 0.0f && first < static_cast<float>(cells[a]))) {
            range[0] = 1;  // outside the grid: no triangle is near
            range[2] = 0;
            return true;
        }
        // Ranges too wide for an int are too many cells anyway.
        if (last - first > static_cast<float>(kMaxCellsPerRay)) return false;
        range[a] = std::max(0, FloorToInt(first));
        range[a + 2] = std::min(cells[a] - 1, FloorToInt(last));
    }
    return (range[2] - range[0] + 1) * (range[3] - range[1] + 1) <= kMaxCellsPerRay;
}

bool MeshRayGrid::_Reaches(const Leaf& leaf, const Query& q) const {
    float lo = 0.0f, hi = 1.0f;
    if (q.inverseDeltaW != 0.0f) {
        float t0 = (leaf.upLo - q.fromW) * q.inverseDeltaW, t1 = (leaf.upHi - q.fromW) * q.inverseDeltaW;
        // Widened for the rounding of t.
        float pad = q.tPad + q.tPadPerW * leaf.upAbs;
        lo = std::max(lo, std::min(t0, t1) - pad);
        hi = std::min(hi, std::max(t0, t1) + pad);
        if (!(lo <= hi)) return false;
    }
    float u0 = q.fromU + lo * q.deltaU, u1 = q.fromU + hi * q.deltaU;
    float v0 = q.fromV + lo * q.deltaV, v1 = q.fromV + hi * q.deltaV;
    return leaf.Near(std::min(u0, u1) - q.slack, std::min(v0, v1) - q.slack, std::max(u0, u1) + q.slack,
                     std::max(v0, v1) + q.slack);
}

namespace {

// Narrows [lo, hi] to the part of the ray (from + t / inverse) between a and b, widened by `pad`
// for the rounding of t (see ClipPad); a ray that hardly moves along the axis (inverse 0) is not cut.
void Clip(float& lo, float& hi, float a, float b, float from, float inverse, float pad) {
    if (inverse == 0.0f) return;
    float t0 = (a - from) * inverse, t1 = (b - from) * inverse;
    lo = std::max(lo, std::min(t0, t1) - pad);
    hi = std::min(hi, std::max(t0, t1) + pad);
}

// The rounding of t in Clip for bounds a and b of at most `far` in size.
float ClipPad(float far, float from, float inverse) {
    return 1e-6f + 3e-7f * (2.0f * far + std::abs(from)) * std::abs(inverse);
}

}  // namespace

// The part [lo, hi] of the ray whose footprint lies in row v of the cells; false when there is none.
bool MeshRayGrid::_InRow(int v, const Query& q, float& lo, float& hi) const {
    lo = 0.0f;
    hi = 1.0f;
    float loV = _originV + static_cast<float>(v) * _cellSize - q.slack;
    Clip(lo, hi, loV, loV + _cellSize + 2.0f * q.slack, q.fromV, q.inverseDeltaV, q.padV);
    return lo <= hi;
}

// Whether the ray passes over cell u of a row at a height within the cell's band (of its triangles): the
// part of the ray whose footprint lies in the cell (within its row's part [lo, hi]), and the part
// within the band, overlap.
bool MeshRayGrid::_Crosses(int u, const std::array<float, 2>& band, const Query& q, float lo, float hi) const {
    if (!(band[0] <= band[1])) return false;
    float loU = _originU + static_cast<float>(u) * _cellSize - q.slack;
    Clip(lo, hi, loU, loU + _cellSize + 2.0f * q.slack, q.fromU, q.inverseDeltaU, q.padU);
    Clip(lo, hi, band[0], band[1], q.fromW, q.inverseDeltaW, q.padW);
    return lo <= hi;
}

// The heights (along w) of the row's part [lo, hi] of the ray, widened well beyond the band cut's
// pad and rounding: a cell whose band lies outside them is one _Crosses turns down. (A ray that
// hardly moves along w is not cut by the bands, so its heights are unbounded.)
void MeshRayGrid::_RowHeights(const Query& q, float lo, float hi, float& wLo, float& wHi) const {
    if (q.inverseDeltaW == 0.0f) {
        wLo = -INFINITY;
        wHi = INFINITY;
        return;
    }
    float wa = q.fromW + lo * q.deltaW, wb = q.fromW + hi * q.deltaW;
    float margin = 2.0f * q.padW * std::abs(q.deltaW) +
                   1e-4f * (1.0f + _farthestBand + std::abs(q.fromW) + std::abs(q.deltaW));
    wLo = std::min(wa, wb) - margin;
    wHi = std::max(wa, wb) + margin;
}

// Narrows [u0, u1] to the cells of a row that _Crosses can accept: the footprint across u of the
// row's part [lo, hi] of the ray, widened by the cells' slack and well beyond the rounding of t
// (the side cut's pad, some 1e-6 of |deltaU| and 1e-5 of the grid's size at most) and of the
// footprint. (A ray that hardly moves along u is not cut by u, so its row stays whole.)
void MeshRayGrid::_RowSpan(const Query& q, float lo, float hi, int& u0, int& u1) const {
    if (q.inverseDeltaU == 0.0f) return;
    float ua = q.fromU + lo * q.deltaU, ub = q.fromU + hi * q.deltaU;
    float low = std::min(ua, ub), high = std::max(ua, ub);
    float margin = 2.0f * q.slack + q.padU * std::abs(q.deltaU) +
                   1e-4f * (1.0f + std::abs(low) + std::abs(high) + std::abs(q.deltaU) + std::abs(_originU) + _cellSize);
    u0 = std::max(u0, FloorToInt((low - margin - _originU) / _cellSize));
    u1 = std::min(u1, FloorToInt((high + margin - _originU) / _cellSize));
}

// The tests a leaf must pass before the triangle test: the walk's quantized box test, and, where
// that test is Bullet's own call, nearness, which turns most leaves down for less than the call
// (the triangle test would turn down a leaf that is not near, whether or not the walk gets to it).
// Where the grid works the test out itself, that is cheaper than nearness.
bool MeshRayGrid::_Candidate(const Leaf& leaf, const Query& q) const {
    // testQuantizedAabbAgainstQuantizedAabb: every lane's query min <= leaf max and leaf min <= query max.
    if (((leaf.quantizedMaxLanes - q.quantizedMinLanes) & (q.quantizedMaxLanes - leaf.quantizedMinLanes) & kLaneTops) !=
        kLaneTops)
        return false;
    return !ENGINE_RAY_GRID_CALLS_BULLET || _Reaches(leaf, q);
}

#if ENGINE_RAY_GRID_CALLS_BULLET
void MeshRayGrid::_Process(btTriangleRaycastCallback& callback, const Leaf& leaf, const Query& q) const {
    if (!_WalkReaches(leaf, q)) return;
    btVector3 triangle[3] = {leaf.corners[0], leaf.corners[1], leaf.corners[2]};
    callback.processTriangle(triangle, leaf.partId, leaf.triangleIndex);
}
#else
// Bullet's triangle test (btTriangleRaycastCallback::processTriangle) step for step, on the
// leaf's stored plane, and the walk's ray and box test: a triangle both take is reported as that
// test reports it. The same operations in the same order give the same bits.
void MeshRayGrid::_Process(btTriangleRaycastCallback& ray, const Leaf& leaf, const Query& q) const {
    btScalar distA = leaf.normal.dot(ray.m_from);
    distA -= leaf.offset;
    btScalar distB = leaf.normal.dot(ray.m_to);
    distB -= leaf.offset;
    _Finish(ray, leaf, q, distA, distB, distA / (distA - distB));
}

// The test from the distances of the ray's ends to the plane, and where it crosses the plane (a
// number of any value where it does not).
void MeshRayGrid::_Finish(btTriangleRaycastCallback& ray, const Leaf& leaf, const Query& q, btScalar distA,
                          btScalar distB, btScalar distance) const {
    if (distA * distB >= btScalar(0.0)) return;
    if ((ray.m_flags & btTriangleRaycastCallback::kF_FilterBackfaces) != 0 && distA <= btScalar(0.0)) return;
    if (!(distance < ray.m_hitFraction)) return;
    const btVector3& vert0 = leaf.corners[0];
    const btVector3& vert1 = leaf.corners[1];
    const btVector3& vert2 = leaf.corners[2];
    const btVector3& triangleNormal = leaf.normal;
    btVector3 point;
    point.setInterpolate3(ray.m_from, ray.m_to, distance);
    btVector3 v0p = vert0 - point;
    btVector3 v1p = vert1 - point;
    if (!(v0p.cross(v1p).dot(triangleNormal) >= leaf.edgeTolerance)) return;
    btVector3 v2p = vert2 - point;
    if (!(v1p.cross(v2p).dot(triangleNormal) >= leaf.edgeTolerance)) return;
    if (!(v2p.cross(v0p).dot(triangleNormal) >= leaf.edgeTolerance)) return;
    _Take(ray, leaf, q, distA, distance);
}

// A triangle the test took: the walk's box test, then the hit as the test reports it.
void MeshRayGrid::_Take(btTriangleRaycastCallback& ray, const Leaf& leaf, const Query& q, btScalar distA,
                        btScalar distance) const {
    if (!_WalkReaches(leaf, q)) return;
    bool flip = (ray.m_flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) == 0 && distA <= btScalar(0.0);
    ray.m_hitFraction = ray.reportHit(flip ? -leaf.unitNormal : leaf.unitNormal, distance, leaf.partId, leaf.triangleIndex);
}

namespace {

typedef btScalar Lanes __attribute__((vector_size(4 * sizeof(btScalar))));
typedef int32_t LaneMask __attribute__((vector_size(4 * sizeof(int32_t))));

// One edge test of the triangle test, lane by lane: (a - p) x (b - p) . n >= tolerance, with
// a - p and b - p given, in the order of btVector3's cross and dot.
LaneMask EdgeTest(const Lanes a[3], const Lanes b[3], const Lanes& nx, const Lanes& ny, const Lanes& nz,
                  const Lanes& tolerance) {
    Lanes cx = a[1] * b[2] - a[2] * b[1];
    Lanes cy = a[2] * b[0] - a[0] * b[2];
    Lanes cz = a[0] * b[1] - a[1] * b[0];
    return cx * nx + cy * ny + cz * nz >= tolerance;
}

}  // namespace

// A ray over a crowded cell (where many triangles meet, a fan's centre): the whole triangle test
// but the box tests, four leaves at a time (the same operations as _Finish's, lane by lane), then
// the leaves that pass, in order: the distance against the nearest hit so far, the box tests, the
// hit. A hit only ever lowers the fraction later hits must beat, so a lane turned down against
// the fraction at the block's start would be turned down later too.
void MeshRayGrid::_CellRay(btTriangleRaycastCallback& ray, size_t c, const Query& q) const {
    auto splat = [](btScalar v) { return Lanes{v, v, v, v}; };
    const Lanes from[3] = {splat(ray.m_from.x()), splat(ray.m_from.y()), splat(ray.m_from.z())};
    const Lanes to[3] = {splat(ray.m_to.x()), splat(ray.m_to.y()), splat(ray.m_to.z())};
    const bool oneSided = (ray.m_flags & btTriangleRaycastCallback::kF_FilterBackfaces) != 0;
    const Lanes zero = splat(0.0f), one = splat(1.0f);
    uint32_t first = _cellStart[c], count = _cellStart[c + 1] - first;
    const PlaneBlock* block = &_cellPlanes[_cellBlock[c]];
    for (uint32_t k = 0; k < count; k += 4, ++block) {
        Lanes distA = block->x * from[0] + block->y * from[1] + block->z * from[2];
        distA -= block->offset;
        Lanes distB = block->x * to[0] + block->y * to[1] + block->z * to[2];
        distB -= block->offset;
        Lanes distance = distA / (distA - distB);
        LaneMask pass = ~(distA * distB >= zero) & (distance < splat(ray.m_hitFraction));
        if (oneSided) pass &= ~(distA <= zero);
        if (!(pass[0] | pass[1] | pass[2] | pass[3])) continue;
        Lanes s = one - distance;
        Lanes p[3], corner[3][3];
        for (int axis = 0; axis < 3; ++axis) p[axis] = s * from[axis] + distance * to[axis];
        for (int j = 0; j < 3; ++j)
            for (int axis = 0; axis < 3; ++axis) corner[j][axis] = block->corner[j][axis] - p[axis];
        pass &= EdgeTest(corner[0], corner[1], block->x, block->y, block->z, block->tolerance);
        pass &= EdgeTest(corner[1], corner[2], block->x, block->y, block->z, block->tolerance);
        if (!(pass[0] | pass[1] | pass[2] | pass[3])) continue;
        pass &= EdgeTest(corner[2], corner[0], block->x, block->y, block->z, block->tolerance);
        unsigned bits = (pass[0] & 1u) | (pass[1] & 2u) | (pass[2] & 4u) | (pass[3] & 8u);
        for (; bits != 0; bits &= bits - 1) {
            unsigned lane = static_cast<unsigned>(__builtin_ctz(bits));
            if (k + lane >= count || !(distance[lane] < ray.m_hitFraction)) continue;
            const Leaf& leaf = _leaves[_cellLeaves[first + k + lane]];
            if (_Candidate(leaf, q)) _Take(ray, leaf, q, distA[lane], distance[lane]);
        }
    }
}
#endif

// The ray in the grid's axes and the rounding of its cuts by cell rows, sides and bands.
void MeshRayGrid::_Footprint(Query& q, const btVector3& from, const btVector3& to) const {
    int w = 3 - _axisU - _axisV;
    q.fromU = from[_axisU];
    q.fromV = from[_axisV];
    q.fromW = from[w];
    q.deltaU = to[_axisU] - q.fromU;
    q.deltaV = to[_axisV] - q.fromV;
    q.deltaW = to[w] - q.fromW;
    float farthest = std::max({std::abs(q.fromU), std::abs(q.fromV), std::abs(to[_axisU]), std::abs(to[_axisV])});
    // Along an axis the ray hardly moves on, its parts are not cut by that axis.
    auto inverse = [](float delta, float a, float b) {
        return std::abs(delta) > 1e-4f * (1.0f + std::abs(a) + std::abs(b)) ? 1.0f / delta : 0.0f;
    };
    q.inverseDeltaU = inverse(q.deltaU, q.fromU, to[_axisU]);
    q.inverseDeltaV = inverse(q.deltaV, q.fromV, to[_axisV]);
    q.inverseDeltaW = inverse(q.deltaW, q.fromW, to[w]);
    q.tPadPerW = 3e-7f * std::abs(q.inverseDeltaW);
    q.tPad = 1e-6f + q.tPadPerW * std::abs(q.fromW);
    q.slack = kRounding * (1.0f + farthest) + 1e-6f * (std::abs(q.deltaU) + std::abs(q.deltaV));
    // The bounds the cuts take: cell sides (widened by the slack) and cell bands.
    float side = _cellSize + 2.0f * q.slack;
    q.padU = ClipPad(std::max(std::abs(_originU), std::abs(_originU + static_cast<float>(_cellsU) * _cellSize)) + side,
                     q.fromU, q.inverseDeltaU);
    q.padV = ClipPad(std::max(std::abs(_originV), std::abs(_originV + static_cast<float>(_cellsV) * _cellSize)) + side,
                     q.fromV, q.inverseDeltaV);
    q.padW = ClipPad(_farthestBand, q.fromW, q.inverseDeltaW);
}

// The walk's box test of a leaf's unquantized box (btRayAabb2), with the walk's own set-up of the
// ray (btQuantizedBvh::walkStacklessQuantizedTreeAgainstRay), made at the first leaf that needs it.
bool MeshRayGrid::_WalkReaches(const Leaf& leaf, const Query& q) const {
    if (!q.walkReady) {
        btVector3 direction = q.to - q.from;
        direction.normalize();
        q.lambdaMax = direction.dot(q.to - q.from);
        for (int i = 0; i < 3; ++i)
            direction[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
        q.inverseDirection = direction;
        for (int i = 0; i < 3; ++i) q.sign[i] = direction[i] < 0.0;
        q.walkReady = true;
    }
    btScalar param = 1.0f;
    return btRayAabb2(q.from, q.inverseDirection, q.sign, leaf.bounds, param, 0.0f, q.lambdaMax);
}

bool MeshRayGrid::Raycast(btTriangleRaycastCallback& callback, const btVector3& from, const btVector3& to) const {
    if (_leaves.empty()) return false;
    Query q;
    int range[4];
    if (!_CellRange(from, to, range)) return false;
    if (range[0] > range[2]) return true;
    q.from = from;
    q.to = to;
    btVector3 rayMin = from, rayMax = from;
    rayMin.setMin(to);
    rayMax.setMax(to);
    rayMin += btVector3(0, 0, 0);
    rayMax += btVector3(0, 0, 0);
    _bvh->quantizeWithClamp(q.quantizedMin, rayMin, 0);
    _bvh->quantizeWithClamp(q.quantizedMax, rayMax, 1);
    q.quantizedMinLanes = Lanes17(q.quantizedMin);
    q.quantizedMaxLanes = Lanes17(q.quantizedMax) | kLaneTops;

    auto cell = [this](int u, int v) { return static_cast<size_t>(v) * static_cast<size_t>(_cellsU) + static_cast<size_t>(u); };
    if (range[0] == range[2] && range[1] == range[3]) {
        size_t c = cell(range[0], range[1]);
#if ENGINE_RAY_GRID_CALLS_BULLET
        _Footprint(q, from, to);  // nearness reads it
#else
        if (_cellStart[c + 1] - _cellStart[c] > kCrowdedCell) {
            _CellRay(callback, c, q);
            return true;
        }
#endif
        for (uint32_t k = _cellStart[c]; k < _cellStart[c + 1]; ++k) {
            const Leaf& leaf = _leaves[_cellLeaves[k]];
            if (_Candidate(leaf, q)) _Process(callback, leaf, q);
        }
        return true;
    }
    // Several cells: each leaf once, in node order.
    _Footprint(q, from, to);
    if (++_query == 0) {
        std::fill(_seen.begin(), _seen.end(), 0);
        _query = 1;
    }
    _candidates.clear();
    for (int v = range[1]; v <= range[3]; ++v) {
        float lo, hi;
        if (!_InRow(v, q, lo, hi)) continue;
        int u0 = range[0], u1 = range[2];
        if (u1 - u0 >= 3) _RowSpan(q, lo, hi, u0, u1);
        float wLo, wHi;
        _RowHeights(q, lo, hi, wLo, wHi);
        for (int u = u0; u <= u1; ++u) {
            size_t c = cell(u, v);
            // Most cells of a tilted ray's rows lie where the ray passes well above or below
            // their triangles: turned down here for two comparisons.
            const std::array<float, 2>& band = _cellBands[c];
            if (band[0] > wHi || band[1] < wLo || !_Crosses(u, band, q, lo, hi)) continue;
            for (uint32_t k = _cellStart[c]; k < _cellStart[c + 1]; ++k) {
                uint32_t leaf = _cellLeaves[k];
                // A leaf listed in several cells is looked at once.
                if (_seen[leaf] == _query) continue;
                _seen[leaf] = _query;
                if (_Candidate(_leaves[leaf], q)) _candidates.push_back(leaf);
            }
        }
    }
    // Most rays take their leaves from one cell, whose list is in node order already.
    if (!std::is_sorted(_candidates.begin(), _candidates.end())) std::sort(_candidates.begin(), _candidates.end());
    for (uint32_t leaf : _candidates) _Process(callback, _leaves[leaf], q);
    return true;
}

}  // namespace engine

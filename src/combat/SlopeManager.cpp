/*
 * Answers ground queries for the arena in two ways: rays against the physics scene, and a cubic
 * height formula that needs no physics. Awake must run first, because it publishes Instance,
 * derives _slopeLength for the formula and fills the two layer masks the ray queries pass on. It
 * also builds the bowl mesh from the same start, end and height, so that rays and formula describe
 * one surface.
 */
#include "combat/SlopeManager.h"

#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/Reflector.h"

namespace Zolva {

engine::Ref<SlopeManager> SlopeManager::Instance;

void SlopeManager::Reflect(engine::Reflector& r) {
    r("_slopeStart", _slopeStart);
    r("_slopeEnd", _slopeEnd);
    r("_slopeHeight", _slopeHeight);
    r("terrainCollider", terrainCollider);
    r("terrainRadius", terrainRadius);
    r("terrainSegments", terrainSegments);
    r("terrainRings", terrainRings);
}

void SlopeManager::Awake() {
    ZolvaBehaviour::Awake();
    Instance = this;
    _slopeLength = _slopeEnd - _slopeStart;
    if (_slopeLength <= 0.0f)
        GetLog().Error("SlopeManager : _slopeEnd must be greater than _slopeStart on '" + name() +
                       "'; the bowl profile stays flat");
    _terrainMask = TerrainMask(GetEngine());
    _groundMask = GroundMask(GetEngine());
    _BuildTerrainMesh();
}

void SlopeManager::_BuildTerrainMesh() {
    // An empty collider reference is a normal setup in which the arena brings its own surface, so
    // nothing is logged.
    if (terrainCollider == nullptr) return;
    engine::BowlProfile profile{_slopeStart, _slopeEnd, _slopeHeight};
    auto mesh = std::make_shared<engine::Mesh>(
        engine::MeshBuilder::Bowl(profile, terrainRadius, terrainSegments, terrainRings));
    // On an empty mesh the collider keeps whatever mesh it already had.
    if (mesh->empty()) {
        GetLog().Error("SlopeManager : the terrain bowl of '" + name() +
                       "' has no triangles (terrainRadius " + std::to_string(terrainRadius) + ")");
        return;
    }
    terrainCollider->SetMesh(std::move(mesh));
}

engine::LayerMask SlopeManager::TerrainMask(engine::Engine& engine) {
    return engine::LayerMask::GetMask(engine.layers, {"Terrain"}, &engine.log);
}

engine::LayerMask SlopeManager::GroundMask(engine::Engine& engine) {
    return engine::LayerMask::GetMask(engine.layers, {"Terrain", "KillZone"}, &engine.log);
}

bool SlopeManager::CastGroundRay(engine::Engine& engine, const glm::vec3& point, const glm::vec3& up,
                                 engine::LayerMask mask, engine::RaycastHit& hit) {
    // With a unit `up` the ray runs from 3 units above the point to 2 below it, so a point
    // slightly under the surface still finds it, while ground more than 2 below counts as a miss.
    // A longer `up` would also scale the lift.
    return engine.physics.Raycast(point + up * kRayLift, -up, kRayLength, hit, mask);
}

bool SlopeManager::CastGroundRay(engine::Engine& engine, const glm::vec3& point, const glm::vec3& up,
                                 engine::LayerMask mask, engine::RayPoint& hit) {
    return engine.physics.Raycast(point + up * kRayLift, -up, kRayLength, hit, mask);
}

bool SlopeManager::IsTerrainHitByRaycast(const glm::vec3& _pos, const glm::vec3& localUp) {
    engine::RayPoint hit;
    // Uses the ground mask, which includes kill zones, where the position and normal queries see
    // terrain only. The masks go by layer name but the test below compares with kTerrainLayer, so
    // the layer named "Terrain" must stay at index 3.
    if (!CastGroundRay(GetEngine(), _pos, localUp, _groundMask, hit)) {
        GetLog().Info("Did not Hit");
        return false;
    }
    // A kill zone lying above the terrain wins over the terrain below it.
    if (hit.collider && hit.collider->gameObject().layer() == kTerrainLayer) return true;
    GetLog().Info("Hit Killzone");
    return false;
}

glm::vec3 SlopeManager::GetSlopePosByRaycast(const glm::vec3& _pos, const glm::vec3& localUp) {
    engine::RayPoint hit;
    return CastGroundRay(GetEngine(), _pos, localUp, _terrainMask, hit) ? hit.point : _pos;
}

glm::vec3 SlopeManager::GetSlopeUpByRaycast(const glm::vec3& _pos, const glm::vec3& localUp) {
    engine::RayPoint hit;
    return CastGroundRay(GetEngine(), _pos, localUp, _terrainMask, hit) ? hit.normal
                                                                        : glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 SlopeManager::ComputePosFromRatio(float ratio, const glm::vec3& direction,
                                            const glm::vec3& v3Up) const {
    float length = glm::length(direction);
    glm::vec3 unit = length < 0.00001f ? glm::vec3(0.0f) : direction / length;
    // The ratio is a share of _slopeLength measured from the arena centre. With the default
    // fields, ratio 0.5 lands 5 units out at height 2.5 * 0.5^3 = 0.3125. A near-zero direction
    // gives the centre instead of a division by zero.
    return GetPosOnSlope(unit * ratio * _slopeLength, v3Up);
}

}  // namespace Zolva

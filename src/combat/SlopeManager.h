// The arena surface: where the ground is under a point, which way is up there, and whether the
// point is over solid terrain or a kill zone (the ground ray), plus the analytic bowl profile.
// It also gives the arena's terrain collider its bowl mesh, built from the same profile.
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/LayerMask.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class MeshCollider;
struct RaycastHit;
struct RayPoint;
}  // namespace engine

namespace Zolva {

class SlopeManager : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(SlopeManager)

    static constexpr int kTerrainLayer = 3;
    static constexpr int kKillZoneLayer = 8;
    // The ground ray starts this far above the point along up and is this long.
    static constexpr float kRayLift = 3.0f;
    static constexpr float kRayLength = 5.0f;

    // The one arena surface manager; the latest created wins.
    static engine::Ref<SlopeManager> Instance;

    float _slopeStart = 0.0f;    // radius of the flat centre
    float _slopeEnd = 10.0f;     // radius where the profile reaches _slopeHeight
    float _slopeHeight = 2.5f;   // height at _slopeEnd
    float _slopeLength = 10.0f;  // _slopeEnd - _slopeStart, computed at creation
    // The terrain collider that receives the bowl mesh (may be empty: the arena brings its own).
    engine::Ref<engine::MeshCollider> terrainCollider;
    float terrainRadius = 14.0f;  // outer radius of the built bowl
    int terrainSegments = 48;
    int terrainRings = 16;

    void Reflect(engine::Reflector& r) override;

    // True over arena terrain; false over a kill zone ("Hit Killzone") or nothing ("Did not Hit").
    bool IsTerrainHitByRaycast(const glm::vec3& _pos, const glm::vec3& localUp);
    // The terrain point below _pos; _pos itself on a miss.
    glm::vec3 GetSlopePosByRaycast(const glm::vec3& _pos, const glm::vec3& localUp);
    // The terrain normal below _pos; world up on a miss.
    glm::vec3 GetSlopeUpByRaycast(const glm::vec3& _pos, const glm::vec3& localUp);
    // A point of the analytic bowl profile; v3Up is not used. Inline: the bot's foresight samples
    // it five times a step.
    glm::vec3 GetPosOnSlope(const glm::vec3& point, const glm::vec3& /*v3Up*/) const {
        float d = glm::length(glm::vec2(point.x, point.z));
        if (d < _slopeStart || _slopeLength <= 0.0f) return point;
        // Not clamped beyond _slopeEnd: the cube keeps growing.
        float ratio = (d - _slopeStart) / _slopeLength;
        return {point.x, _slopeHeight * ratio * ratio * ratio, point.z};
    }
    glm::vec3 ComputePosFromRatio(float ratio, const glm::vec3& direction, const glm::vec3& v3Up) const;

    // The ground ray from `point` along -up against `mask` (shared with the aim guide).
    static bool CastGroundRay(engine::Engine& engine, const glm::vec3& point, const glm::vec3& up,
                              engine::LayerMask mask, engine::RaycastHit& hit);
    static bool CastGroundRay(engine::Engine& engine, const glm::vec3& point, const glm::vec3& up,
                              engine::LayerMask mask, engine::RayPoint& hit);
    // Masks of "Terrain" and of "Terrain" + "KillZone", by name.
    static engine::LayerMask TerrainMask(engine::Engine& engine);
    static engine::LayerMask GroundMask(engine::Engine& engine);

protected:
    void Awake() override;

private:
    void _BuildTerrainMesh();

    engine::LayerMask _terrainMask;
    engine::LayerMask _groundMask;
};

}  // namespace Zolva

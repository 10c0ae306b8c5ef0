#include "app/ArenaView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/Map.h"
#include "combat/SlopeManager.h"
#include "engine/physics/Collider.h"
#include "spinner/SpinnerPhysic.h"

namespace app {

namespace {

// The foresight's time step: coarser than the game's, which is plenty for a slide of a second or two.
constexpr float kStep = 1.0f / 30.0f;
// Half the spacing of the height samples that give the surface's slope.
constexpr float kSlopeSample = 0.05f;
// Far more than the rounding of the kill-zone distances in arena units: a point this much
// clearer of every zone than the margin is not near one however the distances round.
constexpr float kClearSlack = 0.01f;

glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

glm::vec3 FlatUnit(const glm::vec3& v) {
    glm::vec3 f = Flat(v);
    float length = glm::length(f);
    return length > 1e-5f ? f / length : glm::vec3(0.0f);
}

}  // namespace

void ArenaView::Refresh(Zolva::Map* map, Zolva::SlopeManager* surface) {
    _surface = engine::Ref<Zolva::SlopeManager>(surface);
    _center = surface ? surface->transform().position() : glm::vec3(0.0f);
    if (surface) _radius = surface->terrainRadius;
    _killBoxes.clear();
    // Read every time: kill zones may come and go during a fight.
    if (map) _CollectKillZones(map->transform());
    _clearRadius = KillZoneDistance(_center);
}

// Every active kill-zone box at or below `t`.
void ArenaView::_CollectKillZones(engine::Transform& t) {
    engine::GameObject& object = t.gameObject();
    if (!object.activeInHierarchy()) return;
    auto* box = object.layer() == Zolva::SlopeManager::kKillZoneLayer
                    ? object.GetComponent<engine::BoxCollider>()
                    : nullptr;
    if (box && box->enabled()) {
        glm::vec3 scale = t.lossyScale();
        KillBox k;
        k.center = t.TransformPoint(box->center);
        k.axisX = FlatUnit(t.TransformDirection({1.0f, 0.0f, 0.0f}));
        k.axisZ = FlatUnit(t.TransformDirection({0.0f, 0.0f, 1.0f}));
        k.halfX = 0.5f * box->size.x * std::abs(scale.x);
        k.halfZ = 0.5f * box->size.z * std::abs(scale.z);
        k.reach = std::sqrt(k.halfX * k.halfX + k.halfZ * k.halfZ);
        _killBoxes.push_back(k);
    }
    for (engine::Transform* child : t.children()) _CollectKillZones(*child);
}

float ArenaView::KillZoneDistance(const glm::vec3& p) const {
    float nearest = std::numeric_limits<float>::max();
    for (const KillBox& k : _killBoxes) {
        glm::vec3 d = Flat(p - k.center);
        float ex = std::max(std::abs(glm::dot(d, k.axisX)) - k.halfX, 0.0f);
        float ez = std::max(std::abs(glm::dot(d, k.axisZ)) - k.halfZ, 0.0f);
        nearest = std::min(nearest, std::sqrt(ex * ex + ez * ez));
    }
    return nearest;
}

// KillZoneDistance(p) < margin, stopping at the first zone that close (none is closer than 0).
bool ArenaView::_NearKillZone(const glm::vec3& p, float margin) const {
    if (!(margin > 0.0f)) return false;
    for (const KillBox& k : _killBoxes) {
        glm::vec3 d = Flat(p - k.center);
        // Farther from the centre than a corner by the margin and more: no point of the box is
        // that close, however the distances round.
        float clear = k.reach + margin + kClearSlack;
        if (d.x * d.x + d.z * d.z > clear * clear) continue;
        float ex = std::max(std::abs(glm::dot(d, k.axisX)) - k.halfX, 0.0f);
        float ez = std::max(std::abs(glm::dot(d, k.axisZ)) - k.halfZ, 0.0f);
        // The distance is at least each of ex and ez (also as rounded): most zones stop here.
        if (ex >= margin || ez >= margin) continue;
        if (std::sqrt(ex * ex + ez * ez) < margin) return true;
    }
    return false;
}

bool ArenaView::PathIsSafe(const Zolva::SpinnerPhysic& physic, const glm::vec3& from,
                           const glm::vec3& velocity, float seconds, float margin) const {
    Zolva::SpinnerPhysic slide = physic;
    slide.v3CurrentSpeed = velocity;
    slide.v3AccelMovement = slide.v3AccelAdditionnal = slide.v3AccelSlope = glm::vec3(0.0f);
    glm::vec3 p = from;
    const Zolva::SlopeManager* surface = _surface.Get();
    for (float t = 0.0f; t < seconds; t += kStep) {
        glm::vec3 up = _SurfaceUp(surface, p);
        slide.ApplyForces(up, slide.slopeEffectMultiplier, kStep, kStep);
        p = slide.MoveAlongSurface(p, up, kStep);
        p.y = _SurfaceHeight(surface, p.x, p.z);
        float fromCenter = glm::length(Flat(p - _center));
        if (fromCenter > _radius - margin) return false;
        // Every kill zone is at least _clearRadius - fromCenter away.
        if (fromCenter + margin + kClearSlack < _clearRadius) continue;
        if (_NearKillZone(p, margin)) return false;
    }
    return true;
}

glm::vec3 ArenaView::_SurfaceUp(const Zolva::SlopeManager* surface, const glm::vec3& p) {
    float e = kSlopeSample;
    float dx = _SurfaceHeight(surface, p.x + e, p.z) - _SurfaceHeight(surface, p.x - e, p.z);
    float dz = _SurfaceHeight(surface, p.x, p.z + e) - _SurfaceHeight(surface, p.x, p.z - e);
    return glm::normalize(glm::vec3(-dx, 2.0f * e, -dz));
}

float ArenaView::_SurfaceHeight(const Zolva::SlopeManager* surface, float x, float z) {
    return surface ? surface->GetPosOnSlope({x, 0.0f, z}, {0.0f, 1.0f, 0.0f}).y : 0.0f;
}

}  // namespace app

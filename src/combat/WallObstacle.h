// A wall segment of the arena with one point of life: at death it flashes, slides away, fades
// out and stops colliding. Also answers which wall stands between the arena centre and a point.
#pragma once

#include <glm/glm.hpp>

#include "combat/Damageable.h"

namespace engine {
class Collider;
class Engine;
class Material;
class MeshRenderer;
class Tween;
}  // namespace engine

namespace Zolva {

class WallObstacle : public Damageable {
public:
    ENGINE_COMPONENT(WallObstacle)

    engine::Ref<engine::MeshRenderer> _wallRenderer_Primary;    // the wall's main visual
    engine::Ref<engine::MeshRenderer> _wallRenderer_Secondary;  // a second layer, hidden on death
    engine::Ref<engine::GameObject> _wallVisualParent;          // slides away on death
    glm::vec4 _colorFullLife{1.0f};
    glm::vec4 _ColorHitFlash{1.0f};
    engine::Ref<engine::Material> _wallMatPrimary, _wallMatSecondary;  // taken on the first frame
    engine::Ref<engine::Collider> _collider;                           // own collider
    engine::Ref<engine::Tween> _tweenMatAlpha;                         // the fade-out
    float lastMatAlphaValue = 1.0f;                                    // last alpha the fade-out wrote
    // Height above the arena centre of the wall query's ray origin.
    static constexpr float _wallCheckHeightY = 4.0f;
    static constexpr float kWallCheckDistance = 20.0f;

    void Reflect(engine::Reflector& r) override;

    // The wall between the arena's high centre point and `position` (at most 20 units out), or null.
    static WallObstacle* CheckIfCollideWithWall(engine::Engine& engine, const glm::vec3& position);

protected:
    void Awake() override;
    void Start() override;

private:
    void _TakeMaterials();
    void _UpdateWallState(float newLifeValue);
    void _Revive();
    void _Fall();
    void _FadeOut();
};

}  // namespace Zolva

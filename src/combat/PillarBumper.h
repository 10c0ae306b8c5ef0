// A bumper pillar: folded into the floor until the fight starts, then risen, it throws back any
// spinner that touches it with a squash, a particle pulse and a colour flash. The bumper tip
// plants short-lived ones that fold away and disappear after their timer.
#pragma once

#include <glm/glm.hpp>

#include "combat/CombatTypes.h"
#include "framework/ZolvaBehaviour.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
class ParticleSystem;
class Tween;
}  // namespace engine

namespace Zolva {

class Spinner;

class PillarBumper : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(PillarBumper)

    // The engine's standard yellow.
    static constexpr glm::vec4 kFlashYellow{1.0f, 0.92f, 0.016f, 1.0f};

    engine::Ref<engine::Transform> _visual;        // mesh that squashes on a hit; optional
    engine::Ref<engine::ParticleSystem> _vfxBump;  // played on a hit; optional
    engine::Ref<engine::MeshRenderer> _renderer;   // its material flashes; optional
    engine::Ref<engine::Collider> _collider;       // own collider, found at creation
    engine::Ref<engine::Material> _mat;            // _renderer's material instance
    glm::vec4 _baseColor{1.0f};                    // colour a flash returns to
    glm::vec4 _colorFlashImpact = kFlashYellow;
    bool _canBump = false;     // true once fully risen
    bool isTemporary = false;  // planted by a bumper tip
    float timer = 0.0f;        // seconds left for a temporary pillar
    engine::Ref<engine::Tween> _tweenerScalingX, _tweenerScalingZ, _tweenerScalingY;

    void Reflect(engine::Reflector& r) override;

    // Raises (true) or folds the pillar; `time` is the life left to a temporary one.
    void Toggle(bool state, float time);
    // Throws `spinner` back along -direction (horizontal part only), at least 15 hard.
    void HitSpinner(Spinner& spinner, const glm::vec3& direction);

    // The push of HitSpinner: max(15, k |v|), k = 1 - c when moving against `d` (c < 0), else 1.
    static float ComputePush(const glm::vec3& currentSpeed, const glm::vec3& d);

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void _ToggleFold(bool state);
    void _Disappear();
    void _OnStateCombatChange(StateCombat newState, StateCombat oldState);
    void _Squash();
    void _FlashColor();
};

}  // namespace Zolva

// Directs the end of a fight: a takedown shot of the last enemy or of the defeated player, and
// the slide into slow motion while the fight's end period runs, until the result is reported.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/camerarig/VirtualCamera.h"
#include "framework/ZolvaBehaviour.h"

namespace Zolva {

class Combat;

class CombatCam : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(CombatCam)

    enum class CombatCamState : int32_t { Normal = 0, Duel = 1, Takedown = 2, PlayerDefeat = 3 };

    static constexpr int kShotPriority = 10;  // the takedown view while it is live

    float slowTimeScale = 0.1f;             // time scale reached in the end period
    float normalTimeScale = 1.0f;           // time scale at its start
    float timeScaleTransitionTime = 0.5f;   // seconds of real time from normal to slow
    float timeScaleTransitionTimer = 0.0f;  // progress of that transition, 0 to 1
    engine::Ref<Combat> _combatManager;     // GAME.gManager.cManager, from the first frame
    engine::Ref<engine::Transform> playerTarget;
    engine::Ref<engine::VirtualCamera> combatVirtualCam;
    engine::Ref<engine::VirtualCamera> takedownVirtualCam;
    CombatCamState state = CombatCamState::Normal;  // the current shot; read by no one

    void Reflect(engine::Reflector& r) override;

    void SetCombatCamPriority(int combatPriority, int takedownPriority);
    void OnPlayerDefeat();
    // Shows `defeatedEnemy` taken down; without one the regular combat view stays.
    void OnPlayerWin(const engine::Ref<engine::Transform>& defeatedEnemy);
    // Back to the regular view once the result is reported; ends the slow motion.
    void ResetCam();
    void _OnDuelStart() { state = CombatCamState::Duel; }

    // Where the takedown camera stands: behind the player `p` on the far side from the enemy
    // `e`, seen from a point ahead of the player along its velocity `v`.
    static glm::vec3 TakedownPosition(const glm::vec3& p, const glm::vec3& e, const glm::vec3& v);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void _TargetThePlayer();
    void _StartSlowMotion();
    bool _InCombatMode() const;

    // From a fight's decision until its result is reported (ResetCam) or the combat mode ends:
    // the garage always runs at normal speed.
    bool _slowMotion = false;
};

}  // namespace Zolva

template <>
struct engine::EnumNames<Zolva::CombatCam::CombatCamState> {
    static const EnumInfo* Get();
};

// One spinning top: assembles itself from a body, a core and a tip part, spins, moves with its
// SpinnerPhysic glued to the arena surface, tilts, charges and dashes or steers for its tip,
// pushes back on contact with other spinners, and is defeated by a ring-out or a kill zone.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "combat/CombatTypes.h"
#include "engine/core/Event.h"
#include "engine/resources/AssetRef.h"
#include "framework/ZolvaBehaviour.h"
#include "merge/MergeFamily.h"
#include "spinner/SStats.h"
#include "spinner/SpinnerPhysic.h"

namespace engine {
class ParticleSystem;
class Template;
}  // namespace engine

namespace Zolva {

class DriftCone;
class SlopeManager;
class STop;
class SBase;
class SCore;

class Spinner : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(Spinner)

    enum class State : int { None = 0, Normal = 1, Charging = 2, Dashing = 3, Defeat = 4 };

    SpinnerPhysic spinnerPhysic;
    engine::Ref<SStats> partBody;
    engine::Ref<SStats> partCore;
    engine::Ref<SStats> partTip;
    engine::Ref<engine::Transform> _tFolder;         // body part folder
    engine::Ref<engine::Transform> _cFolder;         // core part folder
    engine::Ref<engine::Transform> _bFolder;         // tip part folder
    engine::Ref<engine::Transform> _sparkEmitterTr;  // forward: the aim; right: the drift direction
    engine::Ref<engine::ParticleSystem> _sparkEmitterPSys;
    engine::AssetRef<engine::Template> _sparkExplosionTemplate;  // spawned at each impact
    engine::Ref<engine::Transform> _targetGuide;                 // aim guide, carries a DashGuide
    engine::Ref<DriftCone> _driftCone;                           // no flow turns it on
    engine::Ref<engine::ParticleSystem> _smokePSys;              // plays while defeated
    engine::AssetRef<engine::Template> _vfxDriftTemplate;        // drift mark
    engine::AssetRef<engine::Template> _vfxDashBlue;             // dash release effect
    engine::Ref<engine::Transform> body;                         // visual root
    engine::Ref<STop> _bodyBehavior;
    engine::Ref<engine::Transform> spinTr;       // turns; body when empty
    engine::Ref<engine::Transform> angleTarget;  // kept aligned with the surface normal
    engine::Ref<engine::Transform> bEndTr;       // end of the defeat curve (scrap point)
    int tier = 0;
    int impactCount = 0;  // impacts taken so far (state dumps and tests)
    bool canSwitchBackToPhysicalMode = true;
    bool isPlayer = false;
    engine::Event<Spinner&> onDeath;
    engine::Event<Spinner&> onDestroy;
    glm::vec3 _defeatTumbleAngle{0.0f, 1.0f, 0.0f};  // unit axis
    MergeFamily family = MergeFamily::None;
    engine::Event<const engine::Template&> onEquipPartObject;
    engine::Event<Spinner&> onFollowBezierCurveEnd;
    engine::Event<SpinnerPartType, SStats::Power> onEquipPartPower;
    bool _isVisualOnlyMode = true;
    engine::Ref<SStats> sStats;  // the totals on the root
    float _spinSpeed = 500.0f;   // degrees per second
    bool _moveFeedbackOn = false;
    glm::vec3 _jCenterPos{0.0f};  // pointer screen position at the last charge start
    float _impactForceMultiplier = 10.0f;
    float _baseImpactForce = 2.0f;
    // Arena surface shared by all spinners (see slopeManager()).
    static engine::Ref<SlopeManager> _slopeManager;
    glm::vec3 _bStart{0.0f};
    glm::vec3 _bEnd{0.0f};
    glm::vec3 _bPoint{0.0f};
    float _bTimer = 0.0f;
    float _bTime = 2.0f;  // seconds of the defeat flight
    float _scale = 1.0f;  // world scale (x) of body at creation; base of the bloop
    State state = State::None;
    glm::vec3 _targetGuideBaseScale{1.0f};

    // Game's AB_RelativeSpeed flag as impacts read it (set by the game flow); empty reads it as off.
    static std::function<bool()> relativeSpeedFlag;

    void Reflect(engine::Reflector& r) override;

    // _slopeManager when set and alive, else SlopeManager::Instance.
    static SlopeManager* slopeManager();

    // Parts.
    engine::Ref<SStats> GetPart(SpinnerPartType type) const;
    engine::Ref<SStats> GetPartSStats(SpinnerPartType type) const { return GetPart(type); }
    engine::Ref<engine::Transform> _GetPartFolderTransform(SpinnerPartType type) const;
    void SetPartFolderTransform(SpinnerPartType type, const engine::Ref<engine::Transform>& folder);
    void SetPartSStats(SpinnerPartType type, const engine::Ref<SStats>& stats);
    void UpdateStats();
    // Replaces the part of the template's kind by a new instance of it.
    void Equip(const engine::Template& part);
    void LoadSave();
    void BuildSpinner(const engine::Template& bodyPart, const engine::Template& corePart,
                      const engine::Template& tipPart);
    SCore* core() const;  // the SCore of the current core part; may be null
    SBase* tip() const;   // the SBase of the current tip part; may be null

    // Visual-only mode: spins slowly in place, ignores physics and contacts.
    bool displayMode() const { return _isVisualOnlyMode; }
    void SetDisplayMode(bool value);
    void OnReset();

    // Play control, driven by the tip behaviours.
    void OnChargeStart();
    void DashUpdate(float powerCharge);
    void OnChargeRelease(const glm::vec3& _dir, float _power);
    void SteeringUpdate(bool steeringIsActive);
    void ToggleMoveFeedBack(bool _on) { _moveFeedbackOn = _on; }
    // The joystick's world direction (raw screen offset, not normalised); zero without input.
    glm::vec3 GetJoystick() const;

    void Bloop(float _amplitude, float _duration, engine::Transform& _tr);

    // Contacts, impacts and defeat.
    void Impact(Spinner& other);
    void _OnDefeat();
    void _FollowBezierCurveToScrap();
    void _SetupDefeatBezierCurve(const glm::vec3& start, const glm::vec3& end);
    static float _ComputeImpactForce(float _ownAttack, float _otherAttack, float _ownDefense,
                                     float _otherDefense);
    static float _ComputeSpeedImpactModifier(float selfSpeed, float otherSpeed);
    glm::vec3 _ApplyPlayerForceMultipliers(const glm::vec3& initialForce, bool isPlayer, bool isOtherPlayer);
    void _CoreImpact(Spinner& other);
    // The quadratic Bezier point of (start, control, end) at t (clamped to [0, 1]).
    static glm::vec3 BezierPoint(const glm::vec3& start, const glm::vec3& control, const glm::vec3& end,
                                 float t);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void _FindParts();
    void _Init();
    void _Spin(float m);
    void _DefaultUpdate();
    void _UpdateAngle();
    void _CheckDefeat();
    void _UpdateTargetGuide(const glm::vec3& _lookAt, float _power);
    void _ToggleCore(bool on);
    void _ToggleTargetGuide(bool on);
    void _ToggleParticles(const engine::Ref<engine::ParticleSystem>& ps, bool play);
    void _SubscribeToCombat();
    void _OnStateCombatChange(StateCombat newState, StateCombat oldState);
    void TrySpawnDrift();
    void _ScheduleDrift();
    void _OnContact(engine::GameObject& other);
    void _ImpactFeedback();
    void _HandToCombatChest();
    engine::GameObject* _SpawnEffect(const engine::AssetRef<engine::Template>& effect,
                                     const glm::vec3& position, engine::Transform* parent);
    void _PlayHitEffect(const glm::vec3& position);

    // The sparks of this spinner's hits, played again once their burst has died out, and
    // destroyed with the spinner.
    std::vector<engine::Ref<engine::ParticleSystem>> _hitEffects;

    float _driftTimer = 0.0f;       // scaled seconds since the last drift mark
    bool _loggedNoSurface = false;  // the missing arena is reported once
};

const char* ToString(Spinner::State state);

}  // namespace Zolva

template <>
struct engine::EnumNames<Zolva::Spinner::State> {
    static const EnumInfo* Get();
};

/*
 * Runs a spinner from creation to defeat. Awake gathers the three parts, totals their stats and
 * links core and tip back to the spinner. Combat state changes then switch between visual-only
 * mode, where the model merely turns, and physical mode, where the root moves over the arena
 * surface, the body eases towards its target angle and a lost surface means defeat. The core
 * charges only in physical mode. A defeated spinner follows a curve until its timer runs out, when
 * listeners are told, and OnReset puts it back to the normal state.
 */
#include "spinner/Spinner.h"

#include <glm/geometric.hpp>

#include "combat/Combat.h"
#include "combat/SlopeManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Reflector.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "framework/Player.h"
#include "spinner/DriftCone.h"
#include "spinner/PartBehaviours.h"
#include "spinner/SCore.h"
#include "spinner/STop.h"

namespace Zolva {

// Shared by the spinners: the first Start that finds it empty fills it, and slopeManager() asks
// SlopeManager::Instance directly while it is still empty.
engine::Ref<SlopeManager> Spinner::_slopeManager;
std::function<bool()> Spinner::relativeSpeedFlag;

namespace {

bool HasComponentOfType(const engine::GameObject& object, std::string_view typeName) {
    for (const auto& c : object.components())
        if (engine::ComponentTypeIs(*c, typeName)) return true;
    return false;
}

}  // namespace

void Spinner::Reflect(engine::Reflector& r) {
    r("partBody", partBody);
    r("partCore", partCore);
    r("partTip", partTip);
    r("_tFolder", _tFolder);
    r("_cFolder", _cFolder);
    r("_bFolder", _bFolder);
    r("_sparkEmitterTr", _sparkEmitterTr);
    r("_sparkEmitterPSys", _sparkEmitterPSys);
    r("_sparkExplosionTemplate", _sparkExplosionTemplate);
    r("_targetGuide", _targetGuide);
    r("_driftCone", _driftCone);
    r("_smokePSys", _smokePSys);
    r("_vfxDriftTemplate", _vfxDriftTemplate);
    r("_vfxDashBlue", _vfxDashBlue);
    r("body", body);
    r("_bodyBehavior", _bodyBehavior);
    r("spinTr", spinTr);
    r("angleTarget", angleTarget);
    r("bEndTr", bEndTr);
    r("tier", tier);
    r("canSwitchBackToPhysicalMode", canSwitchBackToPhysicalMode);
    r("isPlayer", isPlayer);
    r("family", family);
    r("_impactForceMultiplier", _impactForceMultiplier);
    r("_baseImpactForce", _baseImpactForce);
}

SlopeManager* Spinner::slopeManager() {
    if (_slopeManager != nullptr) return _slopeManager.Get();
    return SlopeManager::Instance.Get();
}

// ---- creation and frame ---------------------------------------------------------------------

void Spinner::Awake() {
    ZolvaBehaviour::Awake();
    // Must come first: the core, tip and stats steps below all read the part references it fills.
    _FindParts();
    _ToggleCore(false);
    _isVisualOnlyMode = true;
    _Init();
    sStats = GetComponent<SStats>();
    if (sStats != nullptr) sStats->GetPartsStats();
    if (partCore != nullptr) {
        if (SCore* c = core())
            c->spinner = this;
        else
            GetLog().Error("Spinner Core is missing SCore Component");
    }
    _moveFeedbackOn = false;
    _SubscribeToCombat();
    // Appends a random number, so a spinner named "A" may become "Aid42". Two spinners can draw
    // the same number, so the name is no unique key.
    gameObject().SetName(gameObject().name() + "id" + std::to_string(GetRandom().Range(1, 100)));
    if (body != nullptr) _scale = body->lossyScale().x;
    // Replaces the reflected value: a spinner is the player's exactly when its object carries the
    // Player component. The tip's Start relies on this to decide whether it listens to touches.
    isPlayer = HasComponentOfType(gameObject(), Player::kTypeName);
    if (SBase* t = tip()) {
        t->spinner = this;
        spinnerPhysic.GetMoveStatsFromTip(*t);
    }
}

void Spinner::_FindParts() {
    // The two arrays pair by index: _tFolder holds the body, _cFolder the core and _bFolder the
    // tip. Changing the order of one alone would mix up the parts.
    const engine::Ref<engine::Transform>* folders[] = {&_tFolder, &_cFolder, &_bFolder};
    engine::Ref<SStats>* parts[] = {&partBody, &partCore, &partTip};
    for (int i = 0; i < 3; ++i) {
        engine::Transform* folder = folders[i]->Get();
        if (!folder) continue;
        if (folder->childCount() != 1)
            GetLog().Warning("Warning, part folder named " + folder->gameObject().name() + " has " +
                             std::to_string(folder->childCount()) + " children instead of 1");
        // With several children the first one is taken; with none the part keeps the reference it
        // had.
        if (folder->childCount() > 0) *parts[i] = folder->GetChild(0)->gameObject().GetComponent<SStats>();
    }
}

void Spinner::_Init() {
    _bTime = 2.0f;
    _spinSpeed = 500.0f;
    spinnerPhysic.slopeEffectMultiplier = 1.0f;
    if (!isPlayer) {
        float x = GetRandom().Range(-5.0f, 5.0f);
        float z = GetRandom().Range(-5.0f, 5.0f);
        // Normalising before scaling gives a starting speed of 3 whatever was drawn: (3, 0, 4)
        // becomes (0.6, 0, 0.8) and then (1.8, 0, 2.4).
        spinnerPhysic.v3CurrentSpeed = SpinnerPhysic::SafeNormalize(glm::vec3(x, 0.0f, z)) * 3.0f;
    }
    state = State::Normal;
    _ToggleParticles(_sparkEmitterPSys, false);
    _ToggleParticles(_smokePSys, false);
    _ToggleTargetGuide(false);
    // Drawn one statement at a time because C++ does not fix the order in which function arguments
    // are evaluated; this way the random sequence is used in a set order.
    float ax = GetRandom().Range(-10.0f, 10.0f);
    float ay = GetRandom().Range(-10.0f, 10.0f);
    float az = GetRandom().Range(-10.0f, 10.0f);
    _defeatTumbleAngle = SpinnerPhysic::SafeNormalize(glm::vec3(ax, ay, az));
}

void Spinner::_SubscribeToCombat() {
    if (GAME == nullptr || GAME->gManager == nullptr || GAME->gManager->cManager == nullptr) {
        GetLog().Warning("Spinner : no combat controller to follow for " + gameObject().name());
        // Without a combat manager the spinner gets no state changes, so it stays in visual-only
        // mode until something else calls SetDisplayMode or OnReset.
        return;
    }
    GAME->gManager->cManager->onStateCombatChange.AddListener(
        *this,
        [this](StateCombat newState, StateCombat oldState) { _OnStateCombatChange(newState, oldState); });
}

void Spinner::_OnStateCombatChange(StateCombat newState, StateCombat oldState) {
    // Nothing moves before the first touch of a fight.
    if (oldState == StateCombat::WaitForInput && canSwitchBackToPhysicalMode) SetDisplayMode(false);
    // Comes second, so a change from WaitForInput to itself ends in visual-only mode.
    if (newState == StateCombat::WaitForInput) SetDisplayMode(true);
}

void Spinner::Start() {
    if (_slopeManager == nullptr) _slopeManager = SlopeManager::Instance;
    if (_targetGuide != nullptr) _targetGuideBaseScale = _targetGuide->localScale();
    if (isPlayer) LoadSave();
}

void Spinner::Update() {
    // Stands before the mode test, so it runs for the player in visual-only mode as well.
    if (isPlayer) _ScheduleDrift();
    if (_isVisualOnlyMode) {
        // A slow turn of 500 * 0.07 = 35 degrees per second, with no movement and no defeat test.
        _Spin(0.07f);
        return;
    }
    switch (state) {
        case State::Normal:
            _DefaultUpdate();
            break;
        case State::Charging:
            _DefaultUpdate();
            // _DefaultUpdate has already spun once at full rate, so a charging spinner turns twice
            // as fast.
            _Spin(1.0f);
            break;
        case State::Defeat:
            // Once the flight is over nothing more happens, which keeps onFollowBezierCurveEnd
            // from being invoked on every later frame.
            if (_bTimer >= _bTime) break;
            _FollowBezierCurveToScrap();
            if (body != nullptr) {
                // Tumbles about the body part's position where there is one, since the body
                // transform's own origin may lie elsewhere.
                glm::vec3 pivot = partBody != nullptr ? partBody->transform().position() : body->position();
                body->RotateAround(pivot, _defeatTumbleAngle, 2.0f * _spinSpeed * GetTime().deltaTime);
            }
            // Tested again after the step, so listeners hear of the end in the same frame in which
            // the timer reaches its limit.
            if (_bTimer >= _bTime) onFollowBezierCurveEnd.Invoke(*this);
            break;
        // Neither state spins, moves or tests for defeat here.
        case State::None:
        case State::Dashing:
            break;
    }
}

void Spinner::OnDestroy() {
    ZolvaBehaviour::OnDestroy();
    // The hit effects are separate objects that this spinner must destroy itself; references
    // already dead are skipped.
    for (const engine::Ref<engine::ParticleSystem>& e : _hitEffects)
        if (e != nullptr) Destroy(e->gameObject());
    _hitEffects.clear();
    onDestroy.Invoke(*this);
}

void Spinner::_Spin(float m) {
    // Prefers the dedicated spin transform and falls back on the whole body.
    engine::Transform* t = spinTr != nullptr ? spinTr.Get() : body.Get();
    if (t) t->Rotate(glm::vec3(0.0f, 1.0f, 0.0f), _spinSpeed * m * GetTime().deltaTime, engine::Space::Self);
}

// The order matters: the root is moved first, the target angle is taken at the new position, the
// body eases towards that angle, and the defeat test then looks at the place just reached. Without
// a surface the model still spins but does none of this.
void Spinner::_DefaultUpdate() {
    _Spin(1.0f);
    SlopeManager* surface = slopeManager();
    if (!surface) {
        // Logged once per spinner, as the method would otherwise repeat the error every frame.
        if (!_loggedNoSurface)
            GetLog().Error("Spinner : no arena surface (SlopeManager) to move " + name() + " on");
        _loggedNoSurface = true;
        return;
    }
    engine::Transform& root = transform();
    float dt = GetTime().deltaTime;
    glm::vec3 position = spinnerPhysic.UpdatePosition(
        *surface, root.position(), spinnerPhysic.slopeEffectMultiplier, dt, root.up(), *this);
    root.SetPosition(position);
    if (angleTarget != nullptr) spinnerPhysic.UpdateRotation(*surface, position, *angleTarget);
    _UpdateAngle();
    _CheckDefeat();
}

void Spinner::_UpdateAngle() {
    if (body == nullptr || angleTarget == nullptr) return;
    // The share of the remaining angle closed in this frame: 0.1 at a frame time of 0.02 s. The
    // clamp stops frames longer than 0.2 s from overshooting the target.
    float t = glm::clamp(5.0f * GetTime().deltaTime, 0.0f, 1.0f);
    glm::quat from = body->rotation();
    glm::quat to = angleTarget->rotation();
    // Normalised linear interpolation along the shorter arc.
    if (glm::dot(from, to) < 0.0f) to = -to;
    body->SetRotation(glm::normalize(from * (1.0f - t) + to * t));
}

void Spinner::_CheckDefeat() {
    SlopeManager* surface = slopeManager();
    // The spinner is lost when the ray cast from its position with its own up axis finds no
    // terrain. A missing surface does not count as a defeat.
    if (surface && !surface->IsTerrainHitByRaycast(transform().position(), transform().up())) _OnDefeat();
}

// ---- visual-only mode and reset -------------------------------------------------------------

void Spinner::SetDisplayMode(bool value) {
    // Blocks only the way out of visual-only mode; entering it is possible whatever the flag says.
    if (!canSwitchBackToPhysicalMode && !value) return;
    // Toggling restarts the charge from zero, so even a call with the current mode costs the core
    // its charge.
    _ToggleCore(!value);
    _isVisualOnlyMode = value;
}

void Spinner::OnReset() {
    state = State::Normal;
    spinnerPhysic.v3CurrentSpeed = glm::vec3(0.0f);
    transform().SetEulerAngles(glm::vec3(0.0f));
    // Entries may be null, as a spinner can lack a body or a part; the loop skips those.
    engine::Transform* resets[] = {body.Get(), partCore ? &partCore->transform() : nullptr,
                                   partTip ? &partTip->transform() : nullptr,
                                   partBody ? &partBody->transform() : nullptr};
    for (engine::Transform* t : resets) {
        if (!t) continue;
        // GLM takes w first, so this is the identity rotation.
        t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t->SetLocalPosition(glm::vec3(0.0f));
    }
    if (canSwitchBackToPhysicalMode) SetDisplayMode(false);
    _ToggleParticles(_smokePSys, false);
    _ToggleTargetGuide(false);
    // Copies the tip's values again, replacing move stats changed since the last copy.
    if (SBase* t = tip()) spinnerPhysic.GetMoveStatsFromTip(*t);
}

// ---- small helpers --------------------------------------------------------------------------

SCore* Spinner::core() const {
    // Looked up at each call instead of being cached, so the result follows partCore when the part
    // is exchanged. Callers must handle null.
    return partCore != nullptr ? partCore->GetComponent<SCore>() : nullptr;
}

SBase* Spinner::tip() const {
    return partTip != nullptr ? partTip->GetComponent<SBase>() : nullptr;
}

void Spinner::_ToggleCore(bool on) {
    if (SCore* c = core()) c->Toggle(on);
}

void Spinner::_ToggleTargetGuide(bool on) {
    if (_targetGuide != nullptr) _targetGuide->gameObject().SetActive(on);
}

void Spinner::_ToggleParticles(const engine::Ref<engine::ParticleSystem>& ps, bool play) {
    if (ps == nullptr) return;
    if (play)
        ps->Play();
    else
        ps->Stop();
}

// The switch has no default, so a compiler can warn about a state left out; the final return
// covers values outside the enum.
const char* ToString(Spinner::State state) {
    switch (state) {
        case Spinner::State::None:
            return "None";
        case Spinner::State::Normal:
            return "Normal";
        case Spinner::State::Charging:
            return "Charging";
        case Spinner::State::Dashing:
            return "Dashing";
        case Spinner::State::Defeat:
            return "Defeat";
    }
    return "?";
}

}  // namespace Zolva

// Uses the same names as ToString, so a new state has to be added in both places.
const engine::EnumInfo* engine::EnumNames<Zolva::Spinner::State>::Get() {
    static const EnumInfo info{"Spinner.State",
                               {{"None", 0}, {"Normal", 1}, {"Charging", 2}, {"Dashing", 3}, {"Defeat", 4}}};
    return &info;
}

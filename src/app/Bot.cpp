#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/Cam.h"
#include "combat/Combat.h"
#include "combat/SlopeManager.h"
#include "engine/app/Engine.h"
#include "engine/ui/Button.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "framework/MenuHome.h"
#include "framework/Player.h"
#include "input/InputManager.h"
#include "services/AdsManager.h"
#include "services/GdprManager.h"
#include "services/RateManager.h"
#include "services/ZolvaManager.h"
#include "services/sdk/LocalAdNetwork.h"
#include "spinner/PartBehaviours.h"
#include "spinner/Spinner.h"

namespace app {

namespace {

using Zolva::Combat;
using Zolva::Game;
using Zolva::Spinner;
using Zolva::StateCombat;
using Zolva::ZolvaBehaviour;

// Frames before the bot presses play again when a press did not start the level (an ad showing).
constexpr int kHomeRetryFrames = 60;
constexpr int kDragSteps = 8;              // moves between the two cells
constexpr float kDragHoldSeconds = 0.1f;   // over the target before the finger lifts
constexpr int kAfterMergeFrames = 30;      // the merge's animations end before the next drag
constexpr int kAfterTapFrames = 10;        // a tap's ad request is answered before the next touch
constexpr int kBusyFrames = 10;            // looked at again while the chest or grinder works
// Frames before the bot taps again when a tap did not start the fight.
constexpr int kStartTapRetryFrames = 20;
// A new screen is looked at this many frames before the first touch on it.
constexpr int kLookFrames = 10;
// A bumper pushes its owner one way; the finger points the other way this far.
constexpr float kBumperOffsetPixels = 100.0f;
// Rescue slides tried in turn: angles (degrees) off the way to the centre, then speeds.
constexpr float kRescueAngles[] = {0.0f, 35.0f, -35.0f, 70.0f, -70.0f};
constexpr float kRescueSpeeds[] = {6.0f, 4.0f, 2.0f};
// Dash speeds are tried from the fastest down in steps of this much.
constexpr float kDashSpeedStep = 2.0f;
// Two spinners touch at about this distance between their centres.
constexpr float kContactDistance = 1.0f;

glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

glm::vec3 Unit(const glm::vec3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

glm::vec3 TurnOnGround(const glm::vec3& v, float degrees) {
    float a = glm::radians(degrees);
    return {v.x * std::cos(a) - v.z * std::sin(a), 0.0f, v.x * std::sin(a) + v.z * std::cos(a)};
}

// The joystick maps screen right to world +x and screen up to world +z.
glm::vec2 ScreenOf(const glm::vec3& groundDirection) {
    return {groundDirection.x, groundDirection.z};
}

// "Root/Child/Leaf", the path the UI's click resolver looks up.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// The push-back `self` gets from hitting `other`, as the impact computes it (speed, no direction).
float PushBack(const Spinner& self, const Spinner& other) {
    float f = self._baseImpactForce;
    if (self.sStats != nullptr && other.sStats != nullptr && self.sStats->defense > 0.0f)
        f += other.sStats->attack / self.sStats->defense * self._impactForceMultiplier;
    return f;
}

Spinner* PlayerSpinner() {
    return ZolvaBehaviour::PLAYER != nullptr ? ZolvaBehaviour::PLAYER->spinner.Get() : nullptr;
}

template <class Visit>
void ForEachLivingEnemy(Combat& combat, Visit visit) {
    if (combat._SpinnerFolder == nullptr) return;
    for (engine::Transform* child : combat._SpinnerFolder->children()) {
        Spinner* enemy = child->gameObject().GetComponent<Spinner>();
        if (enemy && enemy->state != Spinner::State::Defeat && child->gameObject().activeInHierarchy())
            visit(*enemy);
    }
}

// The speed a release now would dash at with the finger at the joystick's edge.
float FullDragDashSpeed(Spinner& player) {
    auto* dash = dynamic_cast<Zolva::TipDash*>(player.tip());
    if (!dash) return 0.0f;
    float charge = std::clamp(dash->powerCharge, 0.0f, 1.0f);
    return dash->speedPerPower * (dash->startPower + (dash->maxPower - dash->startPower) * charge);
}

float JoystickRadius() {
    Zolva::InputManager* input = Zolva::InputManager::Instance.Get();
    return input ? input->JoystickRadius() : 200.0f;
}

}  // namespace

Bot::Bot(engine::Engine& engine, uint32_t seed, BotTuning tuning)
    : _engine(engine), _tuning(tuning), _random(seed * 2654435761u + 12345u) {}

void Bot::Think() {
    // One step at a time: the next touch is decided once the previous one has played.
    if (!_engine.input.scripted.IsIdle()) return;
    if (_ThinkServices()) return;
    Game* game = ZolvaBehaviour::GAME.Get();
    if (!game) return;
    Combat* combat = game->gManager != nullptr ? game->gManager->cManager.Get() : nullptr;
    Phase phase = Phase::Other;
    if (game->state() == Game::States::Home)
        phase = Phase::Home;
    else if (game->state() == Game::States::Playing && combat && combat->state == StateCombat::WaitForInput)
        phase = Phase::Opening;
    else if (game->state() == Game::States::Playing && combat && combat->state == StateCombat::Fight)
        phase = Phase::Fight;
    if (phase != _phase) _EnterPhase(phase);
    if (_down && phase != Phase::Fight) {
        _Release();
        return;
    }
    if (_wait > 0) {
        --_wait;
        return;
    }
    switch (phase) {
        case Phase::Home:
            _ThinkHome();
            break;
        case Phase::Opening:
            _ThinkOpening();
            break;
        case Phase::Fight:
            _ThinkFight(*combat);
            break;
        case Phase::Other:
            break;
    }
}

void Bot::_EnterPhase(Phase phase) {
    _phase = phase;
    _customiseTaps.clear();
    _wait = kLookFrames;
    _target = nullptr;
}

bool Bot::_ClickIfShown(const engine::Button* button) {
    if (!button || !button->gameObject().activeInHierarchy()) return false;
    _engine.input.scripted.Click(PathOf(button->gameObject()));
    return true;
}

bool Bot::_ThinkServices() {
    using namespace Zolva::GameUtils;
    ZolvaManager* hub = ZolvaBehaviour::ZOLVAMANAGER.Get();
    if (!hub) return false;
    if (hub->gdprManager != nullptr && hub->gdprManager->IsShown()) {
        _ClickIfShown(hub->gdprManager->bS1Accept.Get());
        return true;
    }
    if (hub->rateManager != nullptr && hub->rateManager->IsShow()) {
        _ClickIfShown(hub->rateManager->bLater.Get());
        return true;
    }
    auto* network = hub->adsManager != nullptr ? dynamic_cast<LocalAdNetwork*>(hub->adsManager->sdk.Get()) : nullptr;
    if (network && network->isShowing()) {
        // A rewarded video is watched to its end (a bubble's), so that it pays.
        if (hub->adsManager->rewardedVisible() && network->secondsLeft() > 0.0f) return true;
        _ClickIfShown(network->bClose.Get());
        return true;
    }
    return hub->adsManager != nullptr && hub->adsManager->IsInterstitialOrRewardedVisible();
}

// At home: once the chest has delivered, the bot fits new parts, taps each new bubble (and watches
// its ad), merges what it can, feeds the grinder when the grid is full, then plays.
void Bot::_ThinkHome() {
    Game& game = *ZolvaBehaviour::GAME.Get();
    if (GarageBusy(_engine)) {
        _wait = kBusyFrames;
        return;
    }
    if (_Customise() || _TapBubble() || _MergeInGarage() || _GrindInGarage()) return;
    engine::Button* play = game.menuHome != nullptr ? game.menuHome->bPlay.Get() : nullptr;
    std::string path = play ? PathOf(play->gameObject()) : std::string();
    if (!path.empty() && _engine.ui.ScreenPointOf(path)) {
        _engine.input.scripted.Click(path);
        _wait = kHomeRetryFrames;
        return;
    }
    _engine.log.Warning("Bot : the home menu shows no play button; the bot starts the level directly");
    ++_directStarts;
    game.SetState(Game::States::Playing);
}

// The fight waits for a touch; the touch that opened the level does not count.
void Bot::_ThinkOpening() {
    Spinner* player = PlayerSpinner();
    _engine.input.scripted.Tap(_TouchPoint(player ? player->transform().position() : glm::vec3(0.0f)));
    _wait = kStartTapRetryFrames;
}

// A touch is a press where the player's spinner shows, a few frames of aiming (each moves the
// finger to the plan of that frame), then the release that dashes.
void Bot::_ThinkFight(Combat& combat) {
    Spinner* player = PlayerSpinner();
    if (!player || player->state == Spinner::State::Defeat) {
        _Rest();
        return;
    }
    Game& game = *ZolvaBehaviour::GAME.Get();
    _view.Refresh(game.map().Get(), Zolva::SlopeManager::Instance.Get());
    TipKind tip = _TipOf(*player);
    if (!_down) {
        Plan plan = _MakePlan(*player, combat, true);
        if (!plan.act) return;
        _Press(_TouchPoint(player->transform().position()));
        _held = 0;
        _holdFor = tip == TipKind::Steer ? _tuning.steerFrames
                   : tip == TipKind::Dash ? _tuning.maxChargeFrames
                                          : _tuning.chargeFrames;
        return;
    }
    Plan plan = _MakePlan(*player, combat, false);
    if (++_held > _holdFor || (tip == TipKind::Dash && _held > _tuning.chargeFrames && _DashReady(plan, *player))) {
        _Release();
        _wait = _tuning.reactionFrames + _random.Range(0, _tuning.reactionJitter + 1);
        return;
    }
    _Move(_Offset(plan, *player, tip));
}

// `starting`: whether a touch would start now (the target is chosen then and kept for the touch).
Bot::Plan Bot::_MakePlan(Spinner& player, Combat& combat, bool starting) {
    glm::vec3 position = player.transform().position();
    glm::vec3 velocity = Flat(player.spinnerPhysic.v3CurrentSpeed);
    if (!_view.PathIsSafe(player.spinnerPhysic, position, velocity, _tuning.foresightSeconds,
                          _tuning.rimMargin))
        return _Rescue(player);
    if (starting) {
        // Charging while an enemy hits throws the player three times harder: wait for a gap.
        if (_EnemyClose(player, combat)) return {};
        _target = engine::Ref<Spinner>(_PickTarget(player, combat));
        _aimError = _random.Range(-_tuning.aimErrorDegrees, _tuning.aimErrorDegrees);
    }
    Spinner* target = _target.Get();
    if (!target || target->state == Spinner::State::Defeat) return {};
    return _Attack(player, *target);
}

// The slide goes off the arena: a slower one towards the centre, or a dead stop.
Bot::Plan Bot::_Rescue(Spinner& player) const {
    glm::vec3 position = player.transform().position();
    glm::vec3 inward = Unit(Flat(_view.center() - position));
    for (float angle : kRescueAngles) {
        glm::vec3 direction = TurnOnGround(inward, angle);
        for (float speed : kRescueSpeeds)
            if (_view.PathIsSafe(player.spinnerPhysic, position, direction * speed, _tuning.foresightSeconds,
                                 _tuning.rimMargin))
                return {direction, speed, true, true};
    }
    return {inward, 0.0f, true, true};
}

// The fastest dash at the target whose slide stays safe should it miss.
Bot::Plan Bot::_Attack(Spinner& player, Spinner& target) const {
    glm::vec3 position = player.transform().position();
    glm::vec3 aim = target.transform().position() + target.spinnerPhysic.v3CurrentSpeed * _tuning.leadSeconds;
    glm::vec3 direction = TurnOnGround(Unit(Flat(aim - position)), _aimError);
    for (float speed = _tuning.maxDashSpeed; speed >= _tuning.minDashSpeed; speed -= kDashSpeedStep)
        if (_view.PathIsSafe(player.spinnerPhysic, position, direction * speed, _tuning.foresightSeconds,
                             _tuning.rimMargin))
            return {direction, speed, true, false};
    return {};
}

Spinner* Bot::_PickTarget(Spinner& player, Combat& combat) const {
    glm::vec3 position = player.transform().position();
    Spinner* best = nullptr;
    float bestScore = 0.0f;
    ForEachLivingEnemy(combat, [&](Spinner& enemy) {
        glm::vec3 at = enemy.transform().position();
        glm::vec3 push = Unit(Flat(at - position));
        float score = glm::length(Flat(at - position));
        // Hit from here, the enemy flies on along `push` and the player back the other way.
        if (!_view.PathIsSafe(enemy.spinnerPhysic, at, push * PushBack(enemy, player),
                              _tuning.foresightSeconds, 0.0f))
            score -= 6.0f;
        if (_view.PathIsSafe(player.spinnerPhysic, at - push * kContactDistance,
                             -push * PushBack(player, enemy), _tuning.foresightSeconds, _tuning.rimMargin))
            score -= 3.0f;
        if (!best || score < bestScore) {
            best = &enemy;
            bestScore = score;
        }
    });
    return best;
}

bool Bot::_EnemyClose(Spinner& player, Combat& combat) const {
    glm::vec3 position = player.transform().position();
    bool close = false;
    ForEachLivingEnemy(combat, [&](Spinner& enemy) {
        close = close || glm::length(Flat(enemy.transform().position() - position)) < _tuning.closeDistance;
    });
    return close;
}

glm::vec2 Bot::_Offset(const Plan& plan, Spinner& player, TipKind tip) const {
    switch (tip) {
        case TipKind::Steer: {
            // Steer towards the velocity of the plan: what is missing from the current one.
            glm::vec3 want = plan.direction * plan.speed - Flat(player.spinnerPhysic.v3CurrentSpeed);
            return ScreenOf(Unit(want)) * _tuning.steerOffsetPixels;
        }
        case TipKind::Bumper:
            return -ScreenOf(plan.direction) * kBumperOffsetPixels;
        case TipKind::Dash: {
            // A full drag and the charge give the speed; a gentle push is a shorter drag.
            float deflection = std::min(1.0f, plan.speed / std::max(FullDragDashSpeed(player), 0.1f));
            return ScreenOf(plan.direction) * (deflection * JoystickRadius());
        }
        case TipKind::Other:
            break;
    }
    return ScreenOf(plan.direction) * plan.speed;
}

// Held until a full drag would dash as fast as the plan asks, as a player watches the guide grow.
bool Bot::_DashReady(const Plan& plan, Spinner& player) const {
    return !plan.act || FullDragDashSpeed(player) >= plan.speed;
}

Bot::TipKind Bot::_TipOf(Spinner& player) {
    Zolva::SBase* tip = player.tip();
    if (dynamic_cast<Zolva::TipDash*>(tip)) return TipKind::Dash;
    if (dynamic_cast<Zolva::TipSteering*>(tip)) return TipKind::Steer;
    if (dynamic_cast<Zolva::TipBumper*>(tip)) return TipKind::Bumper;
    return TipKind::Other;
}

glm::vec2 Bot::_TouchPoint(const glm::vec3& world) {
    glm::vec2 size{static_cast<float>(_engine.platform.screenWidth()),
                   static_cast<float>(_engine.platform.screenHeight())};
    glm::vec2 center = size * glm::vec2(0.5f, 0.45f);
    glm::vec2 point = center;
    engine::Camera* camera =
        ZolvaBehaviour::CAM != nullptr ? ZolvaBehaviour::CAM->zolvaCamera.Get() : nullptr;
    if (camera) {
        glm::vec3 screen = camera->WorldToScreenPoint(world);
        if (screen.z > 0.0f) point = glm::clamp(glm::vec2(screen), size * 0.2f, size * 0.8f);
    }
    return _IsOverControl(point) ? center : point;
}

// A press over a button would click it on release (the back button ends the fight).
bool Bot::_IsOverControl(glm::vec2 screenPoint) {
    _engine.ui.Raycast(screenPoint, _hits);
    for (const engine::UiRaycastHit& hit : _hits)
        if (hit.gameObject != nullptr && hit.gameObject->GetComponentInParent<engine::Selectable>())
            return true;
    return false;
}

// Before each fight the bot merges what it can, one drag at a time, as a player drags with the
// finger: press on the object, move over the other, hold, lift.
bool Bot::_MergeInGarage() {
    std::optional<GarageDrag> drag = NextGarageMerge(_engine);
    if (!drag) return false;
    _Drag(*drag);
    ++_merges;
    return true;
}

// Nothing merges and no cell is free: the least useful object goes into the grinder.
bool Bot::_GrindInGarage() {
    std::optional<GarageDrag> drag = NextGarageGrind(_engine);
    if (!drag) return false;
    _Drag(*drag);
    ++_grinds;
    return true;
}

// A tap offers the bubble's rewarded ad, once a video has loaded; the bot then watches it to its end.
bool Bot::_TapBubble() {
    if (!RewardedVideoReady()) return false;  // the bubble waits for a later visit
    std::erase_if(_tappedBubbles, [](const engine::Ref<Zolva::BaseBubble>& b) { return b == nullptr; });
    std::optional<BubbleTap> tap = NextBubbleTap(_tappedBubbles);
    if (!tap) return false;
    _engine.input.scripted.Tap(tap->at);
    _tappedBubbles.push_back(tap->bubble);
    _wait = kAfterTapFrames;
    ++_bubbleTaps;
    return true;
}

void Bot::_Drag(const GarageDrag& drag) {
    auto& input = _engine.input.scripted;
    input.Press(drag.from);
    for (int step = 1; step <= kDragSteps; ++step)
        input.Move(drag.from + (drag.to - drag.from) * (static_cast<float>(step) / kDragSteps));
    input.Hold(kDragHoldSeconds);
    input.Release();
    _wait = kAfterMergeFrames;
}

bool Bot::_Customise() {
    if (_customiseTaps.empty()) {
        if (!CustomisationInvites()) return false;
        _customiseTaps = PlanCustomisation();
        std::reverse(_customiseTaps.begin(), _customiseTaps.end());
        if (_customiseTaps.empty()) return false;
    }
    CustomiseTap tap = _customiseTaps.back();
    _customiseTaps.pop_back();
    if (!_engine.ui.ScreenPointOf(tap.path)) {
        _engine.log.Warning("Bot : " + tap.path + " is not on screen; the customisation is left as it is");
        _customiseTaps.clear();
        return false;
    }
    _engine.input.scripted.Click(tap.path);
    _equips += tap.path.find("/Content/") != std::string::npos;
    _wait = tap.waitFrames;
    return true;
}

void Bot::_Press(glm::vec2 at) {
    _engine.input.scripted.Press(at);
    _down = true;
    _anchor = at;
}

void Bot::_Move(glm::vec2 offset) {
    _engine.input.scripted.Move(_anchor + offset);
}

void Bot::_Release() {
    _engine.input.scripted.Release();
    _down = false;
}

void Bot::_Rest() {
    if (_down) _Release();
}

}  // namespace app

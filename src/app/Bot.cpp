#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/Cam.h"
#include "combat/Combat.h"
#include "combat/SlopeManager.h"
#include "engine/app/Engine.h"
#include "engine/ui/Button.h"
#include "framework/Game.h"
#include "framework/GameManager.h"
#include "framework/MenuHome.h"
#include "framework/Player.h"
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
// Frames before the bot taps again when a tap did not start the fight.
constexpr int kStartTapRetryFrames = 20;
// Without an arena surface in the scene, the bowl's usual size.
constexpr float kDefaultArenaRadius = 14.0f;
// A bumper pushes its owner one way; the finger points the other way this far.
constexpr float kBumperOffsetPixels = 100.0f;

glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

glm::vec3 Unit(const glm::vec3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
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

}  // namespace

Bot::Bot(engine::Engine& engine, uint32_t seed, BotTuning tuning)
    : _engine(engine), _tuning(tuning), _random(seed * 2654435761u + 12345u) {}

void Bot::Think() {
    // One step at a time: the next touch is decided once the previous one has played.
    if (!_engine.input.scripted.IsIdle()) return;
    Game* game = ZolvaBehaviour::GAME.Get();
    if (!game) return;
    if (game->state() == Game::States::Home) {
        _ThinkHome();
        return;
    }
    Combat* combat = game->gManager != nullptr ? game->gManager->cManager.Get() : nullptr;
    if (game->state() != Game::States::Playing || !combat) {
        _Rest();
        return;
    }
    switch (combat->state) {
        case StateCombat::WaitForInput:
            if (_down) {
                _Release();
            } else if (_wait > 0) {
                --_wait;
            } else {
                Spinner* player =
                    ZolvaBehaviour::PLAYER != nullptr ? ZolvaBehaviour::PLAYER->spinner.Get() : nullptr;
                _engine.input.scripted.Tap(
                    _TouchPoint(player ? player->transform().position() : glm::vec3(0.0f)));
                _wait = kStartTapRetryFrames;
            }
            break;
        case StateCombat::Fight:
            _ThinkFight(*combat);
            break;
        default:
            _Rest();
            break;
    }
}

void Bot::_ThinkHome() {
    if (_down) {
        _Release();
        return;
    }
    if (_wait > 0) {
        --_wait;
        return;
    }
    Game& game = *ZolvaBehaviour::GAME.Get();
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

void Bot::_ThinkFight(Combat& combat) {
    Spinner* player = ZolvaBehaviour::PLAYER != nullptr ? ZolvaBehaviour::PLAYER->spinner.Get() : nullptr;
    if (!player || player->state == Spinner::State::Defeat) {
        _Rest();
        return;
    }
    _TouchStep(*player, combat);
}

// A touch is a press where the player's spinner shows, a few frames of aiming (each moves the
// finger to the plan of that frame), then the release that dashes.
void Bot::_TouchStep(Spinner& player, Combat& combat) {
    TipKind tip = _TipOf(player);
    if (!_down) {
        if (_wait > 0) {
            --_wait;
            return;
        }
        _Press(_TouchPoint(player.transform().position()));
        _held = 0;
        _holdFor = tip == TipKind::Steer ? _tuning.steerFrames : _tuning.chargeFrames;
        return;
    }
    if (++_held > _holdFor) {
        _Release();
        _wait = _tuning.reactionFrames + _random.Range(0, _tuning.reactionJitter + 1);
        return;
    }
    _Move(_Offset(_MakePlan(player, combat), player, tip));
}

Bot::Plan Bot::_MakePlan(Spinner& player, Combat& combat) const {
    glm::vec3 position = player.transform().position();
    glm::vec3 toCenter = Flat(_ArenaCenter() - position);
    float fromCenter = glm::length(toCenter);
    float radius = _ArenaRadius();
    if (fromCenter > _tuning.dangerRatio * radius)
        return {Unit(toCenter), std::clamp(fromCenter, _tuning.minDashSpeed, _tuning.maxDashSpeed)};
    Spinner* target = _PickTarget(position, combat);
    if (!target) return {Unit(toCenter), fromCenter > 1.0f ? _tuning.minDashSpeed : 0.0f};
    glm::vec3 aim =
        target->transform().position() + target->spinnerPhysic.v3CurrentSpeed * _tuning.leadSeconds;
    glm::vec3 toAim = Flat(aim - position);
    float distance = glm::length(toAim);
    Plan plan{Unit(toAim),
              std::clamp(_tuning.minDashSpeed + distance, _tuning.minDashSpeed, _tuning.maxDashSpeed)};
    plan.speed = std::max(std::min(plan.speed, _SafeSpeed(position, plan.direction)), 1.0f);
    return plan;
}

// The living enemy that is nearest to the player and to the edge: the easiest ring-out.
Spinner* Bot::_PickTarget(const glm::vec3& playerPos, Combat& combat) const {
    if (combat._SpinnerFolder == nullptr) return nullptr;
    glm::vec3 center = _ArenaCenter();
    Spinner* best = nullptr;
    float bestScore = 0.0f;
    for (engine::Transform* child : combat._SpinnerFolder->children()) {
        Spinner* enemy = child->gameObject().GetComponent<Spinner>();
        if (!enemy || enemy->state == Spinner::State::Defeat || !child->gameObject().activeInHierarchy())
            continue;
        glm::vec3 p = enemy->transform().position();
        float score = glm::length(Flat(p - playerPos)) - 0.7f * glm::length(Flat(p - center));
        if (!best || score < bestScore) {
            best = enemy;
            bestScore = score;
        }
    }
    return best;
}

float Bot::_SafeSpeed(const glm::vec3& from, const glm::vec3& direction) const {
    glm::vec3 p = Flat(from - _ArenaCenter());
    float safe = _tuning.safeRatio * _ArenaRadius();
    // Distance along `direction` to the safe circle: |p + t d| = safe.
    float b = glm::dot(p, direction);
    float c = glm::dot(p, p) - safe * safe;
    float disc = b * b - c;
    float run = (c < 0.0f && disc > 0.0f) ? -b + std::sqrt(disc) : 0.0f;
    return std::sqrt(2.0f * _tuning.slopeDecel * run);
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
            // The dash velocity is the finger's offset times the charged power.
            auto* dash = dynamic_cast<Zolva::TipDash*>(player.tip());
            float charge = std::clamp(dash->powerCharge, 0.0f, 1.0f);
            float power = dash->startPower + (dash->maxPower - dash->startPower) * charge;
            return ScreenOf(plan.direction) * (plan.speed / std::max(power, 0.1f));
        }
        case TipKind::Other:
            break;
    }
    return ScreenOf(plan.direction) * plan.speed;
}

Bot::TipKind Bot::_TipOf(Spinner& player) {
    Zolva::SBase* tip = player.tip();
    if (dynamic_cast<Zolva::TipDash*>(tip)) return TipKind::Dash;
    if (dynamic_cast<Zolva::TipSteering*>(tip)) return TipKind::Steer;
    if (dynamic_cast<Zolva::TipBumper*>(tip)) return TipKind::Bumper;
    return TipKind::Other;
}

glm::vec2 Bot::_TouchPoint(const glm::vec3& world) const {
    glm::vec2 size = _ScreenSize();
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
bool Bot::_IsOverControl(glm::vec2 screenPoint) const {
    for (const engine::UiRaycastHit& hit : _engine.ui.Raycast(screenPoint))
        if (hit.gameObject != nullptr && hit.gameObject->GetComponentInParent<engine::Selectable>())
            return true;
    return false;
}

glm::vec2 Bot::_ScreenSize() const {
    return {static_cast<float>(_engine.platform.screenWidth()),
            static_cast<float>(_engine.platform.screenHeight())};
}

glm::vec3 Bot::_ArenaCenter() const {
    Zolva::SlopeManager* slope = Zolva::SlopeManager::Instance.Get();
    return slope ? slope->transform().position() : glm::vec3(0.0f);
}

float Bot::_ArenaRadius() const {
    Zolva::SlopeManager* slope = Zolva::SlopeManager::Instance.Get();
    return slope ? slope->terrainRadius : kDefaultArenaRadius;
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

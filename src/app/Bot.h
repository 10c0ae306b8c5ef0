// The autoplay bot: plays through the touches a player would make, queued on the engine's scripted
// input source. At home it clicks the play button; in a fight it taps once to start it, then aims
// and releases dashes at the enemies (or steers towards them, or plants bumpers) from where it sees
// the spinners on the arena and on the screen. At home it taps bubbles, merges, and feeds the grinder
// when the grid is full.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/ArenaView.h"
#include "app/CustomiseView.h"
#include "app/GarageView.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class Button;
class Engine;
}

namespace Zolva {
class Combat;
class Spinner;
}  // namespace Zolva

namespace app {

// How the bot plays; the defaults are a steady player with a human reaction time.
struct BotTuning {
    int reactionFrames = 28;        // frames between the end of one touch and the next, at least
    int reactionJitter = 12;        // up to this many frames more, drawn per touch
    int chargeFrames = 4;           // a touch is held this long at least (a charging spinner is thrown harder)
    int maxChargeFrames = 180;      // a dash is held this long at most, charging for the speed it needs
    int steerFrames = 90;           // a steering touch lasts this long before the finger lifts
    float minDashSpeed = 5.0f;      // units / s
    float maxDashSpeed = 15.0f;     // units / s
    float leadSeconds = 0.15f;      // aim where the target will be this much later
    float aimErrorDegrees = 20.0f;  // each touch's aim is off by up to this much either way
    float foresightSeconds = 1.5f;  // how far ahead a slide is judged
    float rimMargin = 0.8f;         // a safe slide keeps this far from the rim and the kill zones
    float closeDistance = 1.8f;     // no touch starts with an enemy this close
    float steerOffsetPixels = 120.0f;
};

class Bot {
public:
    Bot(engine::Engine& engine, uint32_t seed, BotTuning tuning = {});

    // Called after every frame: reads the scene and queues the touch of the next frame.
    void Think();

    // Levels the bot had to start without a play button (a scene without the home menu).
    int directStarts() const { return _directStarts; }
    // Merges the bot made in the garage, objects it fed the grinder, bubbles it tapped.
    int merges() const { return _merges; }
    // Parts the bot fitted through the customisation window.
    int equips() const { return _equips; }
    int grinds() const { return _grinds; }
    int bubbleTaps() const { return _bubbleTaps; }

private:
    enum class TipKind { Other, Dash, Steer, Bumper };
    enum class Phase { Other, Home, Opening, Fight };

    // Where the player should go now: a unit direction on the ground and a speed (0: stop).
    struct Plan {
        glm::vec3 direction{0.0f};
        float speed = 0.0f;
        bool act = false;     // worth a touch
        bool rescue = false;  // the player is sliding into a ring-out
    };

    void _EnterPhase(Phase phase);
    // The toolkit's screens a player answers first: the consent screen (accepted), a full-screen
    // ad (closed once it can be), the rating prompt (declined). True while one is up.
    bool _ThinkServices();
    bool _ClickIfShown(const engine::Button* button);
    void _ThinkHome();
    bool _MergeInGarage();
    // After an unlock (the garage button's badge), the strongest owned core and tip are fitted
    // through the customisation window, one tap at a time.
    bool _Customise();
    bool _GrindInGarage();
    bool _TapBubble();
    void _Drag(const GarageDrag& drag);
    void _ThinkOpening();
    void _ThinkFight(Zolva::Combat& combat);
    Plan _MakePlan(Zolva::Spinner& player, Zolva::Combat& combat, bool starting);
    Plan _Rescue(Zolva::Spinner& player) const;
    Plan _Attack(Zolva::Spinner& player, Zolva::Spinner& target) const;
    // The living enemy whose push-back would ring it out while the player's own stays safe,
    // else the nearest one.
    Zolva::Spinner* _PickTarget(Zolva::Spinner& player, Zolva::Combat& combat) const;
    bool _EnemyClose(Zolva::Spinner& player, Zolva::Combat& combat) const;
    // The finger's offset from the touch's start for a plan with this tip.
    glm::vec2 _Offset(const Plan& plan, Zolva::Spinner& player, TipKind tip) const;
    static TipKind _TipOf(Zolva::Spinner& player);
    bool _DashReady(const Plan& plan, Zolva::Spinner& player) const;

    // Where a touch starts: the player's spinner on screen, away from the UI's controls.
    glm::vec2 _TouchPoint(const glm::vec3& world);
    bool _IsOverControl(glm::vec2 screenPoint);

    void _Press(glm::vec2 at);
    void _Move(glm::vec2 offset);
    void _Release();
    void _Rest();

    engine::Engine& _engine;
    BotTuning _tuning;
    engine::Random _random;  // the bot's own draws leave the game's sequence untouched
    ArenaView _view;
    Phase _phase = Phase::Other;
    engine::Ref<Zolva::Spinner> _target;  // the enemy of the current touch
    float _aimError = 0.0f;               // degrees, drawn per touch
    bool _down = false;
    glm::vec2 _anchor{0.0f};  // where the current touch started, screen pixels
    int _held = 0;            // frames the current touch has been down
    int _holdFor = 0;         // frames it stays down
    int _wait = 0;            // frames before the next touch
    int _directStarts = 0;
    int _merges = 0;
    int _equips = 0;
    std::vector<CustomiseTap> _customiseTaps;  // still to play, first at the back
    int _grinds = 0;
    int _bubbleTaps = 0;
    std::vector<engine::Ref<Zolva::BaseBubble>> _tappedBubbles;  // each is offered its ad once
    std::vector<engine::UiRaycastHit> _hits;  // scratch of the UI ray cast
};

}  // namespace app

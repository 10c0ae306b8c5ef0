// A small panel over the best spinner: it drifts after the spinner's screen point (kept inside
// the screen) and shows the attack and defense of the player's spinner and its two power slots.
#pragma once

#include <vector>

#include "framework/ZolvaBehaviour.h"
#include "spinner/SStats.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Zolva {

class FollowWorldTargetOnScreen;
class UISlotSpinnerPart;

// One stat: an icon and the value as a whole number.
class UISpinnerStat : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(UISpinnerStat)

    engine::Ref<engine::Image> iIcon;
    engine::Ref<engine::Text> textStat;

    void Reflect(engine::Reflector& r) override;

    // The nearest whole number, halves away from zero ("13" for 12.6); the text changes only
    // when that number does.
    void UpdateUI(float statValue);

private:
    long _shown = 0;
    bool _hasShown = false;
};

class UIBestSpinnerStats : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(UIBestSpinnerStats)

    engine::Ref<FollowWorldTargetOnScreen> followTarget;
    float _followSpeed = 1.0f;
    engine::Ref<UISpinnerStat> statATK;
    engine::Ref<UISpinnerStat> statDEF;
    // Indexed by SpinnerPartType value (Core 0, Body 1, Tip 2).
    std::vector<engine::Ref<UISlotSpinnerPart>> _arrSlotPowers{3};

    void Reflect(engine::Reflector& r) override;

    // For Core and Tip: the slot of `type` shows `power`.
    void UpdateSlotPower(SpinnerPartType type, SStats::Power power);
    // The panel's next anchored x: towards the target's x (kept half the panel's width inside a
    // canvas `canvasWidth` wide) by 0.9 of the gap, scaled by the frame time and the speed.
    static float NextX(float currentX, float targetX, float halfWidth, float canvasWidth, float deltaTime,
                       float followSpeed);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // The merge controller's follower goes to the best spinner, when nothing else points it.
    void _AimFollower();

    bool _enabledOnce = false;
};

}  // namespace Zolva

/*
 * Moves a small panel after the best spinner's point on screen and fills it from the player's
 * spinner. Update eases the panel and refreshes attack and defense each frame, while the power
 * slots are filled on the first enable and then change when a part is equipped. NextX holds the
 * movement rule and keeps no state, so its result depends on its arguments alone.
 */
#include "custom/UIBestSpinnerStats.h"

#include <cmath>

#include "combat/FollowWorldTargetOnScreen.h"
#include "custom/UISlotSpinnerPart.h"
#include "data/DataManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Player.h"
#include "merge/MergeDemoScript.h"
#include "spinner/Spinner.h"

namespace Zolva {

void UISpinnerStat::Reflect(engine::Reflector& r) {
    r("iIcon", iIcon);
    r("textStat", textStat);
}

void UISpinnerStat::UpdateUI(float statValue) {
    const long rounded = std::lround(statValue);
    // The flag matters because _shown starts at 0: without it a first value of 0 would never be
    // written. Going from 12.6 to 13.4 writes nothing, as both round to 13.
    if (_hasShown && rounded == _shown) return;
    _hasShown = true;
    _shown = rounded;
    if (textStat != nullptr) textStat->SetText(std::to_string(rounded));
}

void UIBestSpinnerStats::Reflect(engine::Reflector& r) {
    r("followTarget", followTarget);
    r("_followSpeed", _followSpeed);
    r("statATK", statATK);
    r("statDEF", statDEF);
    r("_arrSlotPowers", _arrSlotPowers);
}

void UIBestSpinnerStats::Awake() {
    ZolvaBehaviour::Awake();
    if (Spinner* spinner = Player::FindSpinner())
        spinner->onEquipPartPower.AddListener(
            *this, [this](SpinnerPartType type, SStats::Power power) { UpdateSlotPower(type, power); });
    // A canvas already assigned to the follower is kept.
    if (followTarget != nullptr && followTarget->canvasParent() == nullptr)
        followTarget->SetCanvasParent(GetComponentInParent<engine::Canvas>());
}

void UIBestSpinnerStats::OnEnable() {
    // Runs on each enable, because there may have been no best spinner the time before; the slot
    // fill below runs once.
    _AimFollower();
    if (_enabledOnce) return;
    _enabledOnce = true;
    Spinner* spinner = Player::FindSpinner();
    if (!spinner) return;
    for (SpinnerPartType type : {SpinnerPartType::Core, SpinnerPartType::Tip}) {
        engine::Ref<SStats> part = spinner->GetPart(type);
        if (part != nullptr) UpdateSlotPower(type, part->GetPower());
    }
}

void UIBestSpinnerStats::_AimFollower() {
    MergeDemoScript* merge = MergeDemoScript::Of(GAME);
    if (!merge || followTarget == nullptr) return;
    if (merge->uiFollowerBestSpinner == nullptr) merge->uiFollowerBestSpinner = followTarget;
    // Only an empty target is filled, so a follower already aimed elsewhere is not redirected.
    if (followTarget->target == nullptr && merge->bestSpinner())
        followTarget->target = &merge->bestSpinner()->transform();
}

void UIBestSpinnerStats::UpdateSlotPower(SpinnerPartType type, SStats::Power power) {
    // Also protects the cast below: None is negative and would become a huge index.
    if (type != SpinnerPartType::Core && type != SpinnerPartType::Tip) return;
    const size_t i = static_cast<size_t>(type);
    UISlotSpinnerPart* slot = i < _arrSlotPowers.size() ? _arrSlotPowers[i].Get() : nullptr;
    if (slot && DATAMANAGER != nullptr) slot->UpdateData(DATAMANAGER->GetPowerData(power));
}

float UIBestSpinnerStats::NextX(float currentX, float targetX, float halfWidth, float canvasWidth,
                                float deltaTime, float followSpeed) {
    float x = targetX;
    if (x < halfWidth)
        x = halfWidth;
    else if (x > canvasWidth - halfWidth)
        x = canvasWidth - halfWidth;
    // From 100 towards 300, with half width 50 and canvas width 320, the target is held at 270 and
    // l is 253. A frame of 0.02 s at speed 1 then moves the panel to 103.06.
    const float l = currentX + (x - currentX) * 0.9f;
    // The step grows with the frame time, and the panel overshoots once followSpeed * deltaTime
    // passes about 1.11.
    return currentX + followSpeed * (deltaTime * (l - currentX));
}

void UIBestSpinnerStats::Update() {
    Spinner* spinner = Player::FindSpinner();
    if (!spinner || spinner->sStats == nullptr) return;
    auto* panel = GetComponent<engine::RectTransform>();
    engine::RectTransform* target = followTarget != nullptr ? followTarget->transformRect() : nullptr;
    if (panel && target) {
        float canvasWidth = 0.0f;
        if (engine::Canvas* canvas = followTarget->canvasParent().Get()) {
            const float scale = canvas->transform().localScale().x;
            // Converts pixels to the canvas's own units, in which anchored positions are given:
            // 1920 pixels at scale 2 are 960 wide.
            canvasWidth = scale != 0.0f ? canvas->pixelSize().x / scale : 0.0f;
        }
        const float x = NextX(panel->anchoredPosition().x, target->anchoredPosition().x,
                              panel->rect().width() * 0.5f, canvasWidth, GetTime().deltaTime, _followSpeed);
        // Only x is eased; y is taken straight from the follower.
        panel->SetAnchoredPosition({x, target->anchoredPosition().y});
    }
    if (statATK != nullptr) statATK->UpdateUI(spinner->sStats->attack);
    if (statDEF != nullptr) statDEF->UpdateUI(spinner->sStats->defense);
}

}  // namespace Zolva

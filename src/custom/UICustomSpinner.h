// The customisation window: one slot per customisable part (core and tip) showing the power the
// player's spinner wears; tapping a slot opens that part's browser, moves the camera to the part
// and fills the detail panel; the browser's close button returns to the whole spinner.
#pragma once

#include <vector>

#include "framework/ZolvaBehaviour.h"
#include "spinner/SStats.h"

namespace Zolva {

class CustomManager;
class UIBrowser;
class UISlotSpinnerPart;
class UIShowSelectedPowerInfos;

class UICustomSpinner : public ZolvaBehaviour {
public:
    ENGINE_COMPONENT(UICustomSpinner)

    // Indexed by SpinnerPartType value (Core 0, Body 1, Tip 2); the Body entries stay empty.
    std::vector<engine::Ref<UISlotSpinnerPart>> _arrSlots{3};
    std::vector<engine::Ref<UIBrowser>> _arrBrowsers{3};
    engine::Ref<UIShowSelectedPowerInfos> _uiSelectedItem;
    SpinnerPartType _currentViewType = SpinnerPartType::None;  // whose browser is open

    void Reflect(engine::Reflector& r) override;

    CustomManager* _customManager() const;

    void _SetPartView(SpinnerPartType type);
    void _InitSlot(SpinnerPartType type);
    void _InitBrowser(SpinnerPartType type);
    // Opens the browser of `type` (None closes the open one), or refreshes the detail panel when
    // it is open already.
    void _SelectSlot(SpinnerPartType type, UISlotSpinnerPart* uiSlot);

    UIBrowser* browser(SpinnerPartType type) const;
    UISlotSpinnerPart* slot(SpinnerPartType type) const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void _OnEquipPartPower(SpinnerPartType part, SStats::Power power);

    bool _enabledOnce = false;
};

}  // namespace Zolva

/*
 * Keeps the camera, the open browser and the detail panel in step with the part being customised.
 * The first enable fills the slots, hooks the clicks and hides the browsers; later changes of view
 * go through _SelectSlot, which compares the request with _currentViewType to know what to close
 * and what to open. After the first fill, a slot's content follows the spinner's equip event
 * rather than the taps.
 */
#include "custom/UICustomSpinner.h"

#include "custom/CustomManager.h"
#include "custom/GarageManager.h"
#include "custom/PlayerInventory.h"
#include "custom/UIBrowser.h"
#include "custom/UISlotSpinnerPart.h"
#include "engine/ui/Button.h"
#include "framework/GameManager.h"
#include "framework/Player.h"
#include "spinner/Spinner.h"

namespace Zolva {

namespace {

constexpr SpinnerPartType kCustomisable[] = {SpinnerPartType::Core, SpinnerPartType::Tip};

// The enum value is the index, so Tip (2) reads the third entry. A value outside the list gives
// null, which lets _SelectSlot ask for the browser of None.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, SpinnerPartType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

}  // namespace

void UICustomSpinner::Reflect(engine::Reflector& r) {
    r("_arrSlots", _arrSlots);
    r("_arrBrowsers", _arrBrowsers);
    r("_uiSelectedItem", _uiSelectedItem);
}

CustomManager* UICustomSpinner::_customManager() const {
    if (GAME == nullptr || GAME->gManager == nullptr || GAME->gManager->gManager == nullptr) return nullptr;
    return GAME->gManager->gManager->customManager.Get();
}

UIBrowser* UICustomSpinner::browser(SpinnerPartType type) const {
    return At(_arrBrowsers, type);
}

UISlotSpinnerPart* UICustomSpinner::slot(SpinnerPartType type) const {
    return At(_arrSlots, type);
}

void UICustomSpinner::Awake() {
    ZolvaBehaviour::Awake();
    // Hooked in Awake because OnEnable runs again at each visit. The spinner has to exist by now,
    // as the lookup is not repeated for this listener.
    if (Spinner* spinner = Player::FindSpinner())
        spinner->onEquipPartPower.AddListener(
            *this, [this](SpinnerPartType part, SStats::Power power) { _OnEquipPartPower(part, power); });
    else
        GetLog().Error("UICustomSpinner : no player spinner; the part slots will not follow what it wears");
}

void UICustomSpinner::_OnEquipPartPower(SpinnerPartType part, SStats::Power power) {
    // These are the parts of kCustomisable; a part added there has to be let through here too, or
    // its slot would never follow the spinner.
    if (part != SpinnerPartType::Core && part != SpinnerPartType::Tip) return;
    // A power without a catalogue entry arrives as null, which UpdateData draws as an empty slot.
    if (UISlotSpinnerPart* s = slot(part))
        s->UpdateData(DATAMANAGER != nullptr ? DATAMANAGER->GetPowerData(power) : nullptr);
}

void UICustomSpinner::OnEnable() {
    if (_enabledOnce) {
        // Each new visit starts on the whole spinner with every browser closed.
        _SelectSlot(SpinnerPartType::None, nullptr);
        return;
    }
    // The setup below runs once, since a second pass would add a second set of click listeners.
    _enabledOnce = true;
    if (_uiSelectedItem != nullptr) _uiSelectedItem->gameObject().SetActive(false);
    // Called directly because _currentViewType is still None: _SelectSlot(None) would see no
    // change and leave the camera where it is.
    _SetPartView(SpinnerPartType::None);
    for (SpinnerPartType type : kCustomisable) _InitSlot(type);
    for (SpinnerPartType type : kCustomisable) _InitBrowser(type);
}

void UICustomSpinner::_SetPartView(SpinnerPartType type) {
    if (CustomManager* manager = _customManager())
        manager->SetCamera(type);
    else
        GetLog().Error("UICustomSpinner : no customisation manager (GAME.gManager.gManager.customManager)");
}

void UICustomSpinner::_InitSlot(SpinnerPartType type) {
    UISlotSpinnerPart* s = slot(type);
    if (!s) {
        GetLog().Error("UICustomSpinner : no slot for part type " + std::to_string(static_cast<int>(type)));
        return;
    }
    Spinner* spinner = Player::FindSpinner();
    engine::Ref<SStats> part = spinner ? spinner->GetPart(type) : nullptr;
    // The first power in the part's list is the one shown; an absent part or an empty list leaves
    // the slot with neither icon nor lock mark.
    if (part != nullptr && !part->powerList.empty() && DATAMANAGER != nullptr)
        s->UpdateData(DATAMANAGER->GetPowerData(part->powerList.front()));
    else
        s->SetNoIcon();
    // The handler keeps the slot, not its power, so a tap reads whatever storedData holds at that
    // moment, including a power equipped since.
    engine::Ref<UISlotSpinnerPart> ref(s);
    if (s->button != nullptr)
        s->button->onClick.AddListener(*this, [this, type, ref] { _SelectSlot(type, ref.Get()); });
}

void UICustomSpinner::_InitBrowser(SpinnerPartType type) {
    UIBrowser* b = browser(type);
    if (!b) {
        GetLog().Error("UICustomSpinner : no browser for part type " +
                       std::to_string(static_cast<int>(type)));
        return;
    }
    PlayerInventory* inventories = GAME != nullptr ? GAME->playerInventory.Get() : nullptr;
    b->SetInventoryToCheck(inventories ? inventories->GetInventoryPart(type) : nullptr);
    if (b->buttonClose != nullptr)
        b->buttonClose->onClick.AddListener(*this, [this] { _SelectSlot(SpinnerPartType::None, nullptr); });
    // Browsers start hidden; _SelectSlot shows the one asked for.
    b->gameObject().SetActive(false);
}

void UICustomSpinner::_SelectSlot(SpinnerPartType type, UISlotSpinnerPart* uiSlot) {
    // Points into the slot's own storedData, so it is good only until that slot's next UpdateData;
    // it is used within this call and not kept.
    const PowerData* shown = uiSlot && uiSlot->storedData ? &*uiSlot->storedData : nullptr;
    if (type != _currentViewType) {
        _SetPartView(type);
        if (_uiSelectedItem != nullptr)
            _uiSelectedItem->gameObject().SetActive(type != SpinnerPartType::None);
        // _currentViewType must still name the previous part here, which is why it is assigned
        // last. Going from Core to Tip hides Core's browser, then shows Tip's.
        if (UIBrowser* open = browser(_currentViewType)) open->gameObject().SetActive(false);
        if (type != SpinnerPartType::None) {
            if (UIBrowser* next = browser(type)) next->gameObject().SetActive(true);
            if (_uiSelectedItem != nullptr) _uiSelectedItem->SetSelectedPower(shown);
        }
    } else if (type != SpinnerPartType::None && _uiSelectedItem != nullptr) {
        // A tap on the slot whose browser is already open comes here: camera and browsers stay
        // put.
        _uiSelectedItem->SetSelectedPower(shown);
    }
    _currentViewType = type;
}

}  // namespace Zolva

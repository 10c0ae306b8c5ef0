// The real scene with the customisation's pieces at hand: the inventories, the garage and its
// customisation manager, the home menu's garage button, the window and clicks on it by path.
#pragma once

#include <string>

#include "custom/CustomManager.h"
#include "custom/GarageManager.h"
#include "custom/PlayerInventory.h"
#include "custom/UIBrowser.h"
#include "custom/UICustomSpinner.h"
#include "custom/UISlotSpinnerPart.h"
#include "engine/camerarig/CameraRig.h"
#include "engine/ui/Button.h"
#include "framework/MainSceneFixture.h"
#include "framework/MenuHome.h"
#include "merge/MergeDemoScript.h"

namespace testing_support {

class CustomSceneFixture : public MainSceneFixture {
protected:
    static constexpr const char* kGarageButton = "MainCanvas/MenuHome/Window_Merge/ButtonGarage";
    static constexpr const char* kBackButton = "MainCanvas/MenuHome/Window_Custom/ButtonBackToMenu";
    static constexpr const char* kWindow = "MainCanvas/MenuHome/Window_Custom/CustomWindow";

    using Power = Zolva::SStats::Power;
    using Mode = Zolva::GarageManager::Mode;
    using PartType = Zolva::SpinnerPartType;

    Zolva::PlayerInventory& inventories() const { return *game().playerInventory; }
    Zolva::PlayerInventory::PowerInventory& cores() const { return *inventories().inventoryCore; }
    Zolva::PlayerInventory::PowerInventory& tips() const { return *inventories().inventoryTip; }
    Zolva::GarageManager& garage() const { return *gameManager().gManager; }
    Zolva::CustomManager& customManager() const { return *garage().customManager; }
    Zolva::MergeDemoScript& merge() const { return *garage().merge; }
    Zolva::MenuHome& home() const { return *game().menuHome; }
    engine::Button& garageButton() const { return *home().bGarage; }
    Zolva::UICustomSpinner& window() const {
        return *home().window_Custom->GetComponentInChildren<Zolva::UICustomSpinner>(true);
    }
    engine::VirtualCamera* liveCamera() { return engine.cameraRig.LiveCamera(); }

    // A click as a script gives it: press and release over the element, a frame for each.
    void Click(const std::string& path) {
        ASSERT_TRUE(engine.ui.ScreenPointOf(path).has_value()) << path << " is not on screen";
        engine.input.scripted.Click(path);
        Frames(3);
    }
    // What the store says the player owns and has unlocked, before the scene loads.
    void StoreUnlocked(const std::string& coresJson) {
        engine.prefs().SetInt("HAS_UNLOCKED_ONE_POWER1", 1);
        engine.prefs().SetString("INVENTORY_CORE1", coresJson);
    }
    // Opens the customisation from the home screen, as the player does.
    void OpenCustomisation() {
        Click(kGarageButton);
        Frames(40);
    }
    std::string BrowserSlot(const char* browser, int index) const {
        return std::string(kWindow) + "/" + browser + "/View/Content/Slot" + std::to_string(index);
    }
};

}  // namespace testing_support

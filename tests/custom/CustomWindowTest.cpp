// The customisation window on the real scene, driven by clicks: slots open their part's browser
// and camera, browsers show one slot per owned power (ten at least) and follow the inventory,
// tapping a power fits it on the player's spinner (saved, worn after a restart), and the slot and
// stats widgets show rarities and rounded stats.
#include <gmock/gmock.h>

#include "combat/Cam.h"
#include "custom/CustomSceneFixture.h"
#include "custom/UIBestSpinnerStats.h"
#include "engine/camerarig/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "merge/MergeGrid.h"
#include "services/I18nManager.h"
#include "services/ZolvaManager.h"

using testing::ElementsAre;

namespace {

// Drives the customisation window through the real scene, mostly with clicks on element paths, and
// reads the result from widgets, cameras, the player's spinner and the saved preferences. A test
// writes the owned powers to the store, loads the scene and then opens the window, in that order,
// since loading is what reads the store. From there a tap on a part slot opens a browser and a tap
// on a power equips it. The close-up tests project the spinner's shape onto the screen, and the
// last ones check number formatting and panel movement directly.
class CustomWindowTest : public testing_support::CustomSceneFixture {
protected:
    // The default list owns two cores: -1 is the empty core and 3 is Blast, so they fill browser
    // slots 0 and 1.
    void Open(const char* cores = R"({"listElementsOwned":[-1,3]})") {
        StoreUnlocked(cores);
        Load();
        OpenCustomisation();
    }
    // Looks at the whole hierarchy, so a widget inside a closed parent counts as hidden, and so
    // does a null pointer.
    bool Shown(const engine::Component* c) const { return c && c->gameObject().activeInHierarchy(); }
    Zolva::UIBrowser* browser(PartType t) const { return window().browser(t); }
    Zolva::UIShowSelectedPowerInfos& panel() const { return *window()._uiSelectedItem; }
    std::string PanelTitle() const { return panel()._textTitle->text; }
    // An empty slot has no stored data and reads as None, which differs from a slot holding the
    // empty core.
    static Power PowerOf(const Zolva::UISlotSpinnerPart& slot) {
        return slot.storedData ? slot.storedData->powerType : Power::None;
    }
    std::string SlotPath(const char* part) const {
        return std::string(kWindow) + "/PartSlots/" + part + "/Slot";
    }
    Zolva::Cam& cam() const { return *Zolva::ZolvaBehaviour::CAM; }
};

TEST_F(CustomWindowTest, PartSlotsOpenTheirBrowserAndCameraAndTheCloseButtonReturns) {
    Open();
    EXPECT_FALSE(Shown(browser(PartType::Core)));
    EXPECT_FALSE(Shown(&panel()));
    EXPECT_EQ(PowerOf(*window().slot(PartType::Tip)), Power::Dash) << "the slots show what the spinner wears";

    Click(SlotPath("CoreSlot"));
    EXPECT_TRUE(Shown(browser(PartType::Core)));
    EXPECT_TRUE(Shown(&panel()));
    EXPECT_EQ(PanelTitle(), "Empty Core");
    EXPECT_EQ(panel()._textDescription->text, "No core power.");
    // The live camera is read one frame after the click has been handled.
    Frames(1);
    EXPECT_EQ(liveCamera(), cam().virtualCam_Custom_Core.Get());
    // The panel follows a language switch.
    Zolva::GameUtils::I18nManager& languages = *Zolva::ZolvaBehaviour::ZOLVAMANAGER->i18nManager;
    languages.SetLanguage("FR");
    languages.RefreshElements();
    EXPECT_EQ(PanelTitle(), "Noyau vide");
    // Back to English, because the titles checked further down are the English ones.
    languages.SetLanguage("EN");
    languages.RefreshElements();

    // Blanking the title makes the second tap prove itself: without a refresh the old text would
    // still be there and the check would pass for nothing.
    panel()._textTitle->SetText("");
    Click(SlotPath("CoreSlot"));
    EXPECT_TRUE(Shown(browser(PartType::Core))) << "a second tap only refreshes the panel";
    EXPECT_EQ(PanelTitle(), "Empty Core");

    // Opening one part's browser closes the other's; the detail panel is shared and changes to the
    // new part.
    Click(SlotPath("TipSlot"));
    EXPECT_FALSE(Shown(browser(PartType::Core)));
    EXPECT_TRUE(Shown(browser(PartType::Tip)));
    EXPECT_EQ(PanelTitle(), "Dash");
    Frames(1);
    EXPECT_EQ(liveCamera(), cam().virtualCam_Custom_Tip.Get());

    Click(std::string(kWindow) + "/TipBrowser/ButtonClose");
    EXPECT_FALSE(Shown(browser(PartType::Tip)));
    EXPECT_FALSE(Shown(&panel()));
    Frames(1);
    EXPECT_EQ(liveCamera(), cam().virtualCam_Custom.Get());
}

// One slot per owned power, ten at least; the slots past the list show nothing.
TEST_F(CustomWindowTest, ABrowserHasASlotPerPowerAndTenAtLeast) {
    struct Case {
        const char* stored;
        size_t slots, filled;
    };
    // The first list has 12 entries and gets 12 slots, since repeated powers each take their own.
    // The second has one entry, so the minimum of 10 applies and 9 slots stay empty.
    for (const Case& c : {Case{R"({"listElementsOwned":[-1,3,4,3,4,3,4,3,4,3,4,3]})", 12, 12},
                          Case{R"({"listElementsOwned":[-1]})", 10, 1}}) {
        SCOPED_TRACE(c.stored);
        // The store is read on loading, so the old scene has to be gone before the next list is
        // stored and loaded.
        ClearSlots();
        engine.scene.DestroyAll();
        Frames(1);
        Open(c.stored);
        Click(SlotPath("CoreSlot"));
        const auto& slots = browser(PartType::Core)->_listUISlots;
        // Stops the test on a wrong count, since the loop below relies on it for its meaning.
        ASSERT_EQ(slots.size(), c.slots);
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i]->storedData.has_value(), i < c.filled) << i;
            // The lock is the exact opposite of stored data: an empty slot shows it, a filled one
            // hides it.
            EXPECT_EQ(slots[i]->imageLock->gameObject().activeSelf(), i >= c.filled) << i;
        }
    }
}

// A power won or removed shows at once; a removed power's slot is empty and equips nothing.
TEST_F(CustomWindowTest, TheBrowserFollowsItsInventory) {
    Open();
    Click(SlotPath("CoreSlot"));
    const auto& slots = browser(PartType::Core)->_listUISlots;
    // The list held the empty core and Blast, so the new power lands at index 2. No click or
    // reopening follows, so the browser must react to the inventory itself.
    cores().AddElement(Power::Counter, 1);
    EXPECT_EQ(PowerOf(*slots[2]), Power::Counter);

    EXPECT_TRUE(cores().RemoveEgg(Power::Blast));
    // Removing Blast closes the gap: Counter moves from index 2 to 1, and the slot it left must
    // not go on showing it.
    EXPECT_EQ(PowerOf(*slots[1]), Power::Counter);
    EXPECT_EQ(PowerOf(*slots[2]), Power::None) << "the slot past the end is cleared";
    // Clears the log so that the message below can only come from this click.
    engine.log.ClearCapture();
    Click(BrowserSlot("CoreBrowser", 2));
    EXPECT_TRUE(engine.log.Contains("Data empty or invalid"));
    EXPECT_EQ(playerSpinner().partCore->GetPower(), Power::EmptyCore);
}

// A small best spinner and the biggest one (by tier): each close-up shows it whole on screen
// between the detail panel and the part slots, and the tip close-up sees the tip under the body.
class CloseUpTest : public CustomWindowTest, public testing::WithParamInterface<int> {
protected:
    using Cylinder = Zolva::CustomManager::Cylinder;

    // The screen box of the spinner's upright cylinder, from points around its two rims.
    engine::UiRect OnScreen(const Zolva::Spinner& spinner) const {
        const Cylinder shape = *Zolva::CustomManager::MeshCylinder(spinner.transform());
        const glm::vec3 axis = spinner.transform().position();
        // The box starts inside out, with its minimum above its maximum, so the first projected
        // point sets both corners.
        engine::UiRect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        // 32 steps of 11.25 degrees make a full circle, and each angle is projected at the bottom
        // and the top rim, which gives 64 points.
        for (int i = 0; i < 32; ++i) {
            const float a = glm::radians(11.25f * static_cast<float>(i));
            const glm::vec3 rim = axis + shape.radius * glm::vec3(std::cos(a), 0.0f, std::sin(a));
            for (float y : {shape.bottom, shape.top}) {
                const glm::vec2 p{cam().zolvaCamera->WorldToScreenPoint({rim.x, y, rim.z})};
                box.min = glm::min(box.min, p);
                box.max = glm::max(box.max, p);
            }
        }
        return box;
    }
    const engine::UiRect& ScreenRectOf(const char* child) const {
        return engine.ui.FindElement(std::string(kWindow) + "/" + child)->screenRect();
    }
};

TEST_P(CloseUpTest, TheCloseUpsShowTheBestSpinnerWholeBetweenThePanels) {
    StoreUnlocked(R"({"listElementsOwned":[-1,3]})");
    Load();
    // Puts a spinner of the tested tier on the merge grid; the assertion below makes sure that it
    // really became the best one, as the close-ups show that one.
    merge().mergeGrid()->Add(Zolva::MergeFamily::SpinnerNeutral, GetParam(), 0, 0);
    Frames(2);
    OpenCustomisation();
    Zolva::Spinner& best = *merge().bestSpinner();
    ASSERT_EQ(best.tier, GetParam());
    for (const char* part : {"CoreSlot", "TipSlot"}) {
        SCOPED_TRACE(part);
        Click(SlotPath(part));
        Frames(60);  // the blend to the close-up ends
        const float panelBottom = ScreenRectOf("SelectedPower").min.y;
        const float slotsTop = ScreenRectOf("PartSlots").max.y;
        const engine::UiRect shown = OnScreen(best);
        // Screen y grows upwards, so the free band runs from the top edge of the part slots to the
        // bottom edge of the detail panel.
        EXPECT_GE(shown.min.x, 0.0f);
        EXPECT_LE(shown.max.x, cam().zolvaCamera->ScreenSize().x);
        EXPECT_GE(shown.min.y, slotsTop) << "behind the part slots";
        EXPECT_LE(shown.max.y, panelBottom) << "behind the detail panel";
        // Staying inside the band would be easy for a tiny spinner, so it must also fill more than
        // half of the band's height.
        EXPECT_GT(shown.height(), (panelBottom - slotsTop) * 0.5f) << "too small to see";
    }
    // From the tip camera, the line of sight to the lowest point of the tip passes under the body.
    const Cylinder tip = *Zolva::CustomManager::MeshCylinder(*best._bFolder);
    const Cylinder body = *Zolva::CustomManager::MeshCylinder(*best._tFolder);
    // The loop ended on the tip slot, so the camera now stands at the tip close-up.
    const glm::vec3 eye = cam().zolvaCamera->transform().position() - best.transform().position();
    // Similar triangles give the height of the sight line where it crosses the body's radius. It
    // rises from the tip's lowest point on the axis to the eye; with a radius of 0.5 and an eye 5
    // away, it has risen by a tenth of the height between them.
    const float atRim =
        tip.bottom + (eye.y - tip.bottom) * body.radius / glm::length(glm::vec2(eye.x, eye.z));
    EXPECT_LT(atRim, body.bottom);
}

INSTANTIATE_TEST_SUITE_P(Tiers, CloseUpTest, testing::Values(0, 9));

TEST_F(CustomWindowTest, TappingAnOwnedPowerFitsItSavesItAndARestartWearsIt) {
    Open();
    Click(SlotPath("CoreSlot"));
    Click(BrowserSlot("CoreBrowser", 1));
    EXPECT_EQ(playerSpinner().partCore->GetPower(), Power::Blast);
    // The default of -2 is neither the empty core's -1 nor Blast's 3, so a missing key cannot pass
    // for a saved choice.
    EXPECT_EQ(engine.prefs().GetInt("NUMCHARACTERCore_1", -2), 3);
    EXPECT_EQ(PowerOf(*window().slot(PartType::Core)), Power::Blast) << "the window follows the equip";
    EXPECT_EQ(PanelTitle(), "Blast");
    EXPECT_EQ(merge().bestSpinner()->partCore->GetPower(), Power::Blast)
        << "the garage's spinner wears it too";
    auto* stats = home().window_Merge->GetComponentInChildren<Zolva::UIBestSpinnerStats>(true);
    EXPECT_EQ(PowerOf(*stats->_arrSlotPowers[0]), Power::Blast);

    // Not owned: refused, logged, nothing changes.
    Zolva::UISlotSpinnerPart& slot = *browser(PartType::Core)->_listUISlots[0];
    // Puts a power into the slot that the inventory lacks. The tap must therefore ask the
    // inventory and not rely on what the slot shows.
    slot.UpdateData(data().GetPowerData(Power::Counter));
    Click(BrowserSlot("CoreBrowser", 0));
    EXPECT_TRUE(engine.log.Contains("the player does not own Counter"));
    EXPECT_EQ(playerSpinner().partCore->GetPower(), Power::Blast);

    // A new start on the same store.
    ClearSlots();
    // The slot and stats taken above belong to the scene destroyed here and must not be used after
    // it. The store is not written again, so Blast can only come back from what equipping saved.
    engine.scene.DestroyAll();
    Frames(1);
    Load();
    Frames(2);
    EXPECT_EQ(playerSpinner().partCore->GetPower(), Power::Blast);
    EXPECT_EQ(merge().bestSpinner()->partCore->GetPower(), Power::Blast) << "the garage shows it too";
    StartFight();
    EXPECT_EQ(playerSpinner().partCore->GetPower(), Power::Blast) << "worn in the next fight";
}

TEST_F(CustomWindowTest, SlotsShowTheirRarityBackground) {
    Open();
    Zolva::UISlotSpinnerPart& slot = *window().slot(PartType::Core);
    // A copy, so that changing its rarity leaves the game's shared power data alone; the check for
    // Epic after the loop confirms it.
    Zolva::PowerData power = *data().GetPowerData(Power::Bumper);
    for (int rarity = 0; rarity <= 4; ++rarity) {
        power.rarity = static_cast<Zolva::Rarity>(rarity);
        slot.UpdateData(&power);
        // The rarity's number is the index into the background array: 0 to 4 are valid, and Epic
        // is 3.
        EXPECT_EQ(slot.imageBackground->sprite.Get(),
                  slot.arrRarityBackground[static_cast<size_t>(rarity)].Get());
    }
    EXPECT_EQ(data().GetPowerData(Power::Bumper)->rarity, Zolva::Rarity::Epic);
    slot.UpdateData(data().GetPowerData(Power::Bumper));
    EXPECT_EQ(slot.imageBackground->sprite.Get(), slot.arrRarityBackground[3].Get());
    EXPECT_EQ(slot.arrRarityBackground[3].path, "Sprites/Rarity/Epic");
    EXPECT_TRUE(slot.imageIcon->gameObject().activeSelf());
    EXPECT_FALSE(slot.imageLock->gameObject().activeSelf());

    power.rarity = Zolva::Rarity::None;
    slot.UpdateData(&power);
    EXPECT_TRUE(engine.log.Contains("Wrong rarity : None"));
    // A rarity without a background is logged and skipped, so the sprite from the update before
    // it, Epic, stays.
    EXPECT_EQ(slot.imageBackground->sprite.Get(), slot.arrRarityBackground[3].Get()) << "unchanged";
}

TEST_F(CustomWindowTest, StatsShowTheNearestWholeNumber) {
    Open();
    auto* stats = home().window_Merge->GetComponentInChildren<Zolva::UIBestSpinnerStats>(true);
    Zolva::UISpinnerStat& stat = *stats->statATK;
    // 12.5 must give 13, which rounding halves to even would turn into 12. -2.6 must give -3,
    // which adding a half and truncating would turn into -2.
    for (auto [value, text] :
         {std::pair{12.6f, "13"}, {12.4f, "12"}, {12.5f, "13"}, {0.0f, "0"}, {-2.6f, "-3"}}) {
        stat.UpdateUI(value);
        EXPECT_EQ(stat.textStat->text, text) << value;
    }
}

// Target at x 10 in a 1248 wide canvas, panel 200 wide: the panel heads for 100 (half its width
// in), by 0.9 of the gap per second at speed 1.
TEST_F(CustomWindowTest, TheStatsPanelDriftsTowardsItsTargetInsideTheScreen) {
    struct Case {
        float current, target, expected;
    };
    const float dt = 1.0f / 60.0f;
    // One frame closes 0.9 / 60 = 0.015 of the gap. From 500 towards 100 that is 6 units, giving
    // 494. The target 1240 is held at 1248 - 100 = 1148, giving 509.72. The target 700 lies inside
    // the limits and is used as it is, giving 601.5.
    for (const Case& c : {Case{500.0f, 10.0f, 500.0f + dt * 0.9f * (100.0f - 500.0f)},
                          Case{500.0f, 1240.0f, 500.0f + dt * 0.9f * (1148.0f - 500.0f)},
                          Case{600.0f, 700.0f, 600.0f + dt * 0.9f * 100.0f}}) {
        SCOPED_TRACE(c.target);
        EXPECT_NEAR(Zolva::UIBestSpinnerStats::NextX(c.current, c.target, 100.0f, 1248.0f, dt, 1.0f),
                    c.expected, 1e-4f);
    }
    // Speed scales the step: at speed 2 the first case moves 12 units instead of 6, to 488.
    EXPECT_NEAR(Zolva::UIBestSpinnerStats::NextX(500.0f, 10.0f, 100.0f, 1248.0f, dt, 2.0f),
                500.0f + 2.0f * dt * 0.9f * (100.0f - 500.0f), 1e-4f);
}

}  // namespace

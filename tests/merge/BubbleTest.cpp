// Bubbles on the real scene: the countdown in game time with its pulse and expiry, the preview
// inside the wobbling shell, taps that find no ad leave the bubble, the pop into a regular object
// in the same cell, drags, the wobble stopping at quit, and a grid that never saves a bubble.
#include <gmock/gmock.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "merge/BaseBubble.h"
#include "merge/ChestFixture.h"
#include "merge/SO_MergeDatas.h"
#include "services/AdsManager.h"
#include "services/ZolvaManager.h"
#include "services/sdk/LocalAdNetwork.h"
#include "spinner/Spinner.h"

using Zolva::MergeFamily;
using Zolva::ZolvaBehaviour;

namespace {

class BubbleTest : public testing_support::ChestFixture {
protected:
    Zolva::GameUtils::LocalAdNetwork& Network() const {
        return *dynamic_cast<Zolva::GameUtils::LocalAdNetwork*>(Zolva::ZolvaBehaviour::ZOLVAMANAGER->adsManager->sdk.Get());
    }
    // A bubble of a tier-2 neutral spinner in cell (x, y), after the start-up delivery (and the
    // first rewarded video has loaded).
    Zolva::BaseBubble& Bubble(int x, int y) {
        if (Zolva::ZolvaBehaviour::GAME == nullptr) Load();
        Seconds(2.0f);
        auto* made = dynamic_cast<Zolva::BaseBubble*>(
            Zolva::SO_MergeDatas::CreateBubbleObject(engine, MergeFamily::SpinnerNeutral, 2));
        EXPECT_NE(made, nullptr);
        grid().Add(made, x, y);
        return *made;
    }
};

TEST_F(BubbleTest, TheCountdownShowsWholeSecondsOfGameTimePulsesAndEndsInAShrink) {
    Zolva::BaseBubble& bubble = Bubble(0, 0);
    engine::Ref<Zolva::BaseBubble> alive(&bubble);
    engine::Transform& widget = bubble.uiTimerParent->transform();
    const glm::vec3 widgetBase = widget.localScale();
    EXPECT_EQ(bubble.tTimer->text, "60");
    Seconds(0.5f);
    EXPECT_EQ(bubble.tTimer->text, "60") << "59.5 rounds to the even 60";
    Frames(1);
    EXPECT_EQ(bubble.tTimer->text, "59");
    EXPECT_GT(widget.localScale().x, widgetBase.x) << "each new second pulses the widget";

    // Half the speed: 30 s of frames are 15 s of the bubble's life.
    engine.time.timeScale = 0.5f;
    Seconds(30.0f);
    EXPECT_EQ(bubble.tTimer->text, "44");
    engine.time.timeScale = 0.0f;  // an ad on screen stops the clock
    Seconds(5.0f);
    EXPECT_EQ(bubble.tTimer->text, "44");
    engine.time.timeScale = 1.0f;
    EXPECT_NEAR(bubble.iFilled->fillAmount, bubble.secondsLeft() / 60.0f, 0.01f);
    EXPECT_NEAR(bubble.iFilled2->fillAmount, bubble.secondsLeft() / 60.0f, 0.01f);

    Frames(static_cast<int>(std::floor(bubble.secondsLeft() * 60.0f)) - 1);
    EXPECT_FALSE(bubble.expired());
    EXPECT_EQ(bubble.transform().localScale(), glm::vec3(1.0f));
    Frames(2);
    EXPECT_TRUE(bubble.expired());
    EXPECT_EQ(bubble.tTimer->text, "0");
    EXPECT_LT(bubble.transform().localScale().x, 1.0f) << "shrinking from the frame its time ran out";
    Seconds(0.2f);
    EXPECT_EQ(alive, nullptr);
    EXPECT_EQ(Cell(0, 0), "-");
}

TEST_F(BubbleTest, ThePreviewSitsInTheShellAsADisplayOnlySpinner) {
    Zolva::BaseBubble& bubble = Bubble(1, 0);
    Zolva::Spinner* preview = bubble.visualObject()->GetComponent<Zolva::Spinner>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->transform().parent(), bubble.visualBubble.Get());
    EXPECT_TRUE(preview->displayMode());
    EXPECT_FALSE(preview->canSwitchBackToPhysicalMode);
    const glm::vec3 rest = bubble.visualBubble->localScale();
    Seconds(0.3f);
    EXPECT_NE(bubble.visualBubble->localScale(), rest) << "the shell wobbles";
}

TEST_F(BubbleTest, ATapThatFindsNoAdLeavesTheBubbleAndSaysWhere) {
    Load(false);
    Network().failLoads = 1000;  // no rewarded video ever loads
    Zolva::BaseBubble& bubble = Bubble(3, 1);
    bubble.onReleaseClick.Invoke();
    Frames(1);
    EXPECT_EQ(Cell(3, 1), "bubble:SpinnerNeutral:2");
    EXPECT_TRUE(engine.log.Contains(
        "BaseBubble : no rewarded ad could be shown for the bubble of SpinnerNeutral tier 2 at cell 3;1; it stays"));
}

// The rewarded video of the local ad network: watched to its end it pops the bubble; closed
// early it leaves it, its countdown stopped while the ad was up.
TEST_F(BubbleTest, AnAdWatchedToItsEndPopsTheBubbleAndOneClosedEarlyLeavesIt) {
    Zolva::BaseBubble& bubble = Bubble(2, 1);
    engine::Ref<Zolva::BaseBubble> alive(&bubble);
    Zolva::GameUtils::LocalAdNetwork& network = Network();
    ASSERT_TRUE(ZolvaBehaviour::ZOLVAMANAGER->adsManager->IsRewardBasedVideo());
    bubble.onReleaseClick.Invoke();
    Frames(1);
    ASSERT_TRUE(network.isShowing());
    const float lived = bubble._totalTimePast;
    Seconds(0.5f);
    EXPECT_EQ(bubble._totalTimePast, lived) << "the game stands still while the ad is up";
    network.CloseAd();
    Frames(1);
    EXPECT_EQ(Cell(2, 1), "bubble:SpinnerNeutral:2");
    EXPECT_TRUE(engine.log.Contains("BaseBubble : the rewarded ad was closed early; the bubble of SpinnerNeutral tier 2 at cell 2;1 stays"));

    Seconds(network.loadDelay + 0.2f);  // the next video loads
    bubble.onReleaseClick.Invoke();
    Frames(1);
    ASSERT_TRUE(network.isShowing());
    Seconds(network.rewardedSeconds + 0.1f);
    network.CloseAd();
    Frames(1);
    EXPECT_EQ(alive, nullptr);
    EXPECT_EQ(Cell(2, 1), "SpinnerNeutral:2") << "popped in its own cell";
}

TEST_F(BubbleTest, APopLeavesARegularObjectInTheSameCellAndItsEffectPlaysFiveSeconds) {
    Zolva::BaseBubble& bubble = Bubble(4, 1);
    engine::Ref<Zolva::BaseBubble> alive(&bubble);
    engine::Ref<engine::Transform> effect = bubble._vfxTransform;
    bubble._PopBubble();
    Frames(1);
    EXPECT_EQ(alive, nullptr);
    EXPECT_EQ(Cell(4, 1), "SpinnerNeutral:2");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->gameObject().activeSelf());
    EXPECT_EQ(effect->parent(), &game().transform());
    Seconds(4.9f);
    EXPECT_NE(effect, nullptr);
    Seconds(0.2f);
    EXPECT_EQ(effect, nullptr);
}

TEST_F(BubbleTest, ADragOntoAnObjectChangesNothingAndOntoAnEmptyCellKeepsTheCountdown) {
    Zolva::BaseBubble& bubble = Bubble(1, 1);
    grid().Add(MergeFamily::SpinnerNeutral, 2, 3, 3);
    Drag({1, 1}, {3, 3});
    EXPECT_EQ(Cell(1, 1), "bubble:SpinnerNeutral:2");
    EXPECT_EQ(Cell(3, 3), "SpinnerNeutral:2");
    const float lived = bubble._totalTimePast;
    Drag({1, 1}, {4, 3});
    EXPECT_EQ(Cell(1, 1), "-");
    EXPECT_EQ(Cell(4, 3), "bubble:SpinnerNeutral:2");
    EXPECT_GT(bubble._totalTimePast, lived) << "the clock ran on through the drag";
    EXPECT_LT(bubble._totalTimePast, lived + 1.0f);
}

TEST_F(BubbleTest, TheGridNeverSavesABubble) {
    Bubble(2, 0);
    Frames(1);
    const std::string stored = data().GetString("MergeGrid0", "");
    EXPECT_THAT(stored, testing::HasSubstr(R"({"isEmpty":false,"objectSave":{"tier":0,"famillyType":0}})"));
    grid().Load("MergeGrid0");
    EXPECT_EQ(Cell(2, 0), "-") << "no free spinner comes back in its place";
    EXPECT_EQ(Cell(2, 2), "SpinnerNeutral:0");
}

TEST_F(BubbleTest, TheWobbleStopsRelaunchingOnceTheProgramQuits) {
    Zolva::BaseBubble& bubble = Bubble(0, 1);
    engine::Transform& shell = *bubble.visualBubble;
    Seconds(2.0f);
    EXPECT_TRUE(engine.tweens.IsTweening(shell));
    engine.scene.RunApplicationQuit();
    Seconds(1.2f);  // the running half-wobbles end (1.1 s at most) and start nothing new
    EXPECT_FALSE(engine.tweens.IsTweening(shell));
}

}  // namespace

// The bot at home on the real scene: it waits for the chest, watches a bubble's rewarded video to
// its end, and when the grid is full and nothing merges it feeds the grinder the least of its
// objects.
#include <gmock/gmock.h>

#include "app/Bot.h"
#include "combat/RockGrinder.h"
#include "merge/BaseBubble.h"
#include "merge/ChestFixture.h"
#include "merge/SO_MergeDatas.h"

using Zolva::MergeFamily;

namespace {

class BotGarageTest : public testing_support::ChestFixture {
protected:
    // Frames with the bot thinking after each, until `done` or the frame budget runs out.
    bool PlayUntil(app::Bot& bot, const std::function<bool()>& done, int frames = 900) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            bot.Think();
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(BotGarageTest, AFullGridWhereNothingMergesFeedsTheGrinderItsLeastObject) {
    Load();
    chest()._chanceToBubbleSpinner = 0.0f;
    // Twenty-five objects of which no two merge; the start-up spinner is the neutral tier 0.
    const std::pair<MergeFamily, int> lines[] = {
        {MergeFamily::SpinnerNeutral, 10}, {MergeFamily::SpinnerBow, 6}, {MergeFamily::SpinnerStorm, 6},
        {MergeFamily::FragNeutral, 3}};
    for (const auto& [family, tiers] : lines)
        for (int t = 0; t < tiers; ++t)
            if (family != MergeFamily::SpinnerNeutral || t > 0) grid().Add(family, t);
    ASSERT_FALSE(grid().HasFreeSpace());
    Frames(2);
    auto* grinder = engine.scene.Find("RockGrinder")->GetComponent<Zolva::RockGrinder>();
    app::Bot bot(engine, 1);
    ASSERT_TRUE(PlayUntil(bot, [grinder] { return grinder->groundCount() == 1; }));
    EXPECT_EQ(bot.grinds(), 1);
    EXPECT_EQ(bot.merges(), 0);
    EXPECT_EQ(Objects().size(), 24u);
    EXPECT_THAT(Objects(), testing::Contains("SpinnerNeutral:9")) << "the best spinner stays";
    EXPECT_THAT(Objects(), testing::Not(testing::Contains("SpinnerBow:0")));
}

TEST_F(BotGarageTest, TheBotWatchesABubblesAdToItsEndAndTheBubblePops) {
    Load();
    chest()._chanceToBubbleSpinner = 0.0f;
    grid().Add(Zolva::SO_MergeDatas::CreateBubbleObject(engine, MergeFamily::SpinnerNeutral, 2), 0, 0);
    Seconds(2.0f);  // the first rewarded video has loaded
    app::Bot bot(engine, 1);
    ASSERT_TRUE(PlayUntil(bot, [this] { return game().state() == Zolva::Game::States::Playing; }, 1200));
    EXPECT_EQ(bot.bubbleTaps(), 1);
    EXPECT_EQ(Cell(0, 0), "SpinnerNeutral:2") << "the video paid: a spinner in the bubble's cell";
    EXPECT_FALSE(engine.log.Contains("closed early"));
}

}  // namespace

// The services hub: one hub per run, launch and retention counts in the store with their
// attribution events, and the pairing of the game's level start and finish reports.
#include <gmock/gmock.h>

#include "services/ServicesFixture.h"

namespace services_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A hub is launched, used and closed here, and the outcome is read from three places: the values
// in the store, the captured log and the events the attribution provider received. Cases that need
// a past write it to the store before Launch, since the hub acts on stored counts, dates and
// consent while it starts. Close ends a run but leaves the store as it is, so a second Launch
// behaves like the next start of the app. Loops over several cases empty the store first, or one
// case's counts and sent marks would leak into the next.
class ZolvaManagerTest : public ServicesFixture {};

TEST_F(ZolvaManagerTest, EveryLaunchCountsOnceAndLogsItsStart) {
    ZolvaManager& first = Launch();
    EXPECT_EQ(first.GetPlayerLaunchCount(), 1);
    EXPECT_TRUE(first.IsFirstTimeAppLaunched());
    EXPECT_TRUE(engine.log.Contains("[GameUtils] ZolvaManager : Initialize !"));
    Close(first);
    // The count of 1 left in the store by the first run becomes 2, which is also why this launch
    // is no longer the first.
    ZolvaManager& second = Launch();
    EXPECT_EQ(prefs().GetInt(ZolvaManager::PLAYER_LAUNCH_COUNT, 0), 2);
    EXPECT_FALSE(second.IsFirstTimeAppLaunched());
}

TEST_F(ZolvaManagerTest, ASecondHubRemovesItselfAndItsManagersNeverStart) {
    ZolvaManager& first = Launch();
    ASSERT_EQ(ZolvaManager::instance.Get(), &first);
    // Drops the lines logged by the first hub, so the zero counts below speak of the second one
    // alone.
    engine.log.ClearCapture();
    ZolvaManager& second = Launch("Reloaded");
    // Taken while the second hub still exists. After the frame it compares equal to null, which a
    // plain reference could not show.
    engine::Ref<ZolvaManager> secondRef(second);
    // The object is switched off at once, while its removal is checked only after a frame has run.
    EXPECT_FALSE(second.gameObject().activeInHierarchy());
    EXPECT_FALSE(second.adsManager != nullptr) << "its lookups never ran";
    EXPECT_EQ(engine.log.Count("[Ads] not init"), 0) << "its ad manager never started";
    EXPECT_EQ(engine.log.Count("[GameUtils] ZolvaManager : Initialize !"), 0);
    Frames(1);
    EXPECT_EQ(secondRef, nullptr);
    EXPECT_EQ(ZolvaManager::instance.Get(), &first);
    // The rejected hub must not count as a launch, otherwise a scene reload would raise the
    // number.
    EXPECT_EQ(first.GetPlayerLaunchCount(), 1);
}

TEST_F(ZolvaManagerTest, FindsItsManagersAndWarnsAboutAMissingOne) {
    ZolvaManager& hub = Launch();
    EXPECT_NE(hub.dataManager, nullptr);
    EXPECT_NE(hub.abTestingManager, nullptr);
    EXPECT_NE(hub.adsManager, nullptr);
    EXPECT_NE(hub.analyticsManager, nullptr);
    EXPECT_NE(hub.mmpManager, nullptr);
    EXPECT_NE(hub.vibrationManager, nullptr);
    EXPECT_EQ(engine.log.CountLevel(engine::LogLevel::Error), 0);
    // The first hub has to go before the bare one is made, or the bare one would remove itself as
    // a duplicate.
    Close(hub);

    ZolvaManager& bare = Make("Bare").AddComponent<ZolvaManager>();
    EXPECT_EQ(bare.vibrationManager, nullptr);
    EXPECT_TRUE(engine.log.Contains("[GameUtils] ZolvaManager : no vibrationManager under the hub"));
    bare.OnGameStarted(1);  // calls through a missing manager are skipped
    bare.OnGameFinished(true, 0.0f);
    // The game count lives in the store and does not depend on any manager, so it rises even on a
    // hub with none.
    EXPECT_EQ(prefs().GetInt(ZolvaManager::PLAYER_GAME_COUNT, 0), 1);
}

TEST_F(ZolvaManagerTest, TheTwentiethLaunchIsReportedOnceTheProvidersAreUp) {
    // Refused and unanswered are separate cases because they leave different things in the store,
    // yet both must keep the event back.
    enum class Consent { Yes, No, Unanswered };
    struct Case {
        int launch;
        Consent consent;
        std::vector<std::string> events;
    };
    // The neighbours 19 and 21 show that the event belongs to the launch numbered exactly 20, not
    // to every launch from 20 on.
    const std::vector<Case> cases = {{19, Consent::Yes, {}},
                                     {20, Consent::Yes, {"20_game_launch"}},
                                     {21, Consent::Yes, {}},
                                     {20, Consent::No, {}},
                                     {20, Consent::Unanswered, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "launch " << c.launch << " consent " << static_cast<int>(c.consent));
        prefs().DeleteAll();
        // One less than the launch under test, because Launch adds one itself: 19 stored makes
        // this run the twentieth.
        prefs().SetInt(ZolvaManager::PLAYER_LAUNCH_COUNT, c.launch - 1);
        // With today as the first day, no day-one retention event can mix with the launch event.
        prefs().SetString(ZolvaManager::PLAYER_FIRST_DAY, ZolvaManager::ShortDate(ZolvaManager::TodayUtc()));
        if (c.consent != Consent::Unanswered) AnswerConsent(c.consent == Consent::Yes);
        ZolvaManager& hub = Launch();
        EXPECT_THAT(provider->events, IsEmpty()) << "nothing before the providers are initialised";
        EXPECT_EQ(EventsAfterInit(hub), c.events);
        EXPECT_EQ(provider->inits, c.consent == Consent::Yes ? 1 : 0) << "attribution starts on its own";
        Close(hub);
    }
}

TEST_F(ZolvaManagerTest, DayOneRetentionIsSentAtTheFirstLaunchOfTheNextDayOnly) {
    using std::chrono::days;
    struct Case {
        const char* what;
        days firstDayAgo;
        bool sent;
    };
    // Zero and two days surround the one day that counts, so a check for "at least one day" would
    // fail on the last case.
    for (Case c : {Case{"first seen today", days(0), false}, Case{"first seen yesterday", days(1), true},
                   Case{"first seen two days ago", days(2), false}}) {
        SCOPED_TRACE(c.what);
        prefs().DeleteAll();
        AnswerConsent(true);
        std::string firstDay = ZolvaManager::ShortDate(ZolvaManager::TodayUtc() - c.firstDayAgo);
        prefs().SetString(ZolvaManager::PLAYER_FIRST_DAY, firstDay);
        ZolvaManager& hub = Launch();
        std::vector<std::string> expected;
        if (c.sent) expected = {"retention_d1"};
        EXPECT_EQ(EventsAfterInit(hub), expected);
        EXPECT_EQ(hub.IsTodayEventSent(1), c.sent) << "marked once it went out";
        // The launch must leave a stored first day alone, since rewriting it would restart the
        // count of days.
        EXPECT_EQ(hub.GetPlayerFirstDay(), firstDay);
        Close(hub);

        // The first day still lies one day back here, so in the sent case it is the mark kept from
        // the previous run that stops a second event.
        ZolvaManager& again = Launch();
        EXPECT_THAT(EventsAfterInit(again), IsEmpty()) << "never twice";
        Close(again);
    }
}

TEST_F(ZolvaManagerTest, ARetentionDayWithoutConsentYetWaitsForAConsentedLaunch) {
    prefs().SetString(ZolvaManager::PLAYER_FIRST_DAY, ZolvaManager::ShortDate(ZolvaManager::TodayUtc() - std::chrono::days(1)));
    ZolvaManager& unanswered = Launch();
    EXPECT_THAT(EventsAfterInit(unanswered), IsEmpty());
    EXPECT_FALSE(unanswered.IsTodayEventSent(1)) << "not marked sent: it never went out";
    Close(unanswered);

    // The store is not emptied between the two runs. Yesterday is still the first day and the day
    // is still unmarked, so the event can go out now.
    AnswerConsent(true);
    ZolvaManager& answered = Launch();
    EXPECT_THAT(EventsAfterInit(answered), ElementsAre("retention_d1"));
    EXPECT_TRUE(answered.IsTodayEventSent(1));
}

TEST_F(ZolvaManagerTest, TheFirstLaunchStoresTodayAsTheFirstDay) {
    ZolvaManager& hub = Launch();
    std::string today = ZolvaManager::ShortDate(ZolvaManager::TodayUtc());
    // NO_DATE is the fallback for a missing entry, so a launch that stored nothing would fail
    // here.
    EXPECT_EQ(prefs().GetString(ZolvaManager::PLAYER_FIRST_DAY, ZolvaManager::NO_DATE), today);
    EXPECT_FALSE(hub.IsPlayerRetentionDay(1));
    // The number is the distance in days from the first day, so day 0 is the first day itself.
    EXPECT_TRUE(hub.IsPlayerRetentionDay(0));
}

TEST_F(ZolvaManagerTest, AnUnreadableFirstDayIsReportedAndNoRetentionDayFollows) {
    // Dates are written month first, and there is no month 31, so this text cannot be turned into
    // a day.
    prefs().SetString(ZolvaManager::PLAYER_FIRST_DAY, "31/31/2024");
    ZolvaManager& hub = Launch();
    EXPECT_FALSE(hub.IsPlayerRetentionDay(1));
    EXPECT_TRUE(engine.log.Contains("unreadable first day \"31/31/2024\""));
}

TEST_F(ZolvaManagerTest, ShortDatesRoundTrip) {
    using namespace std::chrono;
    // A leap day checks that formatting and parsing follow the real calendar. One day later must
    // be March 1.
    sys_days date = sys_days(year(2024) / February / 29);
    EXPECT_EQ(ZolvaManager::ShortDate(date), "02/29/2024");
    sys_days parsed;
    ASSERT_TRUE(ZolvaManager::ParseShortDate("02/29/2024", parsed));
    EXPECT_EQ(parsed, date);
    EXPECT_EQ(ZolvaManager::ShortDate(date + days(1)), "03/01/2024");
    // "02/30/2023" has the right shape but names a day that does not exist, so matching the
    // pattern is not enough.
    for (const char* bad : {"NoDate", "02/30/2023", "2/29/2024x", ""})
        EXPECT_FALSE(ZolvaManager::ParseShortDate(bad, parsed)) << bad;
}

TEST_F(ZolvaManagerTest, AGameStartsOnceAndFinishesOnce) {
    ZolvaManager& hub = Launch();
    hub.OnGameStarted(3);
    // Sixty frames of 1/60 s make one second, which the session reports as about 1000
    // milliseconds. The tolerance of 20 leaves room for one frame more or less.
    Frames(60);
    hub.OnGameStarted(3);  // a second start without a finish changes nothing
    EXPECT_TRUE(hub.HasGameStarted);
    EXPECT_EQ(prefs().GetInt(ZolvaManager::PLAYER_GAME_COUNT, 0), 1);
    AnalyticsManager::SessionData& session = hub.analyticsManager->GetSession();
    ASSERT_EQ(session.games.size(), 1u);
    EXPECT_EQ(session.nb_start, 1);

    hub.OnGameFinished(true, 0.0f);
    hub.OnGameFinished(false, 0.0f);  // nor does a finish without a start
    EXPECT_FALSE(hub.HasGameStarted);
    EXPECT_EQ(session.games[0].level, 3);
    EXPECT_EQ(session.games[0].status, "WIN");
    EXPECT_NEAR(session.games[0].playtime, 1000, 20);
    // The finish takes back the start counted above, so nb_start is not a running total of starts.
    EXPECT_EQ(session.nb_start, 0);
    EXPECT_EQ(session.nb_win, 1);
    // The stray finish reported a loss. Had it been accepted, this would be 1.
    EXPECT_EQ(session.nb_lose, 0);
    EXPECT_EQ(hub.dataManager->GetLevelPlayed(), 1);
}

TEST_F(ZolvaManagerTest, FinishedGamesCountForTheLevelMilestones) {
    AnswerConsent(true);
    ZolvaManager& hub = Launch();
    Frames(1);
    // The loss comes first, so the milestone below is reached by a lost game: finished games
    // count, not won ones.
    for (bool win : {false, true}) {
        hub.OnGameStarted(1);
        hub.OnGameFinished(win, 0.0f);
    }
    // The milestone goes out ahead of the first game's own event, and the second game adds just
    // its level_finished.
    EXPECT_THAT(provider->events, ElementsAre("1_level_played", "level_finished", "level_finished"));
    ASSERT_NE(hub.analyticsManager->sdk(), nullptr);
    EXPECT_THAT(hub.analyticsManager->sdk()->EventNames(), ElementsAre("zolva_level_finished", "zolva_level_finished"));
    EXPECT_EQ(hub.analyticsManager->GetSession().nb_lose, 1);
    EXPECT_EQ(hub.analyticsManager->GetSession().games[0].status, "LOSE");
    EXPECT_EQ(prefs().GetInt(ZolvaManager::PLAYER_GAME_COUNT, 0), 2);
}

TEST_F(ZolvaManagerTest, WithoutAnalyticsConsentNothingIsSent) {
    for (bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "refused" : "never answered");
        prefs().DeleteAll();
        if (answered) AnswerConsent(false);
        ZolvaManager& hub = Launch();
        Frames(1);
        // Init is called outright, so the silence below comes from the missing consent and not
        // from a manager that was never started.
        hub.mmpManager->Init();
        hub.OnGameStarted(1);
        hub.OnGameFinished(true, 0.0f);
        EXPECT_THAT(provider->events, IsEmpty());
        EXPECT_EQ(provider->inits, 0);
        EXPECT_EQ(hub.analyticsManager->sdk(), nullptr) << "no analytics event either";
        EXPECT_EQ(hub.dataManager->GetLevelPlayed(), 1) << "the local count still runs";
        Close(hub);
    }
}

TEST_F(ZolvaManagerTest, ReleaseBuildsSwitchOffTheToolkitLogs) {
    // Both settings start switched on, so that there is something for the launch to switch off.
    config.activeLogs = ZolvaConfig::GURequests | ZolvaConfig::MediationSdk;
    config.ABDebugLog = true;
    Launch();
    // Holds in either build: a release build must end at 0, a development build must keep the
    // flags set above.
    EXPECT_EQ(config.activeLogs == 0, !ZolvaManager::kDevelopmentBuild);
    EXPECT_EQ(config.ABDebugLog, ZolvaManager::kDevelopmentBuild);
}

}  // namespace
}  // namespace services_test

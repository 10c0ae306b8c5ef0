// Analytics sessions over the request manager, against the local games API: a session reaches
// the API with the game's query parameters, nothing at all leaves without analytics consent,
// and an API that is down, slow or answers garbage keeps the session for a later try without
// holding up a frame.
#include <gmock/gmock.h>

#include <chrono>

#include "apiserver/ApiServer.h"
#include "services/RequestManager.h"
#include "services/ServicesFixture.h"

namespace services_test {
namespace {

using nlohmann::json;

// Runs the services hub against an HTTP server on this machine and checks both what the server
// received and what is still in the stored outbox. A test stores the consent answers, launches a
// hub whose request manager points at the server, plays or posts, and steps frames until sending
// ends. The server needs real time and the hub needs frames, so the waiting loops mix short sleeps
// with frames.
class RequestsTest : public ServicesFixture {
protected:
    // EXPECT, because a fatal gtest assertion contains a return and cannot be used in a
    // constructor.
    RequestsTest() { EXPECT_TRUE(server.Start({0, ""})); }

    // A launch whose hub also has the request manager, pointed at the local API.
    ZolvaManager& LaunchWithRequests() {
        ZolvaManager& hub = Launch();
        // Launch returns an active hub. It is switched off here so that the request manager first
        // becomes active with its address and times already set.
        hub.gameObject().SetActive(false);
        RequestManager& requests = Make("RequestManager", &hub.gameObject()).AddComponent<RequestManager>();
        requests.development = true;
        requests.developmentBase = server.baseUrl();
        // Long enough for a local answer, but shorter than the delay of the slow case below, so
        // that post times out.
        requests.timeoutSeconds = 0.5f;
        requests.retrySeconds = 1.0f;
        hub.requestManager = &requests;
        hub.gameObject().SetActive(true);
        return hub;
    }
    RequestManager& Requests() { return *ZolvaManager::instance->requestManager; }

    // Frames until the request manager has nothing on the way (bounded).
    void Settle() {
        // 600 turns of at least 5 ms give up after three seconds or more, so a request that never
        // ends shows up in the test's own checks instead of hanging the run.
        for (int i = 0; i < 600 && Requests().sending(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frames(1);
        }
    }

    // One played game, then the app goes to the background: the session is closed and posted.
    void PlayAndPause(ZolvaManager& hub) {
        Frames(12);
        hub.OnGameStarted(2);
        Frames(30);
        hub.OnGameFinished(true, 0.0f);
        engine.Pause(true);
        Settle();
    }

    apiserver::ApiServer server;
};

TEST_F(RequestsTest, ASessionReachesTheApiWithItsGamesAndTheGamesQuery) {
    config.gameZolvaId = "spinforge-test";
    AnswerConsent(true);
    ZolvaManager& hub = LaunchWithRequests();
    hub.analyticsManager->InterstitialShow();
    PlayAndPause(hub);
    std::vector<json> sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    const json& app = sessions[0];
    EXPECT_EQ(app["game_key"], "spinforge-test");
    EXPECT_EQ(app["device_platform"], 2);
    EXPECT_EQ(app["sdk_version"], "1.32.0");
    const json& session = app["session"];
    ASSERT_EQ(session["games"].size(), 1u);
    EXPECT_EQ(session["games"][0]["level"], 2);
    EXPECT_EQ(session["games"][0]["status"], "WIN");
    EXPECT_EQ(session["nb_win"], 1);
    // The one game was started and won, and counts under nb_win alone.
    EXPECT_EQ(session["nb_start"], 0);
    EXPECT_EQ(session["events"]["interstitial_show"], 1);
    EXPECT_EQ(session["is_first"], true);
    EXPECT_EQ(session["fps"], 60);
    std::string query = server.queries()[0];
    EXPECT_THAT(query, testing::HasSubstr("game_key=spinforge-test"));
    EXPECT_THAT(query, testing::HasSubstr("device_platform=2"));
    EXPECT_THAT(query, testing::HasSubstr("device_key=" + app["device_key"].get<std::string>()));
    EXPECT_EQ(Requests().keptCount(), 0) << "taken by the API";
}

TEST_F(RequestsTest, WithoutAnalyticsConsentNothingReachesTheApi) {
    for (bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "refused" : "never answered");
        prefs().DeleteAll();
        // Ads stay allowed, so the refusal of analytics alone must stop the requests.
        if (answered) AnswerConsent(false, true);
        ZolvaManager& hub = LaunchWithRequests();
        PlayAndPause(hub);
        EXPECT_EQ(Requests().keptCount(), 0) << "not even kept for later";
        Close(hub);
    }
    // Counts requests of any kind, over both launches.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(RequestsTest, AnApiThatIsDownSlowOrGarbledKeepsTheSessionForLater) {
    struct Case {
        const char* what;
        apiserver::Faults faults;
    };
    // The faults are, in order, a delay, an HTTP status and a garbage flag.
    const Case cases[] = {{"garbage", {0, 0, true}}, {"error status", {0, 503, false}}, {"slow", {1500, 0, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().DeleteAll();
        AnswerConsent(true);
        server.SetFaults(c.faults);
        ZolvaManager& hub = LaunchWithRequests();
        // Real time, taken after the launch so that building the hub is not counted. A post that
        // blocked the frame until its timeout would use up the whole 500 ms.
        auto before = std::chrono::steady_clock::now();
        Frames(12);
        engine.Pause(true);
        Frames(1);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500)) << "no frame waits";
        Settle();
        EXPECT_EQ(Requests().keptCount(), 1);
        server.SetFaults({});
        // 200 turns are at least 2 s of real time and about 3.3 s of game time, both longer than
        // the one-second retry.
        for (int i = 0; i < 200 && Requests().keptCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Frames(1);
        }
        EXPECT_EQ(Requests().keptCount(), 0) << "sent again once the API answers";
        Close(hub);
    }
    server.Stop();  // the slow case's first post lands late, after its retry
    // Three cases give three sessions: the slow one is posted twice, and its repeat must not be
    // stored as a fourth.
    EXPECT_EQ(server.sessions().size(), 3u) << "each session stored once";
}

TEST_F(RequestsTest, RefusingAnalyticsLaterDropsWhatWaitsAndADamagedOutboxIsEmptied) {
    AnswerConsent(true);
    server.SetFaults({0, 500, false});
    ZolvaManager& hub = LaunchWithRequests();
    Frames(2);
    Requests().PostKept("analytics/session", {{"a", 1}});
    Settle();
    ASSERT_EQ(Requests().keptCount(), 1);
    AnswerConsent(false);
    hub.OnConsentAnswered();
    // No frame runs after the hub is told, so the drop has to happen inside OnConsentAnswered.
    EXPECT_EQ(Requests().keptCount(), 0);

    prefs().SetString(RequestManager::OUTBOX, "{not json");
    EXPECT_EQ(Requests().keptCount(), 0);
    // The count was already 0 before the damage, so this log line is what proves that the bad text
    // was read.
    EXPECT_TRUE(engine.log.Contains("is damaged; it is emptied"));
}

TEST_F(RequestsTest, TheOutboxKeepsTheNewestPostsUpToItsLimit) {
    AnswerConsent(true);
    server.SetFaults({0, 500, false});
    LaunchWithRequests();
    Requests().outboxLimit = 3;
    // Posts 0 to 4 go into an outbox of three: 0 and 1 fall out, leaving 2, 3 and 4 with the
    // oldest first.
    for (int i = 0; i < 5; ++i) Requests().PostKept("analytics/session", {{"n", i}});
    ASSERT_EQ(Requests().keptCount(), 3);
    json outbox = json::parse(prefs().GetString(RequestManager::OUTBOX, "[]"));
    // The body is JSON stored as a string inside the outbox's own JSON, hence the second parse.
    EXPECT_EQ(json::parse(outbox[0]["body"].get<std::string>())["n"], 2);
}

}  // namespace
}  // namespace services_test

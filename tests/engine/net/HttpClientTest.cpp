// The engine's HTTP client against the local API: answers come back through Poll, never from
// Send; a client kept to this machine refuses other hosts without touching the network; a
// request longer than its timeout fails; the quit's drain lets a request in flight finish.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "apiserver/ApiServer.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    // The client is built from the log, so the log has to be declared before it: members are
    // constructed in order of declaration. The check on the server is an EXPECT because the fatal
    // ASSERT macros cannot be used in a constructor.
    HttpClientTest() : client(log) {
        log.SetStderrEnabled(false);
        client.SetLoopbackOnly(true);
        EXPECT_TRUE(server.Start({0, ""}));
    }

    // Polls until every request has ended (bounded), as frames would.
    void PollUntilDone() {
        // At least 5 ms per round makes the limit about two seconds or a little more. Running out
        // of rounds is not reported here, so callers must check that their answer arrived.
        for (int i = 0; i < 400 && client.pending() > 0; ++i) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    engine::Log log;
    engine::HttpClient client;
    apiserver::ApiServer server;
};

TEST_F(HttpClientTest, AnswersArriveFromPollWithTheirStatusAndBody) {
    std::vector<engine::HttpResponse> answers;
    engine::HttpRequest ping;
    // The port is read back from the running server instead of being fixed in the test.
    ping.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/v6/ping";
    client.Send(ping, [&](const engine::HttpResponse& r) { answers.push_back(r); });
    engine::HttpRequest post;
    post.method = "POST";
    post.url = server.baseUrl() + "6/analytics/session";
    post.body = R"({"session":{"games":[]}})";
    post.headers = {{"Content-Type", "application/json"}};
    client.Send(post, [&](const engine::HttpResponse& r) { answers.push_back(r); });
    // Two requests are under way, but no callback may run before the first Poll.
    EXPECT_TRUE(answers.empty()) << "never from inside Send";
    PollUntilDone();
    ASSERT_EQ(answers.size(), 2u);
    // Both answers go into one list and are checked alike, so the test does not depend on which
    // request finishes first.
    for (const auto& a : answers) EXPECT_TRUE(a.ok()) << a.error;
    // Shows that the body really reached the server: only the POST may be counted as a session,
    // not the ping.
    EXPECT_EQ(server.sessions().size(), 1u);
}

TEST_F(HttpClientTest, OtherHostsAndSchemesFailAtOnceWithoutTheNetwork) {
    struct Case {
        const char* url;
        const char* error;
    };
    // The first address fails because of its host, the other two because of their scheme. The last
    // one names this machine, which does not help it.
    for (Case c : {Case{"https://api.example.invalid/v6/ping", "keeps to this machine"},
                   Case{"file:///etc/passwd", "not an http or https address"},
                   Case{"ftp://127.0.0.1/x", "not an http or https address"}}) {
        SCOPED_TRACE(c.url);
        engine::HttpResponse answer;
        engine::HttpRequest request;
        request.url = c.url;
        client.Send(request, [&](const engine::HttpResponse& r) { answer = r; });
        // A single Poll must be enough, as a refused request has no transfer to wait for.
        client.Poll();
        EXPECT_THAT(answer.error, testing::HasSubstr(c.error));
        EXPECT_FALSE(answer.ok());
    }
    EXPECT_EQ(engine::HttpClient::HostOf("http://localhost:3000/v6/x"), "localhost");
    EXPECT_TRUE(engine::HttpClient::IsLoopbackHost("127.0.0.1"));
    EXPECT_FALSE(engine::HttpClient::IsLoopbackHost("10.0.0.1"));
}

// What a run kept to this machine refuses without loading libcurl: only names that libcurl also
// reads as a host other than loopback; everything else is left to it.
TEST_F(HttpClientTest, OnlyNamesOfOtherMachinesAreRefusedBeforeTheTransportReadsThem) {
    struct Case {
        const char* url;
        const char* named;
    };
    for (Case c : {Case{"https://api.example.invalid/v6/ping", "api.example.invalid"},
                   Case{"http://Games-1.example.org:8080/x?y", "Games-1.example.org"},
                   Case{"https://example.org", "example.org"}, Case{"https://example.org#top", "example.org"},
                   Case{"http://localhost:3000/v6", ""}, Case{"http://LocalHost/", ""},
                   Case{"http://localhost./", ""}, Case{"http://127.0.0.1:3000/", ""},
                   Case{"http://2130706433/", ""}, Case{"http://0x7f000001/", ""},
                   Case{"http://user@127.0.0.1/", ""}, Case{"http://example.org@127.0.0.1/", ""},
                   Case{"http://[::1]:3000/", ""}, Case{"http://a%2eb/", ""}, Case{"http://example.org:/", ""},
                   Case{"http://example.org:80x/", ""}, Case{"ftp://example.org/", ""},
                   Case{"HTTP://example.org/", ""}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(engine::HttpClient::OtherMachineNamed(c.url), c.named);
        // Ties the two checks together: a name refused up front must never be one that counts as
        // loopback.
        if (*c.named) {
            EXPECT_FALSE(engine::HttpClient::IsLoopbackHost(engine::HttpClient::HostOf(c.url)));
        }
    }
}

TEST_F(HttpClientTest, ARequestSlowerThanItsTimeoutFailsAndPollNeverWaits) {
    server.SetFaults({800, 0, false});
    engine::HttpResponse answer;
    bool done = false;
    engine::HttpRequest request;
    request.method = "POST";
    request.url = server.baseUrl() + "6/analytics/session";
    request.body = "{}";
    request.timeoutSeconds = 0.2f;
    // The separate flag tells a callback that ran from one that never did, which a
    // default-constructed answer alone could not.
    client.Send(request, [&](const engine::HttpResponse& r) { answer = r, done = true; });
    auto start = std::chrono::steady_clock::now();
    client.Poll();
    // The limit is half the request's timeout of 200 ms, so a Poll that blocked until the timeout
    // would be caught.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    PollUntilDone();
    ASSERT_TRUE(done);
    EXPECT_FALSE(answer.ok());
    EXPECT_FALSE(answer.error.empty());
}

TEST_F(HttpClientTest, TheQuitDrainLetsARequestInFlightFinish) {
    // Slows the server down so that the request is still open when the drain begins.
    server.SetFaults({100, 0, false});
    bool ok = false;
    engine::HttpRequest request;
    request.method = "POST";
    request.url = server.baseUrl() + "6/analytics/session";
    request.body = R"({"a":1})";
    client.Send(request, [&](const engine::HttpResponse& r) { ok = r.ok(); });
    // No Poll is called in this test, so the drain itself has to deliver the callback, within its
    // limit of two seconds.
    client.Drain(2.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(client.pending(), 0);
}

}  // namespace

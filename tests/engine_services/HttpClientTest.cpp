// The HTTP client against servers the tests run on 127.0.0.1: answers, failures and limits,
// delivery one response per dispatch, targets kept alive, shutdown with transfers still running.
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "LoopbackServer.h"
#include "engine/net/CurlTransfer.h"

namespace ember {
namespace {
using test::LoopbackServer;
using namespace std::chrono_literals;

// Waits (bounded) until the client holds n finished responses.
bool waitReady(const HttpClient& client, size_t n, std::chrono::milliseconds limit = 10s) {
    // steady_clock does not follow changes to the system time, so the limit holds whatever happens
    // to the wall clock.
    auto until = std::chrono::steady_clock::now() + limit;
    // Only watches the count. Nothing is delivered while waiting; handlers run when the test calls
    // dispatchPending.
    while (client.readyCount() < n) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The same bounded polling for any condition, used for things the client does not report, such as
// the server's connection count. False means the limit passed first.
template <typename Pred>
bool waitFor(Pred pred, std::chrono::milliseconds limit = 10s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Sends one GET and returns its delivered response.
std::optional<HttpResponse> fetch(HttpClient& client, const std::string& url) {
    std::optional<HttpResponse> got;
    HttpRequest req;
    req.url = url;
    req.tag = "GET addebug";
    req.onResponse = [&](const HttpResponse& r) {
        got = r;
        // The copy goes back to the caller, so its link to the request is cut and only the values
        // remain.
        got->request = nullptr;
    };
    client.send(std::move(req));
    // The handler refers to the local got, so after a timeout the caller must not dispatch this
    // client again.
    if (!waitReady(client, 1)) return std::nullopt;
    // Delivers one response, so fetch expects a client with no older response waiting; that one
    // could be delivered in place of this request's.
    client.dispatchPending();
    return got;
}

// One server behaviour and what the handler should see of it: mode and answer set up the server,
// the other fields are compared with the response.
struct AnswerCase {
    const char* what;
    LoopbackServer::Mode mode;
    std::string answer;
    bool succeeded;
    long code;
    std::string body;
    std::string error;  // expected errorBuffer; "*" for any non-empty text
};

// Each case has its own server and client, so no connection or leftover response carries over. A
// 404 keeps its code and body but does not count as success. A reply that breaks off keeps the 200
// already read, yet its partial body is withheld: the 12345 of the cut reply arrives as an empty
// body.
TEST(HttpClientTest, AnswersAndFailuresAsTheHandlerSeesThem) {
    // One byte over the limit, and next to it exactly the limit, to pin the boundary: 65536 bytes
    // pass and 65537 fail.
    const std::string big(HttpClient::kMaxBodyBytes + 1, '7');
    const std::string full(HttpClient::kMaxBodyBytes, '7');
    // The limit stands here in digits, so a change of kMaxBodyBytes needs this text changed too.
    const std::string tooLong = "response body larger than 65536 bytes";
    const std::string cutHeaders = "the reply ended inside its headers";
    const AnswerCase cases[] = {
        {"a number", LoopbackServer::Mode::Answer, LoopbackServer::http(200, "5"), true, 200, "5", ""},
        {"not found", LoopbackServer::Mode::Answer, LoopbackServer::http(404, "gone"), false, 404, "gone", "HTTP status 404"},
        {"server error", LoopbackServer::Mode::Answer, LoopbackServer::http(500, ""), false, 500, "", "HTTP status 500"},
        {"redirect is not followed", LoopbackServer::Mode::Answer,
         "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n", false, 302, "", "HTTP status 302"},
        {"connection dropped", LoopbackServer::Mode::Drop, "", false, 0, "", "*"},
        {"body cut short", LoopbackServer::Mode::Answer,
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n12345", false, 200, "", "*"},
        {"declared body over the limit", LoopbackServer::Mode::Answer, LoopbackServer::http(200, big), false, 200, "", tooLong},
        {"undeclared body over the limit", LoopbackServer::Mode::Answer,
         "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big, false, 200, "", tooLong},
        {"body exactly at the limit", LoopbackServer::Mode::Answer, LoopbackServer::http(200, full), true, 200, full, ""},
        // libcurl itself takes these for 200 with an empty body.
        {"reply cut after its status line", LoopbackServer::Mode::Answer, "HTTP/1.1 200 OK\r\n", false, 200, "", cutHeaders},
        {"reply cut inside a header", LoopbackServer::Mode::Answer, "HTTP/1.1 200 OK\r\nContent-Le", false, 200, "", cutHeaders},
        {"reply cut after an interim answer", LoopbackServer::Mode::Answer,
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n", false, 200, "", cutHeaders},
        {"headers and no body", LoopbackServer::Mode::Answer, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", true, 200, "", ""},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server(c.mode, c.answer);
        HttpClient client;
        std::optional<HttpResponse> r = fetch(client, server.url("/mine/notification/getAdratio.php?id=11"));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->succeeded, c.succeeded);
        EXPECT_EQ(r->responseCode, c.code);
        // Compared before the contents so that a wrong length shows as two plain numbers, not only
        // as a difference between bodies of up to 64 KiB.
        EXPECT_EQ(r->body.size(), c.body.size());
        EXPECT_EQ(r->body, c.body);
        if (c.error == "*")
            EXPECT_FALSE(r->errorBuffer.empty());
        else
            EXPECT_EQ(r->errorBuffer, c.error);
        EXPECT_EQ(r->tag, "GET addebug");
    }
}

// Elapsed times differ from run to run, which would make equal failures look different. The timing
// goes only when "after", a number and a unit stand together: "after 0 ms" is removed, while
// "failed after ms" and a text that merely ends in "after" stay as they are.
TEST(HttpClientTest, ErrorTextsLeaveOutTheTimeTheyTook) {
    const std::pair<const char*, const char*> cases[] = {
        {"Failed to connect to 127.0.0.1 port 9 after 0 ms: Connection refused",
         "Failed to connect to 127.0.0.1 port 9: Connection refused"},
        {"Operation timed out after 1001 milliseconds with 0 bytes received",
         "Operation timed out with 0 bytes received"},
        {"Resolving timed out after 5000 milliseconds", "Resolving timed out"},
        {"Could not resolve host: after", "Could not resolve host: after"},
        {"failed after ms", "failed after ms"},
        {"", ""},
    };
    for (const auto& [raw, logged] : cases) EXPECT_EQ(errorTextWithoutTiming(raw), logged) << raw;

    // A closed port, twice: the same text both times.
    HttpClient client;
    // Relies on nothing listening on port 9 of the machine that runs the test.
    std::optional<HttpResponse> first = fetch(client, "http://127.0.0.1:9/");
    std::optional<HttpResponse> second = fetch(client, "http://127.0.0.1:9/");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->errorBuffer.empty());
    EXPECT_EQ(first->errorBuffer, second->errorBuffer);
    EXPECT_EQ(first->errorBuffer.find(" ms"), std::string::npos) << first->errorBuffer;
}

// A device without a network: each request fails at once with what libcurl says there (the same
// text a refused connection to an address gives, word for word), and no connection is made.
TEST(HttpClientTest, WithoutANetworkEveryRequestFailsAtOnceAndNothingIsSent) {
    LoopbackServer server(LoopbackServer::Mode::Answer, LoopbackServer::http(200, "5"));
    // A port may have fewer than five digits, so this can pick up a character that follows it;
    // std::stoi below stops at the first non-digit.
    const std::string port = server.url().substr(std::string("http://127.0.0.1:").size(), 5);
    HttpClient online;
    // A real refusal supplies the expected text of the first case, so the offline wording is held
    // to what the installed libcurl says.
    std::optional<HttpResponse> refused = fetch(online, "http://127.0.0.1:9/");
    ASSERT_TRUE(refused.has_value());

    HttpClient client;
    client.setNetworkAvailable(false);
    const std::pair<std::string, std::string> cases[] = {
        {"http://127.0.0.1:9/", refused->errorBuffer},
        {server.url("/mine/notification/getAdratio.php?id=11"),
         "Failed to connect to 127.0.0.1 port " + std::to_string(std::stoi(port)) + ": Couldn't connect to server"},
        {"https://ad.example.invalid/mine/notification/getAdratio.php?id=12", "Could not resolve host: ad.example.invalid"},
        {"http://[::1]:8/", "Failed to connect to ::1 port 8: Couldn't connect to server"},
        {"not a url", "URL using bad/illegal format or missing URL"},
    };
    for (const auto& [url, error] : cases) {
        SCOPED_TRACE(url);
        std::optional<HttpResponse> got;
        HttpRequest req;
        req.url = url;
        req.tag = "GET addebug";
        req.onResponse = [&](const HttpResponse& r) { got = r; };
        client.send(std::move(req));
        EXPECT_EQ(client.readyCount(), 1u) << "failed at once, without waiting for anything";
        EXPECT_TRUE(client.dispatchPending());
        ASSERT_TRUE(got.has_value());
        EXPECT_FALSE(got->succeeded);
        EXPECT_EQ(got->responseCode, 0);
        EXPECT_EQ(got->errorBuffer, error);
        EXPECT_EQ(got->tag, "GET addebug");
    }
    // One of the URLs leads to this live server, so zero connections shows that the request was
    // stopped before it reached the network.
    EXPECT_EQ(server.connections(), 0);

    // The same client is used again, so availability can change during its life without a
    // shutdown.
    client.setNetworkAvailable(true);
    std::optional<HttpResponse> back = fetch(client, server.url());
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->succeeded) << "the network came back";
}

TEST(HttpClientTest, SilentServerFailsWhenTheTransferTimesOut) {
    LoopbackServer server(LoopbackServer::Mode::Silent);
    HttpClient client;
    // The silent server accepts the connection and sends nothing, so only a time limit ends the
    // transfer. With the default 15 s, fetch would give up first, as it waits 10 s at most.
    client.setTimeouts(500ms, 1000ms);
    std::optional<HttpResponse> r = fetch(client, server.url());
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->succeeded);
    EXPECT_NE(r->errorBuffer.find("timed out"), std::string::npos) << r->errorBuffer;
}

// The ftp, gopher and dict URLs carry the live server's port, so an attempt to use them would show
// up in connections(), and a file that was read would show up as a body. The last two strings are
// not URLs at all. Each request still gets a response with an error text instead of vanishing.
TEST(HttpClientTest, OnlyWebSchemesAreFetched) {
    LoopbackServer server(LoopbackServer::Mode::Answer, LoopbackServer::http(200, "5"));
    std::string port = server.url().substr(std::string("http://127.0.0.1:").size());
    HttpClient client;
    for (std::string url : {"ftp://127.0.0.1:" + port, "gopher://127.0.0.1:" + port, std::string("file:///etc/hostname"),
                            std::string("dict://127.0.0.1:") + port, std::string("not a url"), std::string()}) {
        SCOPED_TRACE(url);
        std::optional<HttpResponse> r = fetch(client, url);
        ASSERT_TRUE(r.has_value());
        EXPECT_FALSE(r->succeeded);
        EXPECT_TRUE(r->body.empty());
        EXPECT_FALSE(r->errorBuffer.empty());
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST(HttpClientTest, EachDispatchDeliversAtMostOneResponse) {
    LoopbackServer server(LoopbackServer::Mode::Answer, LoopbackServer::http(200, "9"));
    HttpClient client;
    std::vector<std::string> delivered;
    for (const char* tag : {"GET addebug", "GET addebug2", "GET addebug3"}) {
        HttpRequest req;
        req.url = server.url();
        req.tag = tag;
        req.onResponse = [&](const HttpResponse& r) {
            delivered.push_back(r.tag);
            // A handler may send the next request from inside the delivery.
            if (r.tag == "GET addebug3") {
                HttpRequest next;
                next.url = server.url();
                next.tag = "follow-up";
                next.onResponse = [&](const HttpResponse& f) { delivered.push_back(f.tag); };
                // Sends while dispatchPending is still running this handler, so the client must
                // not hold a non-recursive lock here that send also takes.
                client.send(std::move(next));
            }
        };
        client.send(std::move(req));
    }
    ASSERT_TRUE(waitReady(client, 3));
    // Three responses are ready, yet each call hands out one and leaves the others waiting. The
    // order among the three is not checked.
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_TRUE(client.dispatchPending());
        EXPECT_EQ(delivered.size(), i);
    }
    ASSERT_TRUE(waitReady(client, 1));
    EXPECT_TRUE(client.dispatchPending());
    // False means there was nothing left to deliver, so the follow-up arrived exactly once.
    EXPECT_FALSE(client.dispatchPending());
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_EQ(delivered.back(), "follow-up");
}

// Sets a flag when destroyed, so a test can see that the last shared_ptr is gone without holding
// one itself. The flag has to outlive the object.
struct Screen {
    explicit Screen(bool* flag) : destroyed(flag) {}
    ~Screen() { *destroyed = true; }
    bool* destroyed;
};

TEST(HttpClientTest, RequestKeepsItsTargetAliveUntilDelivery) {
    LoopbackServer server(LoopbackServer::Mode::Answer, LoopbackServer::http(200, "5"));
    HttpClient client;
    bool destroyed = false;
    bool aliveInHandler = false;
    {
        auto screen = std::make_shared<Screen>(&destroyed);
        HttpRequest req;
        req.url = server.url();
        // Once the block ends, the reference passed on with the request is all that keeps the
        // screen alive.
        req.target = screen;
        req.onResponse = [&](const HttpResponse&) { aliveInHandler = !destroyed; };
        client.send(std::move(req));
    }  // the sender lets go of its screen at once, as a replaced scene does
    ASSERT_TRUE(waitReady(client, 1));
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(client.dispatchPending());
    EXPECT_TRUE(aliveInHandler);
    // Released by the time dispatchPending returns, so a delivered request does not go on holding
    // its screen.
    EXPECT_TRUE(destroyed);
}

TEST(HttpClientTest, ShutdownCancelsRunningTransfersAndReleasesTargets) {
    LoopbackServer silent(LoopbackServer::Mode::Silent);
    HttpClient client;  // default 15 s limits: only cancelling ends these
    bool destroyed = false;
    bool handled = false;
    {
        auto screen = std::make_shared<Screen>(&destroyed);
        for (int i = 0; i < 2; ++i) {
            HttpRequest req;
            req.url = silent.url();
            // Both requests share one screen, so destroyed turns true only after both have let go
            // of it.
            req.target = screen;
            req.onResponse = [&](const HttpResponse&) { handled = true; };
            client.send(std::move(req));
        }
    }
    // Waits until both transfers have reached the server, so that shutdown meets running transfers
    // and not requests still to be started.
    ASSERT_TRUE(waitFor([&] { return silent.connections() == 2; }));
    EXPECT_FALSE(destroyed);
    client.shutdown();
    // Checked with no waiting, so shutdown must have ended the transfers and released their
    // targets before it returns.
    EXPECT_TRUE(destroyed);
    // A cancelled transfer leaves no response behind, so no handler can run for a screen that is
    // already gone.
    EXPECT_FALSE(client.dispatchPending());
    EXPECT_FALSE(handled);

    // The client starts again on the next send.
    LoopbackServer answering(LoopbackServer::Mode::Answer, LoopbackServer::http(200, "3"));
    std::optional<HttpResponse> r = fetch(client, answering.url());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->body, "3");
}

}  // namespace
}  // namespace ember

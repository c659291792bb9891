// The eight ad values: the body rule, the request addresses, and fetching against a local server.
#include <chrono>
#include <climits>
#include <thread>

#include "engine/net/HttpClient.h"
#include "platform/BuildSettings.h"
#include "settings/AdRatioService.h"
#include "settings/Init.h"
#include "tests/bridge/AdValueServer.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using bridgetest::AdValueServer;

// Leading white space is skipped, one sign may follow, and digits are read up to the first other
// character. So " 7abc" gives 7 and "0x10" stops at the x with 0. A body without leading digits
// gives 0.
TEST(AdValueBody, LeadingIntegerRule) {
    struct Case {
        const char* body;
        int value;
    };
    const Case cases[] = {
        {"5", 5},
        {" 7abc", 7},
        {"-2", -2},
        {"", 0},
        {"abc", 0},
        {"+12", 12},
        {"\t\n 42\r\n", 42},
        {"- 3", 0},           // the sign must touch the digits
        {"0x10", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999", INT_MAX},  // beyond 32 bits: clamped, not wrapped
        {"-99999999999", INT_MIN},
        {"123456789012345678901234567890", INT_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, adratio::leadingInteger(c.body)) << "body \"" << c.body << "\"";
    // The body is taken by its length, not up to a NUL.
    EXPECT_EQ(12, adratio::leadingInteger(std::string_view("12\0" "9", 4)));
}

// Pins the table order that the other tests rely on: row i has id 11 + i, so row 5 is id 16, and
// the first tag carries no number while the second ends in 2.
TEST(AdValueRequests, AddressesTagsAndDefaultBase) {
    const auto& rows = adratio::rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(11 + static_cast<int>(i), rows[i].id);
        EXPECT_EQ(i == 0 ? std::string("GET addebug") : "GET addebug" + std::to_string(i + 1), rows[i].tag);
    }
    EXPECT_EQ("http://h/mine/notification/getAdratio.php?id=16", adratio::requestUrl("http://h/", rows[5]));
    // A base without its final slash gives the same address form as one with it.
    EXPECT_EQ("http://h/mine/notification/getAdratio.php?id=11", adratio::requestUrl("http://h", rows[0]));
    // rfind limited to position 0 is a "starts with" test: the default base has to use https.
    EXPECT_EQ(0, std::string(mine::defaultAdServerBase()).rfind("https://", 0));
}

// Runs real requests against a local server. The HTTP client and the server base are shared by the
// whole process, so what a test changes there is put back afterwards.
class AdValueFetch : public bridgetest::FreshStore {
protected:
    void SetUp() override {
        FreshStore::SetUp();
        // Short time-outs let a silent server fail well within the ten seconds that deliver()
        // waits.
        ember::HttpClient::shared().setTimeouts(std::chrono::milliseconds(500), std::chrono::milliseconds(1500));
    }
    void TearDown() override {
        // The client goes down before the base class closes the store, since handling a response
        // may write to it.
        ember::HttpClient::shared().shutdown();
        ember::HttpClient::shared().setTimeouts(std::chrono::seconds(5), std::chrono::seconds(15));
        adratio::setServerBase(mine::defaultAdServerBase());
        FreshStore::TearDown();
    }
    // Delivers responses as the frames would, until `count` were delivered (10 s at most).
    int deliver(int count) {
        // A failed request is delivered like an answered one and counts too. If the deadline
        // passes first, the result is below `count`, which is why callers assert on it.
        int delivered = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (delivered < count && std::chrono::steady_clock::now() < deadline) {
            if (ember::HttpClient::shared().dispatchPending())
                ++delivered;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return delivered;
    }
};

TEST_F(AdValueFetch, EachBodyGoesToItsKeyAndFailuresKeepTheValue) {
    // Ids 16 and 18 will fail. Their keys get values first, so that a kept value can be told from
    // one overwritten with 0; for id 16 the 9 also differs from the default of 3.
    store().setIntegerForKey("KEY_AD_INTS_CNT", 9);
    store().setIntegerForKey("KEY_AD_INTS_RATIO8", 8);
    AdValueServer server({
        {11, {200, "5"}},
        {12, {200, " 7abc"}},
        {13, {200, "-2"}},
        {14, {200, ""}},
        {15, {200, "99999999999"}},
        {16, {404, "gone"}},
        {17, {200, "42"}},
        {18, {200, "", true}},  // never answers
    });
    adratio::setServerBase(server.base());
    auto target = std::make_shared<int>(0);
    std::weak_ptr<int> watch = target;
    adratio::sendRequests(target);
    // Drops the test's own reference, so from here on only the pending requests can keep the
    // object alive.
    target.reset();
    EXPECT_FALSE(watch.expired()) << "the requests keep their target alive";

    ASSERT_EQ(8, deliver(8));
    EXPECT_EQ(5, Init::getAdRatio());
    EXPECT_EQ(7, Init::getAd2Ratio());
    EXPECT_EQ(-2, Init::getAd3Ratio());
    // An empty body in a 200 reply is a valid answer of 0, unlike a failed request, which leaves
    // the key alone.
    EXPECT_EQ(0, Init::getAd4Ratio());
    EXPECT_EQ(INT_MAX, Init::getAd5Ratio());
    EXPECT_EQ(9, Init::getAd6Count()) << "a 404 keeps the stored value";
    EXPECT_EQ(42, Init::getAd7Ratio());
    EXPECT_EQ(8, Init::getAd8Ratio()) << "a server that never answers keeps the stored value";
    EXPECT_TRUE(logged("error buffer: HTTP status 404"));
    int errorLines = 0;
    // Adds one for each line that begins with the prefix.
    for (const auto& l : ember::capturedLog()) errorLines += l.rfind("error buffer: ", 0) == 0;
    EXPECT_EQ(2, errorLines) << "the 404 and the time-out";
    EXPECT_TRUE(watch.expired()) << "the target is released once every response was handled";

    auto requests = server.requests();
    ASSERT_EQ(8u, requests.size());
    for (int id = 11; id <= 18; ++id) {
        std::string line = "GET /mine/notification/getAdratio.php?id=" + std::to_string(id) + " HTTP/1.1";
        // Looked up by content, because the requests may arrive in a different order.
        EXPECT_NE(std::find(requests.begin(), requests.end(), line), requests.end()) << line;
    }
}

TEST_F(AdValueFetch, AReplyCutInItsHeadersKeepsTheValue) {
    store().setIntegerForKey("KEY_AD_INTS_CNT", 9);
    store().setIntegerForKey("KEY_AD_RATIO", 12);
    // Status 0 sends the text as the entire reply. One is cut after the status line and the other
    // in the middle of a header name; the six ids not listed get a 404.
    AdValueServer server({
        {11, {0, "HTTP/1.1 200 OK\r\n"}},
        {16, {0, "HTTP/1.1 200 OK\r\nContent-Le"}},
    });
    adratio::setServerBase(server.base());
    adratio::sendRequests(nullptr);
    ASSERT_EQ(8, deliver(8));
    EXPECT_EQ(12, Init::getAdRatio());
    EXPECT_EQ(9, Init::getAd6Count()) << "a 0 here would show an interstitial on every return to the title";
    int cutLines = 0;
    // Compares the whole line, so the six 404 errors are not counted.
    for (const auto& l : ember::capturedLog()) cutLines += l == "error buffer: the reply ended inside its headers";
    EXPECT_EQ(2, cutLines);
}

TEST_F(AdValueFetch, TheDefaultAnsweredWritesNothing) {
    // 50 and 3 are the defaults of these two values. An answer equal to the default creates no
    // key, and the getter still returns 50.
    AdValueServer server({{11, {200, "50"}}, {16, {200, "3"}}});
    adratio::setServerBase(server.base());
    adratio::sendRequests(nullptr);
    ASSERT_EQ(8, deliver(8));
    EXPECT_FALSE(store().hasKey("KEY_AD_RATIO"));
    EXPECT_FALSE(store().hasKey("KEY_AD_INTS_CNT"));
    EXPECT_EQ(50, Init::getAdRatio());
}

TEST_F(AdValueFetch, NothingWaitsForAServerThatNeverAnswers) {
    store().setIntegerForKey("KEY_AD_RATIO", 12);
    std::map<int, AdValueServer::Answer> silent;
    for (int id = 11; id <= 18; ++id) silent[id] = {200, "", true};
    AdValueServer server(silent);
    adratio::setServerBase(server.base());
    adratio::sendRequests(nullptr);
    // Sending returned at once: nothing has been answered yet, and the store reads as before.
    EXPECT_FALSE(ember::HttpClient::shared().dispatchPending());
    // Reads the stored 12 while all eight requests are still open.
    EXPECT_EQ(12, Init::getAdRatio());
    ASSERT_EQ(8, deliver(8));  // each fails by its time-out
    EXPECT_EQ(12, Init::getAdRatio());
    // This key was never stored, so the default of 3 shows that the time-outs wrote nothing.
    EXPECT_EQ(3, Init::getAd6Count());
}

}  // namespace

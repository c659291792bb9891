// Notifications, the message box hook and the device language.
#include <thread>

#include "TestSupport.h"

namespace ember::test {
namespace {

// Checks the services that connect the engine with its host: named notifications, message boxes
// and the language code. They keep state outside the test, in a shared center, a handler and the
// environment, so each test takes back what it set. This matters most for callbacks, which capture
// locals by reference and must not outlive them.
class Platform : public EngineTest {};

TEST_F(Platform, NotificationsReachTheirObserversInOrderUntilRemoved) {
    auto& nc = NotificationCenter::shared();
    std::vector<std::string> got;
    int a = 0, b = 0;
    nc.addObserver(&a, "event_come_to_foreground", [&](void*) { got.push_back("a"); });
    nc.addObserver(&b, "event_come_to_foreground", [&](void*) {
        got.push_back("b");
        nc.removeObserver(&b, "event_come_to_foreground");  // from inside a post: safe
    });
    nc.addObserver(&a, "other", [&](void*) { got.push_back("other"); });
    nc.postNotification("event_come_to_foreground");
    // The second post reaches only the first observer, because b removed itself during the first
    // one: a, b, a.
    nc.postNotification("event_come_to_foreground");
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "a"}));
    // One call drops the observers of this owner under both names.
    nc.removeAllObservers(&a);
    EXPECT_EQ(nc.observerCount("event_come_to_foreground"), 0u);
    EXPECT_EQ(nc.observerCount("other"), 0u);
}

TEST_F(Platform, PostsFromSeveralThreadsAreAllDelivered) {
    auto& nc = NotificationCenter::shared();
    // Atomic, because four threads post at the same time and the callback may run in several of
    // them at once.
    std::atomic<int> count{0};
    int owner = 0;
    nc.addObserver(&owner, "tick", [&](void*) { ++count; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) nc.postNotification("tick");
        });
    for (auto& t : threads) t.join();
    nc.removeAllObservers(&owner);
    // 4 threads times 250 posts. No frame runs between the join and this check, so delivery cannot
    // depend on one.
    EXPECT_EQ(count.load(), 1000);
}

TEST_F(Platform, MessageBoxGoesToTheHostHandlerOrToTheLog) {
    messageBox("Title", "text");
    EXPECT_EQ(capturedLog(), (std::vector<std::string>{"ember: message box: Title: text"}));
    std::vector<std::pair<std::string, std::string>> shown;
    setMessageBoxHandler([&](const std::string& t, const std::string& m) { shown.emplace_back(t, m); });
    messageBox("review@", "url");
    setMessageBoxHandler(nullptr);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"review@", "url"}}));
}

// A process that logs without end keeps the newest lines and counts the others, and a damaged
// file quoted in a line does not make the kept line invalid UTF-8.
TEST_F(Platform, TheLogKeepsItsNewestLinesValidAndCountsTheDropped) {
    setLogEcho(false);
    const size_t logged = kKeptLogLines + 25;
    for (size_t i = 0; i < logged; ++i) logLine("line " + std::to_string(i));
    logLine("data: stage_easy.json near: \xFF\xC3");
    const auto kept = capturedLog();
    ASSERT_EQ(kept.size(), kKeptLogLines);
    EXPECT_EQ(kept.front(), "line 26");
    EXPECT_EQ(kept.back(), "data: stage_easy.json near: \\xFF\\xC3");
    EXPECT_EQ(droppedLogLines(), 26u);
    clearCapturedLog();
    EXPECT_EQ(droppedLogLines(), 0u);
    setLogEcho(true);
}

TEST_F(Platform, LanguageComesFromTheHostOrTheLocale) {
    const std::pair<const char*, const char*> locales[] = {
        {"ja_JP.UTF-8", "ja"}, {"en_US", "en"}, {"fr", "fr"}, {"C", "en"}, {"POSIX", "en"}, {"", "en"}, {"C.UTF-8", "en"},
        // A phone host's language tags (Locale.toLanguageTag()).
        {"ja", "ja"}, {"ja-JP", "ja"}, {"JA-jp", "ja"}, {"ja-Jpan-JP-u-ca-japanese", "ja"}, {"jv-ID", "jv"}, {"en-US", "en"},
        {"und", "und"},
    };
    for (auto [locale, code] : locales) EXPECT_EQ(Device::languageFromLocale(locale), code) << locale;
    Device::setLanguage("ja");
    EXPECT_EQ(Device::language(), "ja");
    Device::setLanguage("");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::language(), "ja");
    unsetenv("LC_ALL");
}

}  // namespace
}  // namespace ember::test

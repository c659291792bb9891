#include "hosts/mine/HostWiring.h"

#include <climits>
#include <cstdio>

#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/TouchDispatcher.h"
#include "hosts/mine/hostcalls/DesktopHost.h"
#include "settings/AdRatioService.h"

namespace minehost {
namespace {

// Whether a placeholder ad covers the game now.
bool adCoversTheGame() {
    const AdState ads = DesktopHost::shared().adState();
    return ads.interstitial || ads.wall || ads.video;
}

// The placeholder ads cover the game: while one is up, a touch goes to it and to nothing else,
// and so do the wheel and the keys (the back key closes an ad that a tap closes; the reward
// video, which the player cannot skip, is not skipped by it).
// Registered before every screen's handler, so it sees each input first.
class AdTouchGuard final : public ember::TouchHandler, public ember::KeypadHandler {
public:
    explicit AdTouchGuard(ember::Node* overlay) : overlay_(overlay) {}
    bool touchBegan(ember::Touch& touch) override { return DesktopHost::shared().tap(touch.getLocation()); }
    bool touchWheel(ember::Vec2, ember::Vec2) override { return adCoversTheGame(); }
    ember::Node* touchNode() override { return overlay_; }
    bool keyBack() override { return DesktopHost::shared().back(); }
    // The other keys reach nothing under an ad, as taps do not.
    bool keyDown(ember::Key) override { return adCoversTheGame(); }
    ember::Node* keypadNode() override { return overlay_; }

private:
    ember::Node* overlay_;
};

// The placeholder ads and the simulated video run on game time, and say when they next change
// (a still screen under no ad needs no frames for them).
class HostClock final : public ember::Node {
public:
    void update(float dt) override { DesktopHost::shared().update(dt); }
    float nextUpdateIn() const override { return DesktopHost::shared().nextDueIn(); }
};

}  // namespace

void installHost(const Options& options) {
    HostConfig config;
    config.offline = options.offline;
    config.googlePlay = options.build == "play";
    config.showAds = !options.noAds;
    DesktopHost::shared().install(config);
    if (!options.adServer.empty()) adratio::setServerBase(options.adServer);
    // The simulated device's network: with --offline there is none, so the game's requests fail
    // as on a phone without one and nothing leaves the machine.
    ember::HttpClient::shared().setNetworkAvailable(!options.offline);

    ember::Node* overlay = hostOverlay();
    ember::Director::shared().setOverlay(overlay->shared_from_this());
    auto clock = std::make_shared<HostClock>();
    clock->init();
    overlay->addChild(clock);
    clock->scheduleUpdate();
    static AdTouchGuard guard(overlay);
    ember::Director::shared().getTouchDispatcher().addHandler(&guard, INT_MIN, true);
    ember::Director::shared().getKeypadDispatcher().addHandler(&guard, INT_MIN);
}

bool overrideAnswer(const std::string& name, const std::string& value) {
    std::string error;
    if (DesktopHost::shared().overrideHostAnswer(name, value, &error)) return true;
    std::fprintf(stderr, "mine: host %s %s: %s\n", name.c_str(), value.c_str(), error.c_str());
    return false;
}

DumpExtras hostDumpExtras() {
    DumpExtras extras;
    extras.hostCalls = DesktopHost::shared().hostCalls();
    for (const auto& m : DesktopHost::shared().messages()) extras.messages.emplace_back(m.title, m.text);
    return extras;
}

}  // namespace minehost

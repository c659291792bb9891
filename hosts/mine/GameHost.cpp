/*
 * Passes script input and lifecycle events to the renderer natives, and host answers and dump
 * records to the host wiring. beginTouch() expects frame pixels, as framePixel() returns them. It
 * uses the finger and button last chosen, which stay in force until changed.
 */
#include "hosts/mine/GameHost.h"

#include <malloc.h>

#include "engine/base/ShowAll.h"
#include "hosts/mine/HostWiring.h"
#include "hosts/mine/RendererNatives.h"
#include "hosts/mine/hostcalls/DesktopHost.h"

namespace minehost {

void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

ember::Vec2 framePixel(ember::Vec2 d, int frameWidth, int frameHeight) {
    const ember::ShowAllViewport v = ember::showAllViewport(kScriptDesignSize, frameWidth, frameHeight);
    // The area's bottom edge minus the scaled y: with origin y 20, height 960 and scale 2, design
    // y 100 lands at 20 + 960 - 200 = 780.
    return {v.pixels.origin.x + d.x * v.scale, v.pixels.origin.y + v.pixels.size.height - d.y * v.scale};
}

ember::Vec2 framePixelDelta(ember::Vec2 d, int frameWidth, int frameHeight) {
    const ember::ShowAllViewport v = ember::showAllViewport(kScriptDesignSize, frameWidth, frameHeight);
    // A distance has no position, so the origin is left out and only the y sign flips.
    return {d.x * v.scale, -d.y * v.scale};
}

void GameHost::keyBack() { natives::keyBack(); }
void GameHost::keyDown(int code) { natives::keyDown(code); }

void GameHost::beginTouch(ember::Vec2 px) const {
    if (button_ == 0)
        natives::touchBegin(finger_, px);
    else
        natives::touchBeginAs(finger_, px, button_);
}

void GameHost::background() { natives::pause(); }

void GameHost::foreground() { natives::resume(); }

bool GameHost::overrideHostAnswer(const std::string& name, const std::string& value) {
    return overrideAnswer(name, value);
}

DumpExtras GameHost::dumpExtras() { return hostDumpExtras(); }

// The host learns the end the way a phone host does: through the engine's Java side.
bool GameHost::ended() const { return DesktopHost::shared().applicationEnded(); }

}  // namespace minehost

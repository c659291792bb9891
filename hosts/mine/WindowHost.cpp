#include "hosts/mine/WindowHost.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/platform/Device.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "engine/store/KeyValueStore.h"
#include <SDL.h>
#include "hosts/mine/GameSetup.h"
#include "hosts/mine/HostWiring.h"
#include "hosts/mine/RendererNatives.h"
#include "hosts/mine/hostcalls/DesktopHost.h"

namespace minehost {
namespace {
constexpr int kFingerId = 0;
// Among the game's data (made by the asset tools, installed for the desktop entry as well).
constexpr const char* kWindowIcon = "app_icon_256.png";
// The desktop's own settings, in the store beside the game's (keys of the desktop host, which no
// phone host and no screen of the game reads): where the window stood, and the music switch.
constexpr const char* kWindowPlacementKey = "desktop_window_placement";
constexpr const char* kMusicOnKey = "desktop_music_on";

ember::KeyValueStore& store() { return ember::KeyValueStore::shared(); }


double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void NativesClient::surfaceCreated(int w, int h) { natives::init(w, h); }
void NativesClient::surfaceChanged(int w, int h) { natives::surfaceChanged(w, h); }
bool NativesClient::drawFrame() { return natives::render(); }
void NativesClient::setDrawEveryFrame(bool on) { natives::setDrawEveryFrame(on); }
int NativesClient::nextFrameIn() { return natives::nextFrameIn(); }
void NativesClient::setBufferAge(int age) { natives::setBufferAge(age); }

int NativesClient::frameDamage(int* rects, int room) {
    const auto damage = natives::frameDamage();
    return damage ? mine::writeDamageRects(*damage, rects, room) : -1;
}
void NativesClient::pause() { natives::pause(); }
void NativesClient::resume() { natives::resume(); }
void NativesClient::touchBegin(ember::Vec2 px) { natives::touchBegin(kFingerId, px); }
void NativesClient::touchBeginAs(ember::Vec2 px, ember::TouchKind kind) {
    natives::touchBeginAs(kFingerId, px, static_cast<int>(kind));
}
void NativesClient::touchMove(ember::Vec2 px) { natives::touchMove(kFingerId, px); }
void NativesClient::touchEnd(ember::Vec2 px) { natives::touchEnd(kFingerId, px); }
void NativesClient::touchCancel(ember::Vec2 px) { natives::touchCancel(kFingerId, px); }
void NativesClient::keyBack() { natives::keyBack(); }
void NativesClient::keyDown(ember::Key key) { natives::keyDown(static_cast<int>(key)); }
void NativesClient::scrollWheel(ember::Vec2 px, ember::Vec2 delta) { natives::scrollWheel(px, delta); }
void NativesClient::altTap(ember::Vec2 px) { natives::altTap(px); }
void NativesClient::toggleMusic() {
    const bool on = !DesktopHost::shared().musicOn();
    DesktopHost::shared().setMusicOn(on);
    store().setIntegerForKey(kMusicOnKey, on ? 1 : 0);
}

WindowHost::WindowHost(const Options& options) : options_(options) {}

WindowHost::~WindowHost() {
    // The next start opens the window where it stands now.
    if (window_) store().setStringForKey(kWindowPlacementKey, formatPlacement(window_->placement()));
    if (frameStats_) std::fclose(frameStats_);
    // The mixer closes before the window takes SDL down.
    DesktopHost::shared().setSound(nullptr);
}

bool WindowHost::start() {
    DesktopOptions desktop;
    desktop.iconFile = kWindowIcon;
    // The game's name in the language its texts are shown in (--lang, else the locale).
    desktop.title = ember::Device::language() == "ja" ? MINE_APP_NAME_JA : MINE_APP_NAME;
    window_ = DesktopWindow::open(desktop, natives_);
    // The store was opened meanwhile; the game's start reads it.
    storeReady();
    if (!window_) return false;
    // Where the window stood when the last run ended (the window is still hidden); --frame keeps
    // its size.
    if (auto last = parsePlacement(store().getStringForKey(kWindowPlacementKey))) {
        if (options_.frameGiven) {
            last->width = options_.frameWidth;
            last->height = options_.frameHeight;
        }
        window_->place(*last);
    }
    DesktopHost::shared().setMusicOn(store().getIntegerForKey(kMusicOnKey, 1) != 0);
    installHost(options_);
    window_->start();
    // The music, started as a phone host starts it with its activity: it plays whatever the
    // sound-effects switch says, at the stored music volume the game applied at its start.
    natives::playBgm();
    if (!options_.frameStats.empty()) {
        frameStats_ = std::fopen(options_.frameStats.c_str(), "a");
        if (!frameStats_) std::fprintf(stderr, "mine: cannot write the frame stats to %s\n", options_.frameStats.c_str());
        statsStart_ = statsDue_ = nowSeconds();
    }
    return true;
}

int WindowHost::run(const std::vector<ScriptCommand>& commands) {
    bool quit = false;
    for (const auto& c : commands) quit |= c.kind == ScriptCommand::Kind::Quit;
    int status = runScript(commands, *this);
    if (status != 0 || quit || ended()) return status;
    // Played by hand: the loop sleeps while nothing is due (a still screen costs nothing).
    while (open_) {
        const unsigned long before = window_->framesRun();
        const double toStats = frameStats_ ? statsDue_ - nowSeconds() : HUGE_VAL;
        open_ = window_->runWhenDue(toStats) && !ended();
        if (window_->framesRun() != before) afterFrame();
        if (frameStats_) writeFrameStats();
    }
    // The window closes with the host; say why when it was the game that ended.
    if (ended()) std::fprintf(stderr, "%s\n", kEndedLine);
    return 0;
}

void WindowHost::runFrame() {
    if (!open_) return;
    open_ = window_->pollEvents() && !ended();
    if (open_) window_->runFrame();
    afterFrame();
    if (frameStats_) writeFrameStats();
}

void WindowHost::afterFrame() {
    if (!soundOpen_) {
        // Real sound in a window, behind the Java side's sound calls, opened once the first
        // picture is on screen (opening the device can take a tenth of a second); the game's
        // music so far carries over. With no audio device this is silent and says so once.
        soundOpen_ = true;
        returnLargeBlocksWhenFreed();
        // Nor does the first picture wait for the window's icon to be decoded.
        window_->showIcon();
        DesktopHost::shared().setSound(ember::SdlMixerAudio::create());
    }
}

void WindowHost::writeFrameStats() {
    // One line a second: seconds since start, frames run, pictures drawn and swapped (totals, so
    // a reader takes differences over the stretch it wants).
    const double now = nowSeconds();
    if (now < statsDue_) return;
    statsDue_ = now + 1;
    std::fprintf(frameStats_, "%.3f %lu %lu %lu\n", now - statsStart_, window_->framesRun(), window_->framesDrawn(),
                 window_->framesSwapped());
    std::fflush(frameStats_);
}

// The script's touches play its chosen finger (0, the mouse's, unless it chose another).
void WindowHost::touchDown(ember::Vec2 p) { beginTouch(framePixel(p, window_->frameWidth(), window_->frameHeight())); }
void WindowHost::touchMove(ember::Vec2 p) { natives::touchMove(finger_, framePixel(p, window_->frameWidth(), window_->frameHeight())); }
void WindowHost::altTap(ember::Vec2 p) { natives_.altTap(framePixel(p, window_->frameWidth(), window_->frameHeight())); }
void WindowHost::touchUp(ember::Vec2 p) { natives::touchEnd(finger_, framePixel(p, window_->frameWidth(), window_->frameHeight())); }
void WindowHost::scrollWheel(ember::Vec2 p, ember::Vec2 delta) {
    natives_.scrollWheel(framePixel(p, window_->frameWidth(), window_->frameHeight()),
                         framePixelDelta(delta, window_->frameWidth(), window_->frameHeight()));
}
bool WindowHost::screenshot(const std::string& path) { return window_->screenshot(path); }

bool WindowHost::pressKey(const std::string& name) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return false;
    // Through the window's own event queue, as a key the player pressed arrives.
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window_->sdlWindow());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
    open_ = window_->pollEvents() && open_;
    return true;
}

DumpExtras WindowHost::dumpExtras() {
    DumpExtras extras = GameHost::dumpExtras();
    const WindowPlacement p = window_->placement();
    extras.window = WindowFacts{window_->title(), p.x, p.y, p.width, p.height, p.fullscreen, DesktopHost::shared().musicOn()};
    return extras;
}

void WindowHost::surfaceLost() { window_->loseSurface(); }

}  // namespace minehost

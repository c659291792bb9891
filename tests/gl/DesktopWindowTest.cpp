// The desktop window on a private X server (Xvfb, started and stopped here): it opens at half
// the design size, hands its surface to a client (here the engine's GL view, as the library's
// renderer natives do), turns the mouse into one finger (nothing in the letterbox bars),
// follows resizes, survives a lost context and paces its frames with sleeps; played by hand it
// runs a frame only when one is due or an event came.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/gl/GlView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlGlWindow.h"
#include "hosts/mine/desktop/DesktopWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// SDL's X11 and D-Bus libraries keep allocations past their own shutdown, and SDL unloads them
// so their stacks cannot even be named for a suppression: the window's lifetime is not checked
// for leaks (the renderer's own code is, in every other test).
void ignoreSystemLibraryLeaks(bool on) { on ? __lsan_disable() : __lsan_enable(); }
#else
void ignoreSystemLibraryLeaks(bool) {}
#endif

namespace minehost {
namespace {

using ember::Vec2;

// Records every touch it is given.
class TouchLog : public ember::Layer {
public:
    struct Event {
        char kind;
        Vec2 at;
    };
    bool onTouchBegan(ember::Touch& t) override {
        events.push_back({'b', t.getLocation()});
        return true;
    }
    void onTouchMoved(ember::Touch& t) override { events.push_back({'m', t.getLocation()}); }
    // Ended: 'e' a finger's, 'a' the alternate touch's, 'k' a chord's.
    void onTouchEnded(ember::Touch& t) override {
        const ember::TouchKind kind = t.kind();
        events.push_back({kind == ember::TouchKind::Alternate ? 'a' : kind == ember::TouchKind::Chord ? 'k' : 'e',
                          t.getLocation()});
    }
    void onTouchCancelled(ember::Touch& t) override { events.push_back({'c', t.getLocation()}); }
    std::string kinds() const {
        std::string out;
        for (const Event& e : events) out += e.kind;
        return out;
    }
    std::vector<Event> events;
};

// What the library's renderer natives do, minus the game.
class EngineClient final : public SurfaceClient {
public:
    void surfaceCreated(int w, int h) override { ember::GlView::shared().surfaceCreated(w, h); }
    void surfaceChanged(int w, int h) override { ember::GlView::shared().surfaceChanged(w, h); }
    bool drawFrame() override { return ember::GlView::shared().drawFrame(); }
    void setDrawEveryFrame(bool on) override { ember::Director::shared().setDrawEveryFrame(on); }
    int nextFrameIn() override { return ember::GlView::shared().nextFrameIn(); }
    void setBufferAge(int age) override { ember::GlView::shared().setBufferAge(age); }
    void pause() override { ember::Director::shared().stopAnimation(); }
    void resume() override { ember::Director::shared().startAnimation(); }
    void touchBegin(Vec2 px) override { ember::GlView::shared().fingerDown(0, px.x, px.y); }
    void touchBeginAs(Vec2 px, ember::TouchKind kind) override { ember::GlView::shared().fingerDown(0, px.x, px.y, kind); }
    void touchMove(Vec2 px) override { ember::GlView::shared().fingerMove(0, px.x, px.y); }
    void touchEnd(Vec2 px) override { ember::GlView::shared().fingerUp(0, px.x, px.y); }
    void touchCancel(Vec2 px) override { ember::GlView::shared().fingerCancel(0, px.x, px.y); }
    void keyBack() override { ++backs; }
    void keyDown(ember::Key key) override { keys.push_back(key); }
    std::vector<ember::Key> keys;
    void scrollWheel(Vec2 px, Vec2 delta) override { wheels.push_back({px, delta}); }
    int backs = 0;
    std::vector<std::pair<Vec2, Vec2>> wheels;
};

class DesktopWindowOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
        ignoreSystemLibraryLeaks(true);
        leaksIgnored_ = true;
        // Xvfb picks a free display itself; another server starting at the same moment can
        // still take it from under us, so a failed start is tried again.
        std::string display;
        for (int attempt = 0; attempt < 5 && !window; ++attempt) {
            stopXvfb();
            display = startXvfb();
            if (display.empty()) continue;
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            window = DesktopWindow::open(DesktopOptions{}, client);
            if (!window) SDL_Quit();
        }
        ASSERT_NE(window, nullptr) << "no window on Xvfb " << display;

        auto& director = ember::Director::shared();
        director.setDesignResolutionSize(810, 1438);
        window->start();
        scene = ember::Scene::create();
        scene->addChild(ember::ColorLayer::create({255, 0, 0, 255}), 0);
        touches = std::make_shared<TouchLog>();
        touches->init();
        touches->setTouchEnabled(true);
        scene->addChild(touches, 1);
        director.runWithScene(scene);
        frames(2);
    }
    void TearDown() override {
        ember::GlView::shared().setBufferAge(0);  // the next test's surface may keep nothing
        window.reset();
        SDL_Quit();  // also ends SDL's D-Bus connection, which the video subsystem opened
        if (leaksIgnored_) ignoreSystemLibraryLeaks(false);
        stopXvfb();
    }

    // The display name of a new Xvfb, or empty when it did not come up within 10 s.
    std::string startXvfb() {
        int fds[2];
        if (pipe(fds) != 0) return {};
        xvfb_ = fork();
        if (xvfb_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fds[0], &set);
        timeval limit{10, 0};
        char buf[32] = {};
        if (select(fds[0] + 1, &set, nullptr, nullptr, &limit) > 0 && read(fds[0], buf, sizeof buf - 1) > 0 &&
            buf[0] >= '0' && buf[0] <= '9')
            number = std::to_string(std::atoi(buf));
        close(fds[0]);
        if (number.empty() || waitpid(xvfb_, nullptr, WNOHANG) != 0) return {};  // it died meanwhile
        return ":" + number;
    }
    void stopXvfb() {
        if (xvfb_ <= 0) return;
        kill(xvfb_, SIGTERM);
        waitpid(xvfb_, nullptr, 0);
        xvfb_ = -1;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->pollEvents();
            window->runFrame();
        }
    }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        SDL_PushEvent(&e);
    }
    static void button(Uint8 which, Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    std::vector<uint8_t> frameNow() { return window->drawAndRead(); }
    // Turns of the hand-played loop until a frame has run (at most `turns`); whether one did.
    bool turnsUntilAFrame(int turns, double maxWait) {
        const unsigned long run = window->framesRun();
        for (int i = 0; i < turns && window->framesRun() == run; ++i) window->runWhenDue(maxWait);
        return window->framesRun() != run;
    }

    pid_t xvfb_ = -1;
    bool leaksIgnored_ = false;
    EngineClient client;
    std::unique_ptr<DesktopWindow> window;
    ember::ScenePtr scene;
    std::shared_ptr<TouchLog> touches;
};

TEST_F(DesktopWindowOnXvfb, MouseIsOneFingerInDesignUnits) {
    EXPECT_EQ(window->frameWidth(), 405);
    EXPECT_EQ(window->frameHeight(), 719);
    mouse(SDL_MOUSEBUTTONDOWN, 202, 359);
    mouse(SDL_MOUSEMOTION, 212, 359);
    mouse(SDL_MOUSEBUTTONUP, 212, 359);
    frames(1);
    ASSERT_EQ(touches->events.size(), 3u);
    EXPECT_EQ(touches->events[0].kind, 'b');
    EXPECT_NEAR(touches->events[0].at.x, 404, 2);  // half-size window: one unit is two design units
    EXPECT_NEAR(touches->events[0].at.y, 720, 2);
    EXPECT_EQ(touches->events[1].kind, 'm');
    EXPECT_NEAR(touches->events[1].at.x, 424, 2);
    EXPECT_EQ(touches->events[2].kind, 'e');
}

// The right button holds the alternate touch from its press to its release, the middle one a
// chord; the left and right pressed together turn the held touch into a chord (the first is
// cancelled, never a tap), which the first of the two to go up ends. Other buttons pressed
// during a touch are passed over.
TEST_F(DesktopWindowOnXvfb, MouseButtonsAreTheAlternateTouchAndChords) {
    constexpr Uint8 L = SDL_BUTTON_LEFT, R = SDL_BUTTON_RIGHT, M = SDL_BUTTON_MIDDLE;
    constexpr Uint32 down = SDL_MOUSEBUTTONDOWN, up = SDL_MOUSEBUTTONUP;
    struct Press {
        Uint8 button;
        Uint32 type;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;  // all at the window's centre
        std::string kinds;           // what the screen then gets
    };
    const Case cases[] = {
        {"right click", {{R, down}, {R, up}}, "ba"},
        {"middle click", {{M, down}, {M, up}}, "bk"},
        {"left then right, right up first", {{L, down}, {R, down}, {R, up}, {L, up}}, "bcbk"},
        {"right then left, left up first", {{R, down}, {L, down}, {L, up}, {R, up}}, "bcbk"},
        {"middle during a left press", {{L, down}, {M, down}, {M, up}, {L, up}}, "be"},
        {"a release with nothing held", {{R, up}, {L, up}}, ""},
    };
    for (const Case& c : cases) {
        touches->events.clear();
        for (const Press& p : c.presses) button(p.button, p.type, 202, 359);
        frames(1);
        std::string kinds;
        for (const auto& e : touches->events) {
            kinds += e.kind;
            EXPECT_NEAR(e.at.x, 404, 2) << c.name;
            EXPECT_NEAR(e.at.y, 720, 2) << c.name;
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
    }
}

TEST_F(DesktopWindowOnXvfb, ResizeLetterboxesAndBarsTakeNoTouches) {
    SDL_SetWindowSize(window->sdlWindow(), 805, 719);  // wider: bars of 200 units left and right
    for (int i = 0; i < 60 && window->frameWidth() != 805; ++i) frames(1);
    ASSERT_EQ(window->frameWidth(), 805);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 300);  // in the left bar
    mouse(SDL_MOUSEBUTTONUP, 100, 300);
    frames(1);
    EXPECT_TRUE(touches->events.empty());
    mouse(SDL_MOUSEBUTTONDOWN, 402, 359);  // the middle
    mouse(SDL_MOUSEBUTTONUP, 402, 359);
    frames(1);
    ASSERT_EQ(touches->events.size(), 2u);
    EXPECT_NEAR(touches->events[0].at.x, 405, 2);

    std::vector<uint8_t> px = frameNow();
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * 805 + x) * 4]; };
    EXPECT_EQ(at(100, 360)[0], 0);    // bar: black
    EXPECT_EQ(at(402, 360)[0], 255);  // the design area: the red layer
}

// A press that leaves the picture is no tap: it is cancelled where it last was inside, and its
// release (outside, or back inside after the pointer left the window) reaches nothing.
TEST_F(DesktopWindowOnXvfb, APressThatLeavesThePictureIsCancelledNeverATap) {
    struct Case {
        const char* name;
        std::function<void()> leave;
        Vec2 release;
    };
    const Case cases[] = {
        {"dragged past the right edge", [] { mouse(SDL_MOUSEMOTION, 460, 359); }, {470, 359}},
        {"dragged above the top edge", [] { mouse(SDL_MOUSEMOTION, 212, -30); }, {212, -40}},
        {"the pointer left the window", [] { windowEvent(SDL_WINDOWEVENT_LEAVE); }, {212, 359}},
        {"the window lost the focus", [] { windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, {212, 359}},
    };
    for (const Case& c : cases) {
        touches->events.clear();
        mouse(SDL_MOUSEBUTTONDOWN, 202, 359);
        mouse(SDL_MOUSEMOTION, 212, 359);
        c.leave();
        mouse(SDL_MOUSEMOTION, 222, 359);  // back over the picture, the button still held
        mouse(SDL_MOUSEBUTTONUP, static_cast<int>(c.release.x), static_cast<int>(c.release.y));
        frames(1);
        EXPECT_EQ(touches->kinds(), "bmc") << c.name;
        if (touches->events.size() == 3) {
            EXPECT_NEAR(touches->events[2].at.x, 424, 2) << c.name << ": at the last point inside";
        }
    }
    // The next press is a tap again.
    touches->events.clear();
    mouse(SDL_MOUSEBUTTONDOWN, 202, 359);
    mouse(SDL_MOUSEBUTTONUP, 202, 359);
    frames(1);
    EXPECT_EQ(touches->kinds(), "be");
}

TEST_F(DesktopWindowOnXvfb, LostContextGivesTheSamePicture) {
    std::vector<uint8_t> before = frameNow();
    ASSERT_TRUE(window->loseSurface());
    EXPECT_EQ(frameNow(), before);
}

TEST_F(DesktopWindowOnXvfb, AStillScreenIsNotSwappedAndAChangeIs) {
    const unsigned long swapped = window->framesSwapped(), run = window->framesRun();
    frames(10);
    EXPECT_EQ(window->framesRun(), run + 10);
    EXPECT_EQ(window->framesSwapped(), swapped);  // nothing changed: the picture on screen stands
    scene->getChildren().front()->setOpacity(100);
    frames(1);
    EXPECT_EQ(window->framesSwapped(), swapped + 1);
}

TEST_F(DesktopWindowOnXvfb, FramesArePacedBySleepingNotRacing) {
    auto start = std::chrono::steady_clock::now();
    frames(30);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(wall, 29.0 / 60);  // never faster than 60 a second, however fast the frames are
}

// Escape is the back key (once a press, not per repeat); the wheel scrolls at the pointer, a notch
// a twelfth of the frame's height, turned away from the player as a finger moving down, Shift
// turning it sideways; neither is a touch. The window is titled with the game's name.
TEST_F(DesktopWindowOnXvfb, EscapeIsTheBackKeyAndTheWheelScrollsWithoutTouching) {
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "Minesweeper");
    auto key = [](SDL_Keycode sym, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    };
    key(SDLK_ESCAPE, 0);
    key(SDLK_ESCAPE, 1);  // held: repeats are not presses
    key(SDLK_a, 0);
    key(SDLK_DOWN, 0);
    key(SDLK_DOWN, 1);    // a held arrow moves on
    key(SDLK_RETURN, 1);  // a held Enter presses once
    auto wheel = [](int x, int y, float dx, float dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        e.wheel.preciseX = dx;
        e.wheel.preciseY = dy;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    };
    wheel(202, 359, 0, 1);
    wheel(100, 200, 0.5f, 0);
    frames(1);
    EXPECT_EQ(client.backs, 1);
    EXPECT_EQ(client.keys, (std::vector<ember::Key>{ember::Key::Down, ember::Key::Down}));
    ASSERT_EQ(client.wheels.size(), 2u);
    const float notch = 719.f / 12;
    EXPECT_EQ(client.wheels[0].first, Vec2(202, 359));
    EXPECT_EQ(client.wheels[0].second, Vec2(0, notch)) << "away from the player: the content moves down";
    EXPECT_EQ(client.wheels[1].first, Vec2(100, 200));
    EXPECT_EQ(client.wheels[1].second, Vec2(-notch / 2, 0)) << "to the right: the content moves left";
    SDL_SetModState(KMOD_LSHIFT);
    wheel(202, 359, 0, -1);
    frames(1);
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(client.wheels.size(), 3u);
    EXPECT_EQ(client.wheels[2].second, Vec2(-notch, 0)) << "Shift: toward the player scrolls right";
    EXPECT_TRUE(touches->events.empty()) << "neither is a touch";
}

TEST_F(DesktopWindowOnXvfb, PlayedByHandAFrameRunsOnlyWhenDueOrAfterAnEvent) {
    // What showing the window brought (its exposure) is drawn and done with first.
    while (turnsUntilAFrame(5, 0.02)) {
    }
    EXPECT_FALSE(turnsUntilAFrame(5, 0.02));  // a still screen: the loop only waits
    const unsigned long swapped = window->framesSwapped();
    scene->getChildren().front()->setOpacity(100);  // due at once
    EXPECT_TRUE(turnsUntilAFrame(50, 0.02));
    EXPECT_EQ(window->framesSwapped(), swapped + 1);
    EXPECT_FALSE(turnsUntilAFrame(5, 0.02));
    int fired = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 0.1f, "later");  // due a tenth of a second on
    EXPECT_TRUE(turnsUntilAFrame(50, 1));
    EXPECT_EQ(fired, 1);
    mouse(SDL_MOUSEBUTTONDOWN, 202, 359);  // an event: a frame follows it
    mouse(SDL_MOUSEBUTTONUP, 202, 359);
    EXPECT_TRUE(turnsUntilAFrame(50, 0.02));
    EXPECT_EQ(touches->events.size(), 2u);
    // The window's buffer keeps its picture here, so only the change was redrawn; what it shows
    // is what a whole redraw shows.
    if (ember::GlView::shared().renderer()->bufferAge() == 1) {
        scene->getChildren().front()->setOpacity(200);
        EXPECT_TRUE(turnsUntilAFrame(50, 0.02));
        std::vector<uint8_t> kept = frameNow();
        ember::GlView::shared().setBufferAge(0);
        EXPECT_EQ(frameNow(), kept);
    }
}

}  // namespace
}  // namespace minehost

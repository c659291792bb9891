// The game in a desktop window, optionally driven by a script in real time (a person can watch a
// scripted game, and a test under a virtual display can tap the window). The window's client is
// the library's renderer natives; sound plays through SDL2_mixer behind the Java side's calls.
#pragma once
#include <cstdio>
#include <memory>
#include <vector>

#include "hosts/mine/GameHost.h"
#include "hosts/mine/Options.h"
#include "hosts/mine/Script.h"
#include "hosts/mine/desktop/DesktopWindow.h"

namespace minehost {

// The window's client: the library's renderer natives, finger 0 for the mouse.
class NativesClient final : public SurfaceClient {
public:
    void surfaceCreated(int w, int h) override;
    void surfaceChanged(int w, int h) override;
    bool drawFrame() override;
    void setDrawEveryFrame(bool on) override;
    int nextFrameIn() override;
    void setBufferAge(int age) override;
    int frameDamage(int* rects, int room) override;
    void pause() override;
    void resume() override;
    void touchBegin(ember::Vec2 px) override;
    void touchBeginAs(ember::Vec2 px, ember::TouchKind kind) override;
    void touchMove(ember::Vec2 px) override;
    void touchEnd(ember::Vec2 px) override;
    void touchCancel(ember::Vec2 px) override;
    void keyBack() override;
    void keyDown(ember::Key key) override;
    void scrollWheel(ember::Vec2 px, ember::Vec2 delta) override;
    // A script's alternate tap, in one call (nativeAltTap).
    void altTap(ember::Vec2 px);
    void toggleMusic() override;
};

class WindowHost : public GameHost {
public:
    explicit WindowHost(const Options& options);
    ~WindowHost() override;

    // Opens the window and starts the game; false (after one log line) when no window can be had.
    bool start();
    // Runs the script, then lets the player go on until the window is closed or the game ends
    // (a `quit` line ends the run at once). Returns the exit status.
    int run(const std::vector<ScriptCommand>& commands);

    void runFrame() override;
    void touchDown(ember::Vec2 p) override;
    void altTap(ember::Vec2 p) override;
    void touchMove(ember::Vec2 p) override;
    void touchUp(ember::Vec2 p) override;
    void scrollWheel(ember::Vec2 p, ember::Vec2 delta) override;
    bool screenshot(const std::string& path) override;
    bool pressKey(const std::string& name) override;
    void surfaceLost() override;
    DumpExtras dumpExtras() override;

private:
    Options options_;
    NativesClient natives_;
    std::unique_ptr<DesktopWindow> window_;
    void writeFrameStats();
    // After each frame: the sound opens once the first picture is on screen.
    void afterFrame();

    bool open_ = true;
    bool soundOpen_ = false;
    std::FILE* frameStats_ = nullptr;  // --frame-stats
    double statsStart_ = 0, statsDue_ = 0;
};

}  // namespace minehost

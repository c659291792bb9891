// The headless host: no window, simulated time (every frame is 1/60 s of game time, run as fast
// as the machine goes), every frame drawn off-screen so scripts can take pictures. It drives the
// game as a phone's Java host does: its own GL context current, then the renderer natives. With
// --no-draw the scene graph, actions and game run the same but only a screenshot's frame is drawn.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "hosts/mine/GameHost.h"
#include "hosts/mine/Options.h"

namespace minehost {

class OffscreenSurface;

class HeadlessHost : public GameHost {
public:
    explicit HeadlessHost(const Options& options);
    ~HeadlessHost() override;

    // Makes the GL context (or goes on drawing nothing, with a log line) and starts the game
    // through the renderer's init and surface-changed natives.
    void start();

    void runFrame() override;
    void touchDown(ember::Vec2 p) override;
    void altTap(ember::Vec2 p) override;
    void touchMove(ember::Vec2 p) override;
    void touchUp(ember::Vec2 p) override;
    void scrollWheel(ember::Vec2 p, ember::Vec2 delta) override;
    bool screenshot(const std::string& path) override;
    void surfaceLost() override;
    bool advanceClock(double seconds) override;

private:
    // Starts (or restarts, after a lost surface) the game's surface through the natives.
    void initSurface();
    // --no-draw: whether the director draws through the library's GL renderer.
    void drawing(bool on);
    // --frame-stats: one line for the picture just shown.
    void writeFrameStats(int age);

    Options options_;
    // --sim-clock: the game's wall clock is the real second at start plus the game time run
    // so far plus what clock lines added.
    bool simClock_ = false;
    int64_t clockStart_ = 0;
    int64_t clockFrames_ = 0;   // counted, so 60 frames make exactly one second
    double clockAdded_ = 0;
    std::unique_ptr<OffscreenSurface> surface_;
    int toldAge_ = -1;           // the buffer age the game was last told
    int64_t framesRun_ = 0;
    bool firstPictureShown_ = false;
    std::FILE* frameStats_ = nullptr;
};

}  // namespace minehost

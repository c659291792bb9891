// The headless host: no window, simulated time (every frame is 1/60 s of game time, run as fast
// as the machine goes), every frame drawn off-screen so scripts can take pictures. With --no-draw
// the scene graph, actions and game run the same but only a screenshot's frame is drawn.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hosts/mine/Options.h"
#include "hosts/mine/GameHost.h"

namespace ember {
class HeadlessGl;
class Renderer;
}

namespace minehost {

class HeadlessHost : public GameHost {
public:
    explicit HeadlessHost(const Options& options);
    ~HeadlessHost() override;

    // Makes the GL context (or falls back to drawing nothing) and starts the game through the
    // same renderer-init step a device runs.
    void start();

    void runFrame() override;
    void touchDown(ember::Vec2 p) override;
    void touchMove(ember::Vec2 p) override;
    void touchUp(ember::Vec2 p) override;
    bool screenshot(const std::string& path) override;
    void surfaceLost() override;
    bool advanceClock(double seconds) override;

private:
    std::shared_ptr<ember::Renderer> glRenderer();
    std::optional<int> presentHook_;  // the frame hook that hands each drawn frame to the driver

    Options options_;
    // --sim-clock: the game's wall clock is the real second at start plus the game time run
    // so far plus what clock lines added.
    bool simClock_ = false;
    int64_t clockStart_ = 0;
    int64_t clockFrames_ = 0;   // counted, so 60 frames make exactly one second
    double clockAdded_ = 0;
    std::unique_ptr<ember::HeadlessGl> gl_;
};

}  // namespace minehost

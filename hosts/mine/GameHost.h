// What the window and the headless host share: the application's background and foreground
// through the renderer natives, the host answers a script overrides, the records a dump shows,
// and where a script's design point lies in the frame.
#pragma once
#include "engine/base/Geometry.h"
#include "hosts/mine/ScriptRunner.h"
#include "rules/DesignSize.h"

namespace minehost {

// The design area scripts are written in (origin at the bottom left): the game's.
inline constexpr ember::Size kScriptDesignSize{design::kWidth, design::kHeight};

// A script's design point as a pixel of a frame (origin at the top left), placed by the same
// show-all rule the library draws and maps touches with.
ember::Vec2 framePixel(ember::Vec2 designPoint, int frameWidth, int frameHeight);
// A script's design distance (y up) as frame pixels (y down), at the same scale.
ember::Vec2 framePixelDelta(ember::Vec2 designDelta, int frameWidth, int frameHeight);

// Decoded images and the driver's copies of them are large and short-lived: a fixed threshold
// keeps every block this big in a mapping of its own, handed back whole when it is freed, instead
// of glibc raising the threshold after the first such free and leaving the next ones as holes in
// the heap (about 1 MiB of the window's memory at rest; some 15 MiB after the screens are visited).
// Set once the first picture is up: during start-up, the driver's own large blocks mapped one by
// one cost about 7 ms before it.
void returnLargeBlocksWhenFreed();

class GameHost : public ScriptTarget {
public:
    void background() override;
    void foreground() override;
    void keyBack() override;
    void keyDown(int code) override;
    bool overrideHostAnswer(const std::string& name, const std::string& value) override;
    DumpExtras dumpExtras() override;
    bool ended() const override;
    void chooseFinger(int id) override { finger_ = id; }
    void chooseButton(int kind) override { button_ = kind; }

protected:
    // A script's touch begins at a frame pixel, with its finger and button.
    void beginTouch(ember::Vec2 px) const;
    int finger_ = 0;  // the touch id of the script's touches
    int button_ = 0;  // the kind they begin as
};

}  // namespace minehost

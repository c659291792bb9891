// The game in a desktop window: SDL2 with a GLES2 context over EGL, the mouse as touches,
// and frames paced to 60 a second with sleeps in between. A frame is shown only when the client
// drew a new picture; the window appears with its first picture in it. The window owns the context and
// hands everything else to its client, the way a phone's surface view talks to its renderer:
// the surface's creation (with the context current), its size, each frame, pause and resume,
// and fingers in frame pixels (a press the pointer takes out of the window, or that the window
// loses with its focus, is cancelled: never a tap). The `mine` host's client is the library's
// renderer natives. The mouse's buttons make touches as MouseButtons.h says, keys as KeyMap.h.
//
//   auto window = DesktopWindow::open(options, client);  // null: no display; fall back to headless
//   window->start();
//   while (window->pollEvents()) window->runFrame();
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Keys.h"
#include "engine/scene/Touch.h"
#include "hosts/mine/desktop/MouseButtons.h"
#include "hosts/mine/desktop/WindowPlacement.h"
#include "rules/DesignSize.h"

struct SDL_Window;

namespace ember {
class SdlGlWindow;
}  // namespace ember

namespace minehost {

struct DesktopOptions {
    // Window units: half the design size.
    int width = static_cast<int>(design::kWidth) / 2, height = static_cast<int>(design::kHeight) / 2;
    std::string title = "Minesweeper";
    std::string iconFile;            // a PNG the desktop shows for the window; empty: none
};

// What draws into the window; every call comes on the window's thread with its context current.
class SurfaceClient {
public:
    virtual ~SurfaceClient() = default;
    virtual void surfaceCreated(int widthPx, int heightPx) = 0;
    virtual void surfaceChanged(int widthPx, int heightPx) = 0;
    // One frame; true when it drew a new picture (the window shows it), false when nothing on
    // screen changed (the last picture stands).
    virtual bool drawFrame() = 0;
    // On: every frame draws its picture, changed or not (a picture the window must have).
    virtual void setDrawEveryFrame(bool on) = 0;
    // Milliseconds until the client next needs a frame: 0 = at once, -1 = not before input.
    // A client that does not say gets every frame.
    virtual int nextFrameIn() { return 0; }
    // The window's buffer age as a frame begins: 1 = the last picture, N = the one N frames ago,
    // 0 = nothing known.
    virtual void setBufferAge(int) {}
    // After a frame that drew: the rectangles it changed (x, y, width, height, frame pixels from
    // the bottom left) into rects, room for `room` of them; how many (0 none, -1 unknown).
    virtual int frameDamage(int* /*rects*/, int /*room*/) { return -1; }
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Frame pixels, origin at the top left.
    virtual void touchBegin(ember::Vec2 px) = 0;
    // A touch of another mouse button (MouseButtons.h); a client that knows only fingers gets
    // the left button's.
    virtual void touchBeginAs(ember::Vec2 px, ember::TouchKind kind) {
        if (kind == ember::TouchKind::Plain) touchBegin(px);
    }
    virtual void touchMove(ember::Vec2 px) = 0;
    virtual void touchEnd(ember::Vec2 px) = 0;
    // The finger is gone without a lift where it was (the pointer left the window while held).
    virtual void touchCancel(ember::Vec2 px) = 0;
    // Escape: the back key.
    virtual void keyBack() = 0;
    // Another key the game uses (KeyMap.h).
    virtual void keyDown(ember::Key /*key*/) {}
    // The mouse wheel with the pointer at px: the content there moves by delta frame pixels, as a
    // dragging finger would move it.
    virtual void scrollWheel(ember::Vec2 px, ember::Vec2 delta) = 0;
    // M: the music on or off (a desktop has no volume keys for the game, as a phone has).
    virtual void toggleMusic() {}
};

class DesktopWindow {
public:
    // Opens the window with its context current. Null, with one log line, when there is no
    // display or no GLES2 context. The client must outlive the window.
    static std::unique_ptr<DesktopWindow> open(const DesktopOptions& options, SurfaceClient& client);
    ~DesktopWindow();

    // The surface exists: tells the client it was created and what size it has.
    void start();

    int frameWidth() const { return frameW_; }
    int frameHeight() const { return frameH_; }
    SDL_Window* sdlWindow() const;

    // Handles every waiting event: mouse to fingers, the wheel to scrolling, Escape to the back
    // key, M to the music switch, F11 to full screen and back, resizes, minimise/restore as
    // pause/resume. False once the window was closed.
    bool pollEvents();
    // One frame of the client, shown when it drew a new picture, then a sleep until the next
    // frame is due.
    void runFrame();
    // One turn of a loop that sleeps while nothing is due: runs a frame (at most 60 a second) when
    // the client asked for one by now, or when an event came since the last frame; otherwise
    // waits for an event, for the client's next frame or for maxWaitSeconds, whichever comes
    // first, and handles the events. False once the window was closed.
    bool runWhenDue(double maxWaitSeconds);
    // The options' icon file becomes the window's icon (once; later calls do nothing). Left to
    // the host, so that it can come after the first picture, which need not wait for it.
    void showIcon();
    // Before start: the window goes where a placement says (centred where that would not show),
    // with that size, and into full screen if it was.
    void place(const WindowPlacement& placement);
    // Where the window stands now, with its size out of full screen (what the next start restores).
    WindowPlacement placement() const;
    std::string title() const;
    // Frames run, pictures drawn and pictures shown so far.
    unsigned long framesRun() const { return framesRun_; }
    unsigned long framesDrawn() const { return framesDrawn_; }
    unsigned long framesSwapped() const { return framesSwapped_; }

    // One frame drawn by the client and read back before it is shown (RGBA8, top row first).
    std::vector<uint8_t> drawAndRead();
    // Draws a frame and writes it (PNG unless the name ends in .jpg/.jpeg).
    bool screenshot(const std::string& path);
    // Throws the GL context away and makes a new one, then tells the client the surface was
    // created again (what a lost surface does on a device). False when no context could be made.
    bool loseSurface();

private:
    DesktopWindow() = default;
    void updateFrameSize();
    // A mouse event in window units: pressed or released (a button of MouseButtons) or moved.
    void handleMouse(ember::Vec2 mouse, int kind, unsigned button);
    // The held button's touch ends as cancelled (never a tap) at the last point it moved to.
    void cancelMouse();
    void handleWheel(ember::Vec2 mouse, float x, float y);
    // The frame itself: drawn by the client, shown when it drew; the pace moves on a frame.
    void presentFrame();
    // F11: into full screen, or out of it to the place and size it had.
    void toggleFullscreen();
    // The window moved or was resized: remembered unless in full screen.
    void noteWindowed();

    std::unique_ptr<ember::SdlGlWindow> window_;
    std::string iconFile_;     // made the icon by showIcon; empty once it was
    SurfaceClient* client_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    bool open_ = true;
    std::unique_ptr<MouseButtons> buttons_;  // the touch the buttons hold
    WindowPlacement windowed_;  // the last place and size out of full screen
    bool shown_ = false;       // made hidden; shown with its first picture
    bool mustDraw_ = false;    // uncovered or resized: the next frame draws whatever changed
    bool eventSinceFrame_ = false;  // an event the client may have been told of: a frame follows
    double nextFrameDue_ = 0;
    unsigned long framesRun_ = 0, framesDrawn_ = 0, framesSwapped_ = 0;
};

}  // namespace minehost

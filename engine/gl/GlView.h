// The host's GL surface as the engine sees it: what the engine's renderer natives do on the
// host's GL thread, where the host keeps a GLES 2.0 context current.
//
// surfaceCreated() the first time makes the GL renderer and hands it to the director (and to
// render textures); a later call means the old context is gone and a new one is current, so the
// renderer's shaders, buffers and every texture are rebuilt on it (pixels let go after upload
// are decoded from their files again). surfaceChanged() sets the frame size, the viewport and
// the framebuffer drawn into: the one bound when it is called (0 on a device's surface, an
// off-screen one for a host that has no window). drawFrame() runs one frame over the real time
// since the previous one; the finger calls take surface pixels (origin at the top left).
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/gl/GlRenderer.h"
#include "engine/scene/Touch.h"

namespace ember {

class GlView {
public:
    static GlView& shared();

    // False, with one log line, when no GL context is current or the renderer cannot be set up:
    // the director then draws with nothing until a later call succeeds.
    bool surfaceCreated(int widthPx, int heightPx);
    void surfaceChanged(int widthPx, int heightPx);
    // One frame through the director, of the real time since the previous frame: none for the
    // first frame and the first after restartClock(), at most kMaxFrameSeconds (the thread was
    // stopped, the device slept). False when it drew nothing (animation stopped).
    bool drawFrame();
    // Milliseconds from now until the next frame has something to do (0 = at once, -1 = not
    // before input or a host call); a host may sleep until then, and may ask again at any time. A frame that comes after such a wait plays
    // the whole wait as game time, so timers keep their time; one a host runs early (input, a
    // surface to redraw) plays the time so far.
    int nextFrameIn();
    // Brings the game's time up to now without drawing, when the host slept since the last frame,
    // so that what an input starts starts now (every input entry calls it before it acts).
    void catchUpClock();
    // The time until the next frame is no game time (the host was in the background).
    void restartClock() { lastFrame_.reset(); }
    // A host on simulated time: every frame plays this many seconds. 0 goes back to real time.
    void setFixedFrameTime(float seconds) { fixedFrameSeconds_ = seconds; }
    static constexpr double kMaxFrameSeconds = 0.25;

    // What the surface's buffer holds when a frame begins (GlRenderer::setBufferAge): N = the
    // picture of N frames ago (1: a surface that preserves its buffer; 2, 3: a swap chain's),
    // 0 = nothing known. Kept across a new renderer or context.
    void setBufferAge(int age);
    // The host presents every frame, changed or not (Director::setDrawEveryFrame, and the
    // renderer keeps its buffers up to date for it).
    void setDrawEveryFrame(bool on);

    // Fingers, in surface pixels. A press in the letterbox bars (or at a point that is not a
    // number) reaches nothing; a finger that slides off the picture (into a bar, out of the
    // surface) or lifts there is cancelled at the last point it had inside: never a tap. Its
    // later moves and lift reach nothing.
    // A touch of a mouse button other than the left one is of its kind (Touch.h) from its press on.
    void fingerDown(int id, float x, float y, TouchKind kind = TouchKind::Plain);
    void fingerMove(int id, float x, float y);
    void fingerUp(int id, float x, float y);
    void fingerCancel(int id, float x, float y);
    // The alternate tap (a right click) at a surface pixel; in the bars it reaches nothing.
    void alternateTap(float x, float y);

    // The renderer, or null before a surface with a GL context was created.
    GlRenderer* renderer() const { return renderer_.get(); }

private:
    GlView() = default;
    using Clock = std::chrono::steady_clock;
    bool createRenderer();
    void applyFrame(int widthPx, int heightPx);
    float secondsSinceLastFrame();
    void fingerLifted(int id, float x, float y, bool cancelled);

    std::shared_ptr<GlRenderer> renderer_;
    std::optional<Clock::time_point> lastFrame_;
    double allowedWait_ = 0;  // seconds the host was told it may sleep after the last frame
    float fixedFrameSeconds_ = 0;
    int bufferAge_ = 0;
    bool drawEveryFrame_ = false;
    std::unordered_map<int, Vec2> fingers_;  // fingers down inside the design area, last point seen there
};

}  // namespace ember

// The director: one per process. It holds the running scene, the view (frame size in pixels,
// design resolution under the show-all policy), the scheduler, the action manager and the
// touch dispatcher, and runs one frame per mainLoop call:
//   frame hooks -> scheduler (actions, updates, timers; skipped while paused)
//   -> pending scene change -> drawing through the current renderer, when the picture changed.
//
// A frame is drawn only when something asked for it (see FrameRequest.h): a still screen costs
// the game's timers and nothing more, and its host presents nothing new. A host that must
// present every frame (a surface in continuous mode) sets setDrawEveryFrame(true).
//
// Pixel coordinates (frame) have their origin at the TOP-left, y down, as windows report
// mouse positions. The viewport rectangle is centred, so its y is the same counted from the
// top or from the bottom (GL's viewport counts from the bottom).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"

namespace ember {

enum class ResolutionPolicy {
    ShowAll = 2,  // uniform scale by the smaller ratio, centred, bars on two sides
};

class Director {
public:
    static Director& shared();
    // nullptr once the director has been destroyed at process exit (node destructors check it).
    static Director* instanceIfAlive();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // ---- View ----
    void setFrameSize(Size pixels);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy = ResolutionPolicy::ShowAll);
    Size getDesignResolutionSize() const { return designSize_; }
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Pixels per design unit.
    float getFrameScale() const { return scale_; }
    // The design area inside the frame, pixels (x from the left, y from the top/bottom).
    Rect getViewportInPixels() const { return viewport_; }
    // A frame pixel (top-left origin) to design units; nullopt in the letterbox bars.
    std::optional<Vec2> frameToDesign(Vec2 pixel) const;
    // Design units to a frame pixel (top-left origin).
    Vec2 designToFrame(Vec2 design) const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) {
        if (on != displayStats_) requestFrame();
        displayStats_ = on;
    }
    void setClearColor(Color4F c) {
        requestFrame();
        clearColor_ = c;
    }

    // ---- Scenes ----
    void runWithScene(ScenePtr scene);
    // Takes effect at the next frame (after its scheduler step). A transition scene of
    // duration 0 is a plain replacement by its incoming scene.
    void replaceScene(ScenePtr scene);
    // The scene being drawn (a transition scene while one runs); nullptr before the first.
    Scene* getRunningScene() const { return running_.get(); }

    // ---- Running ----
    // Actions and scheduled updates stop; drawing goes on.
    void pause();
    void resume();
    // No frames at all (mainLoop returns at once) until startAnimation.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Leaves the running scene (exit, cleanup) and stops; hosts end their loop on isEnded().
    void end();
    bool isEnded() const { return ended_; }

    // One frame of dt seconds. Returns true when a picture was drawn (the host presents it);
    // false when nothing on screen changed, or animation is stopped.
    bool mainLoop(float dt);
    // The time part of a frame alone: hooks, actions, timers and updates, a pending scene change;
    // nothing is drawn (a changed picture waits, still asked for, for the next mainLoop). A host
    // that slept brings the game's time up to the moment of an input with it, so that what the
    // input starts begins then and not at the last frame.
    void advance(float dt);
    // Draws the running scene and the overlay (part of mainLoop; callable for screenshots).
    void drawScene();
    // Frames stepped (the game's frames) and pictures drawn by mainLoop.
    unsigned long getTotalFrames() const { return totalFrames_; }
    unsigned long getDrawnFrames() const { return drawnFrames_; }
    // On: mainLoop draws every frame, changed or not (for hosts that present each one).
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    // Asks for the next frame to be drawn (a host whose surface lost its picture, e.g. uncovered).
    void requestFrame();
    // Whether anything could change the picture without outside input: a drawing request,
    // running actions, scheduled updates or timers, a pending scene. A host may wait for input
    // while this is false.
    bool hasWork() const;
    // Seconds until the next frame has something to do: 0 = the next frame (a picture is asked
    // for, an action, particle or transition runs, a scene waits, a timer or update is due every
    // frame), more = the first timer, update or frame hook due then, a negative number = nothing
    // until input (or a call from the host) changes something. A host may sleep that long.
    float nextFrameIn() const;

    // Called at the start of every frame, in the order added (e.g. HTTP response delivery).
    // The returned id removes it again.
    int addFrameHook(std::function<void()> hook);
    // A hook that says when it next has work (seconds as nextFrameIn counts them); one without
    // is due every frame.
    int addFrameHook(std::function<void()> hook, std::function<float()> dueIn);
    void removeFrameHook(int id);

    // Drawn after the running scene each frame (a host's overlay); it is running while set.
    void setOverlay(NodePtr overlay);

    // nullptr goes back to the NullRenderer.
    void setRenderer(std::shared_ptr<Renderer> renderer);

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }
    KeypadDispatcher& getKeypadDispatcher() { return keypadDispatcher_; }

    // Host input in design units (forwards to the touch dispatcher). A finger, a button or the
    // wheel hides the keyboard's focus rings (FocusRing.h).
    void touchesBegan(int id, Vec2 designPoint, TouchKind kind = TouchKind::Plain) {
        pointerUsed();
        touchDispatcher_.touchesBegan(id, designPoint, kind);
    }
    void touchesMoved(int id, Vec2 designPoint) { touchDispatcher_.touchesMoved(id, designPoint); }
    void touchesEnded(int id, Vec2 designPoint) { touchDispatcher_.touchesEnded(id, designPoint); }
    void touchesCancelled(int id, Vec2 designPoint) { touchDispatcher_.touchesCancelled(id, designPoint); }
    // The mouse wheel at a design point, delta the way a dragging finger would move (design units).
    bool scrollWheel(Vec2 designPoint, Vec2 delta) {
        pointerUsed();
        return touchDispatcher_.scrollWheel(designPoint, delta);
    }
    // The back key. It reaches nobody while a transition runs or a scene change is pending, as
    // touches do not: the screen that asked for the change has answered its press already.
    bool keyBackClicked();
    void alternateTap(Vec2 designPoint) {
        pointerUsed();
        touchDispatcher_.alternateTap(designPoint);
    }
    // Another key (Keys.h): to the keypad layers in the back key's order, with the same gate.
    bool keyDown(Key key);
    // The player uses a pointer (finger, mouse): every focus ring hides.
    void pointerUsed();

private:
    Director();
    void updateViewport();
    void setNextScene();

    // Declared first so they outlive the scenes below (node destructors unregister from them).
    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
    KeypadDispatcher keypadDispatcher_;
    std::shared_ptr<Renderer> renderer_;

    // Both come from outside: the frame from the GL view, the design area from the application's
    // launch. Until then they have no area (a touch maps to no design point).
    Size frameSize_{};
    Size designSize_{};
    float scale_ = 1;
    Rect viewport_;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    Color4F clearColor_{0, 0, 0, 1};
    bool paused_ = false, animating_ = true, ended_ = false;
    unsigned long totalFrames_ = 0, drawnFrames_ = 0;
    bool drawEveryFrame_ = false;
    bool freedByScreenChange_ = false;  // a screen change let go of memory since the last picture

    struct Hook {
        int id;
        std::function<void()> fn;
        std::function<float()> dueIn;  // empty: every frame
    };
    std::vector<Hook> hooks_;
    std::vector<Hook> hookScratch_;
    int nextHookId_ = 1;

    NodePtr overlay_;
    ScenePtr running_;
    ScenePtr next_;
};

}  // namespace ember

package ember.lib;

/**
 * The engine's renderer class as the host's GL renderer thread drives it, with a GLES 2.0 context
 * current on that thread: the natives the game library exports for it (libmine.so must be loaded
 * first). The first nativeInit makes the library's GL renderer and starts the game; a later one
 * (a new context after the surface was lost) rebuilds shaders and textures. The frame is drawn
 * into the framebuffer bound at nativeOnSurfaceChanged. Touch coordinates are pixels of the
 * surface, origin at its top left.
 *
 * nativeInit and nativeRender belong to the GL thread (the thread that called nativeInit last);
 * called on another thread they do nothing. Every other native may be called on any thread (the
 * UI thread's touches, the activity's pause and resume): called on the GL thread it takes effect
 * at once, otherwise at the start of the GL thread's next frame, in the order the calls came.
 */
public final class EmberRenderer {
    /**
     * The surface was created: the first time it starts the game, later times it reloads GL
     * resources. After the game ended itself (endApplication, the host finished its activity)
     * while the process stayed, the next one starts the game again from its first scene, as a
     * fresh launch.
     */
    public native void nativeInit(int width, int height);
    /**
     * One frame. True when it drew a new picture, which the surface presents; false when nothing
     * on screen changed (the last picture stands).
     */
    public native boolean nativeRender();
    /**
     * Milliseconds until the game next needs a frame: 0 = at once, -1 = not before input. A host
     * that renders when dirty asks for the next frame after that long (or at the next input).
     */
    public native int nativeNextFrameIn();
    /**
     * What the surface's buffer holds when a frame begins, its buffer age: N = the picture of N
     * frames ago (1: a surface that preserves its buffer across swaps; 2 or 3: a swap chain's, as
     * EGL_EXT_buffer_age answers it, said before every nativeRender), 0 = nothing known (the
     * default: every frame is drawn whole). On an age the library knows a frame redraws only what
     * changed in the pictures since.
     */
    public native void nativeSetBufferAge(int age);
    /**
     * After nativeRender, on the GL thread: what the frame changed against the picture shown
     * before it, in surface pixels counted from the bottom left as EGL counts them, for a swap with
     * damage (eglSwapBuffersWithDamageKHR). Writes x, y, width, height of each rectangle into rects
     * and answers how many it wrote: 0 = nothing changed, -1 = unknown. A host that swaps passes the
     * rectangles when there are some and swaps plainly otherwise (a swap with no rectangles damages
     * the whole surface, which is never wrong). An array too short for every rectangle gets the one
     * around them all; null is told the count.
     */
    public native int nativeFrameDamage(int[] rects);
    /** On: every frame draws its picture, changed or not (a surface that presents each frame). */
    public native void nativeSetDrawEveryFrame(boolean on);
    /** The activity pauses / resumes. */
    public native void nativeOnPause();
    public native void nativeOnResume();
    /** The surface took a new size in pixels. */
    public native void nativeOnSurfaceChanged(int width, int height);

    public native void nativeTouchesBegin(int id, float x, float y);
    /**
     * A touch pressed by a mouse button other than the left one, held until its nativeTouchesEnd
     * (or nativeTouchesCancel) with the same id, moving with nativeTouchesMove: kind 1 the right
     * button (a flag, or a chord on a number, shown pressed while held), 2 the middle button or
     * the left and right held together (a chord). 0 is nativeTouchesBegin.
     */
    public native void nativeTouchesBeginAs(int id, float x, float y, int kind);
    public native void nativeTouchesMove(int id, float x, float y);
    public native void nativeTouchesEnd(int id, float x, float y);
    public native void nativeTouchesCancel(int id, float x, float y);

    /** The back key was pressed: the screen in front answers it (or nothing happens). */
    public native void nativeKeyBack();
    /**
     * A key by the game's own code: 1 up, 2 down, 3 left, 4 right (arrows, a d-pad), 5 next
     * (Tab), 6 previous (Shift+Tab), 7 select (Enter, Space, a d-pad's centre), 8 flag (F),
     * 9 chord (D). Arrows move the board's cursor or the focus between buttons; select presses
     * the focused button or opens the panel under the cursor. The first key shows the cursor or
     * focus; a touch hides it again. Other codes are ignored.
     */
    public native void nativeKeyDown(int code);
    /**
     * A mouse wheel or touchpad scroll with the pointer at x, y: the content there moves by dx, dy
     * as a dragging finger would move it. Pixels of the surface, origin at its top left. Never a tap.
     */
    public native void nativeScrollWheel(float x, float y, float dx, float dy);
    /** The alternate tap (a right click; a long press where the host maps one to it), in pixels. */
    public native void nativeAltTap(float x, float y);
}

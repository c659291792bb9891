package jp.vellumo.android.mine;

/**
 * Test-only native helpers (libmine_jvm_probe.so, linked against the game library): they make
 * the game's host calls on the calling thread or on a native thread the JVM did not start, and
 * read and write the game's store.
 */
final class JvmProbe {
    private JvmProbe() {}

    /** Sentinel for a call that left a Java exception pending. */
    static final int EXCEPTION_LEFT_PENDING = -12345;

    /**
     * Every host call of the game in the order of the host's table; answers the six int results
     * (network, build, banner offset, banner content, video ready, video watched).
     */
    static native int[] callEveryHostCall(boolean onNativeThread);

    /** One int host call by name and signature, as the game's bridge makes it (0 on failure). */
    static native int callHostInt(String name, String signature, boolean onNativeThread);
    /** One void host call; true when it reached the host. */
    static native boolean callHostVoid(String name, String signature, boolean onNativeThread);

    /** The game hiding the rectangle advertisement (asks for the network, then hides). */
    static native void hideRectangleAd();

    static native void storeSetInt(String key, int value);
    static native int storeGetInt(String key, int absent);
    static native boolean storeHasKey(String key);

    /** Starts a native thread that writes count keys of its own, like the game thread does. */
    static native void startGameWriter(String prefix, int count);
    static native void joinGameWriter();

    /** Sound effects and music started so far, by file name. */
    static native String[] playedSounds();

    /** The base address the launch's ad-value requests go to. */
    static native void setAdServer(String base);

    /** Frames the director has run. */
    static native long directorFrames();
    /** From now on the scheduler's dt of every frame is kept, until taken. */
    static native void startFrameClock();
    static native float[] takeFrameTimes();

    /** The game class of the running scene's screen ("SplashScene", "Top", "GScene" …); "" while a
     *  transition runs or before the first scene. */
    static native String runningScreen();
    /** Opened panels of the play screen in the running scene; -1 without one. */
    static native int openedPanels();
    /** Whether the play screen holds a touch that began and has not ended. */
    static native boolean playScreenTouching();

    /** The device language the game's texts follow ("en", "ja"). */
    static native void setLanguage(String lang);
    /** Seeds the game's random source, as the headless runner's --seed does. */
    static native void seedRandom(long seed);
    /** Every frame plays this much game time (0: real time), as the headless runner does. */
    static native void setFixedFrameTime(float seconds);
    /** A command message as the game's bridge sends it. */
    static native void sendCommand(String verb, String argument);
    /** Ends the director, as the game does when it quits. */
    static native void endDirector();
    /** The bridge's table of host methods, "name signature" each, in its order. */
    static native String[] hostMethodTable();
}

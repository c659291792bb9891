package jp.vellumo.android.mine;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;

/**
 * The host's threads as a phone has them: the GL thread renders frame after frame on its own,
 * while a UI thread sends every touch (with the finger's moves), the surface size, the
 * draw-every-frame switch and a pause and resume in the middle, and other Java threads call the
 * bridge's entries. The taps take effect in the order they were sent: the EASY button leads to
 * the play screen, whose first tap opens the board (its sound after the button's, a play counted
 * in the store). Every call of the engine and every host call of the game comes on the GL thread.
 * Run under AddressSanitizer and ThreadSanitizer.
 *
 * Arguments: libmine.so, the built assets, a writable folder (emptied first), and "gl" or
 * "no-gl" (a build whose GL driver is not run under the sanitizer draws with the null renderer).
 */
public final class MineJvmThreads {
    static final AtomicLong frames = new AtomicLong();
    static final AtomicBoolean rendering = new AtomicBoolean(true);

    /** Waits until the GL thread has run n frames more. */
    static void waitFrames(long n) throws InterruptedException {
        long until = frames.get() + n;
        while (frames.get() < until) Thread.sleep(1);
    }

    public static void main(String[] args) throws Exception {
        PhoneHost.exitWithUsageIf(args.length != 4,
                                  "MineJvmThreads LIBMINE ASSETS WRITABLE_DIR gl|no-gl");
        PhoneHost.offline();
        File files = PhoneHost.emptyFolder(new File(args[2]));
        PhoneHost host = new PhoneHost(args[0], args[1], files);
        host.start(args[3].equals("gl"));

        // The GL thread: one frame after another, as a continuously rendering surface view does.
        Thread gl = new Thread(() -> host.onGl(() -> {
            while (rendering.get()) {
                host.renderer.nativeRender();
                frames.incrementAndGet();
                Thread.yield();
            }
        }), "GL driver");
        gl.start();

        // Java threads calling the bridge's entries all the while.
        AtomicInteger bad = new AtomicInteger();
        AtomicBoolean calling = new AtomicBoolean(true);
        List<Thread> callers = new ArrayList<>();
        for (int t = 0; t < 3; ++t) {
            Thread th = new Thread(() -> {
                while (calling.get()) {
                    int r = Tolvarin.nativeAdRandom();
                    if (r < 0 || r > 99) bad.incrementAndGet();
                    if (Tolvarin.nativeAdRatio() != 50) bad.incrementAndGet();
                    if (Tolvarin.nativeGetHiScore() != 0) bad.incrementAndGet();
                    Tolvarin.nativeCloseWebView();  // the game's screens hear it on the GL thread
                }
            }, "caller-" + t);
            callers.add(th);
            th.start();
        }

        // The UI thread (this one). A frame before the game started is no frame of the GL thread.
        PhoneHost.check(!host.renderer.nativeRender(), "nativeRender on the UI thread drew a picture");
        host.renderer.nativeSetDrawEveryFrame(true);
        waitFrames(80);  // the logo and the fade: the title menu runs
        host.renderer.nativeSetDrawEveryFrame(false);
        host.renderer.nativeOnSurfaceChanged(PhoneHost.WIDTH, PhoneHost.HEIGHT);
        fingerTap(host, 215, 669);  // EASY
        waitFrames(40);
        host.renderer.nativeOnPause();
        Thread.sleep(50);  // the GL thread goes on calling nativeRender: the game plays no frame
        host.renderer.nativeOnResume();
        waitFrames(40);
        fingerTap(host, 405, 719);  // the board's centre: the first tap
        waitFrames(40);

        rendering.set(false);
        gl.join();
        calling.set(false);
        for (Thread th : callers) th.join();

        PhoneHost.check(bad.get() == 0, bad.get() + " answers of the bridge's entries out of place");
        List<String> sounds = host.recording.sounds();
        int button = sounds.indexOf("button.mp3"), opened = sounds.indexOf("kezuru.mp3");
        PhoneHost.check(button >= 0 && opened > button, "the button's sound and then the opening one: " + sounds);
        host.checkEngineCallsOnGlThread();
        for (String c : Tolvarin.takeCalls())
            PhoneHost.check(c.endsWith("@" + PhoneHost.GL_THREAD), "a host call of the game on another thread: " + c);
        File store = new File(files, "progress.sqlite");
        PhoneHost.check(PhoneHost.storedInt(store, "KEY_PLAY_COUNT_EASY", -1) == 1, "no play counted in " + store);
        System.out.println("frames run on the GL thread: " + frames.get());
        PhoneHost.finish("JVM thread checks passed");
    }

    /** A finger's press, a few moves on the spot and its release, as a touch screen sends them. */
    static void fingerTap(PhoneHost host, float x, float y) throws InterruptedException {
        host.touch("down", x, y);
        for (int i = 0; i < 8; ++i) {
            host.touch("move", x + (i % 2), y);
            Thread.sleep(1);
        }
        host.touch("up", x, y);
    }
}

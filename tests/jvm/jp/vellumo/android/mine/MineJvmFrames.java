package jp.vellumo.android.mine;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * The game as a phone's Java host runs it: a GL thread whose EGL context is current, the library
 * driven only through its natives, the touches sent from another thread. The frames read back must
 * be the pictures the headless runner drew of the same seeded moments (the reference script and
 * its screenshots); after the context is destroyed and made again the same picture comes back.
 * Every sound the runner played reaches the Java side, on the GL thread, and so do the game's host
 * calls; the bridge's own sound entries play on the thread that calls them.
 *
 * Arguments: libmine.so, the built assets, the reference folder (frames.txt, its pictures and
 * frames.sounds) and a writable folder (emptied first). The seed, the frame time and the ad server
 * of the reference run are the test hooks mine.test.* (README.md).
 */
public final class MineJvmFrames {
    public static void main(String[] args) throws Exception {
        PhoneHost.exitWithUsageIf(args.length != 4,
                                  "MineJvmFrames LIBMINE ASSETS REFERENCE_DIR WRITABLE_DIR");
        // The headless reference runs offline: no network, no video, no banner content.
        PhoneHost.offline();
        File reference = new File(args[2]);
        PhoneHost host = new PhoneHost(args[0], args[1], PhoneHost.emptyFolder(new File(args[3])));
        host.start(true);
        if (!host.hasContext) PhoneHost.finish("no GL context: nothing to compare");

        host.replay(new File(reference, "frames.txt"), reference);
        List<String> sounds = host.recording.sounds();
        List<String> expected = Files.readAllLines(new File(reference, "frames.sounds").toPath(), StandardCharsets.UTF_8);
        PhoneHost.check(!expected.isEmpty(), "the reference run played no sound");
        PhoneHost.check(sounds.equals(expected), "sounds on the Java side " + sounds + ", the runner played " + expected);
        host.checkEngineCallsOnGlThread();
        for (String c : Tolvarin.takeCalls())
            PhoneHost.check(c.endsWith("@" + PhoneHost.GL_THREAD), "a host call of the game on another thread: " + c);

        // The surface goes with its context; a new one comes and renderer init runs again.
        host.frames(1);
        int[] before = host.readPixels();
        host.onGl(() -> {
            JvmGl.destroy();
            PhoneHost.check(JvmGl.create(PhoneHost.WIDTH, PhoneHost.HEIGHT), "a new EGL context after the old one was destroyed");
            host.renderer.nativeInit(PhoneHost.WIDTH, PhoneHost.HEIGHT);
            host.renderer.nativeOnSurfaceChanged(PhoneHost.WIDTH, PhoneHost.HEIGHT);
            host.renderer.nativeRender();
        });
        PhoneHost.compare(host.readPixels(), PhoneHost.toImage(before), "the frame after the context was made again");
        PhoneHost.check(!Arrays.equals(before, new int[before.length]), "the frame before the context went is empty");
        frameDamageAsAHostReadsIt(host);

        measureFrames(host);
        newRendererThreadTakesOver(host);

        // The host's own sound entries, from its UI thread: the looping music and the button.
        Tolvarin.nativePlayBgm();
        Tolvarin.nativePushSE();
        List<String> calls = host.recording.calls();
        List<String> threads = host.recording.threads();
        int music = calls.lastIndexOf("music|seisen.mp3|true");
        PhoneHost.check(music >= 0, "looping music on the Java side: " + calls);
        PhoneHost.check(music < 0 || threads.get(music).equals(Thread.currentThread().getName()),
                "the music started on the thread that called nativePlayBgm");
        PhoneHost.check(calls.get(calls.size() - 1).equals("effect|button.mp3"), "the button effect: " + calls);
        PhoneHost.finish("JVM frame checks passed");
    }

    /**
     * A surface view attached again makes a new renderer thread: its nativeInit takes the frames
     * over, with the same picture, and the old thread's nativeRender does nothing from then on.
     */
    static void newRendererThreadTakesOver(PhoneHost host) throws Exception {
        host.frames(1);
        int[] picture = host.readPixels();
        host.onGl(JvmGl::destroy);
        ExecutorService second = Executors.newSingleThreadExecutor(r -> new Thread(r, "GLThread2"));
        int[] frame = second.submit(() -> {
            PhoneHost.check(JvmGl.create(PhoneHost.WIDTH, PhoneHost.HEIGHT), "a context on the new renderer thread");
            host.renderer.nativeInit(PhoneHost.WIDTH, PhoneHost.HEIGHT);
            host.renderer.nativeOnSurfaceChanged(PhoneHost.WIDTH, PhoneHost.HEIGHT);
            host.renderer.nativeRender();
            return JvmGl.readPixels();
        }).get();
        PhoneHost.compare(frame, PhoneHost.toImage(picture), "the frame of the new renderer thread");
        PhoneHost.check(!host.onGl(() -> host.renderer.nativeRender()), "the old renderer thread still drew");
        second.submit(() -> host.renderer.nativeRender()).get();
    }

    /**
     * The damage a host passes to a swap with damage: the whole surface for the first picture of a
     * new context, nothing for a frame that drew nothing (though the frame before drew), unknown off
     * the GL thread; an array too short for the rectangles learns their count and is left as it was.
     */
    static void frameDamageAsAHostReadsIt(PhoneHost host) {
        int[] rects = new int[16];
        int count = host.onGl(() -> host.renderer.nativeFrameDamage(rects));
        PhoneHost.check(count == 1 && rects[0] == 0 && rects[1] == 0 && rects[2] == PhoneHost.WIDTH && rects[3] == PhoneHost.HEIGHT,
                "the first picture of a new context damages the whole surface: " + count + " " + Arrays.toString(rects));
        int[] tooShort = {7, 7, 7};
        PhoneHost.check(host.onGl(() -> host.renderer.nativeFrameDamage(tooShort)) == 1 && tooShort[0] == 7,
                "a short array is told the count and left alone: " + Arrays.toString(tooShort));
        PhoneHost.check(host.renderer.nativeFrameDamage(rects) == -1, "off the GL thread the damage is unknown");
        boolean drew = host.onGl(() -> host.renderer.nativeRender());
        int still = host.onGl(() -> host.renderer.nativeFrameDamage(null));
        PhoneHost.check(drew || still == 0, "a frame that drew nothing reports damage: " + still);
    }

    /** The busiest moment of this run (the opened board) through nativeRender, frame by frame. */
    static void measureFrames(PhoneHost host) {
        final int n = 240;
        host.onGl(() -> {
            for (int i = 0; i < 10; ++i) host.renderer.nativeRender();
            JvmGl.finish();
            long start = System.nanoTime();
            for (int i = 0; i < n; ++i) {
                host.renderer.nativeRender();
                JvmGl.finish();  // the frame's drawing done, as a swap would wait for it
            }
            double ms = (System.nanoTime() - start) / 1e6 / n;
            System.out.printf("nativeRender + glFinish on the opened EASY board: %.3f ms a frame over %d frames%n", ms, n);
        });
    }
}

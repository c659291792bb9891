package jp.vellumo.android.mine;

import ember.lib.EmberRenderer;
import ember.lib.EmberServices;
import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * The game as a phone's Java host runs it: a GL thread whose EGL context is current, the library
 * driven only through the natives of the engine's renderer class, and the engine's Java side
 * (EmberServices) answered by this host. The frames read back must be the pictures the headless
 * runner drew of the same seeded moments (the reference script and its screenshots); after the
 * context is destroyed and made again the same picture comes back. The Java side must receive
 * the command messages, every sound the game plays, and the end of the application.
 *
 * Arguments: libmine.so, the test probe library, the GL helper library, the built assets and the
 * folder holding the reference (frames.txt and its pictures). The store file is named by
 * MINE_STORE_PATH and removed first.
 */
public final class MineJvmFrames {
    private static final int WIDTH = 810, HEIGHT = 1438;
    /** Largest difference of one colour channel between the two pictures. */
    private static final int TOLERANCE = 2;

    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    /** What the host receives from the engine's Java side, in order. */
    static final class RecordingHost implements EmberServices.Host {
        final List<String> calls = new ArrayList<>();
        final List<String> sounds = new ArrayList<>();  // file names of effects and music played
        int ends = 0;

        private static String fileName(String path) { return path.substring(path.lastIndexOf('/') + 1); }

        @Override public synchronized void showMessageBox(String title, String text) { calls.add(title + "|" + text); }
        @Override public synchronized void endApplication() { ++ends; }
        @Override public synchronized void preloadEffect(String path) { calls.add("preload|" + fileName(path)); }
        @Override public synchronized int playEffect(String path, float volume) {
            sounds.add(fileName(path));
            return sounds.size();
        }
        @Override public synchronized void stopEffect(int id) { calls.add("stop|" + id); }
        @Override public synchronized void playBackgroundMusic(String path, boolean loop) {
            sounds.add(fileName(path));
            calls.add("music|" + fileName(path) + "|" + loop);
        }
        @Override public synchronized void stopBackgroundMusic() { calls.add("music stop"); }
        @Override public synchronized void setBackgroundMusicVolume(float volume) { calls.add("music volume|" + volume); }
        @Override public synchronized void setEffectsVolume(float volume) { calls.add("effects volume|" + volume); }
    }

    public static void main(String[] args) throws Exception {
        String store = System.getenv("MINE_STORE_PATH");
        if (args.length != 5 || store == null) {
            System.err.println("usage: MINE_STORE_PATH=FILE MineJvmFrames LIBMINE PROBE GLHELPER ASSETS REFERENCE_DIR");
            System.exit(2);
        }
        for (String suffix : new String[] {"", "-journal", "-wal", "-shm"}) new File(store + suffix).delete();
        RecordingHost host = new RecordingHost();
        EmberServices.setHost(host);
        System.load(args[0]);
        System.load(args[1]);
        System.load(args[2]);

        // The headless reference runs offline: no network, no video, no banner content.
        Tolvarin.netConnected = 0;
        Tolvarin.zaiko = 0;
        Tolvarin.adResponse = 0;

        final String assets = args[3];
        final File reference = new File(args[4]);
        Throwable[] thrown = new Throwable[1];
        Thread gl = new Thread(() -> {
            try {
                runOnGlThread(host, assets, reference);
            } catch (Throwable t) {
                thrown[0] = t;
            }
        }, "GLThread");
        gl.start();
        gl.join();
        if (thrown[0] != null) {
            thrown[0].printStackTrace();
            failures.add("the GL thread threw " + thrown[0]);
        }
        if (!failures.isEmpty()) {
            for (String f : failures) System.err.println("FAILED: " + f);
            System.exit(1);
        }
        System.out.println("JVM frame checks passed");
    }

    static void runOnGlThread(RecordingHost host, String assets, File reference) throws Exception {
        if (!JvmGl.create(WIDTH, HEIGHT)) {
            check(false, "no EGL pbuffer context on this machine");
            return;
        }
        EmberServices.nativeSetSearchPath(assets);
        JvmProbe.setAdServer("http://127.0.0.1:9/");  // a closed loopback port, as the reference run has
        JvmProbe.setLanguage("en");
        JvmProbe.seedRandom(7);  // what the reference run's --seed 7 does before the game starts
        JvmProbe.setFixedFrameTime(1f / 60);  // the reference runs on simulated time
        EmberRenderer renderer = new EmberRenderer();
        renderer.nativeInit(WIDTH, HEIGHT);
        renderer.nativeOnSurfaceChanged(WIDTH, HEIGHT);

        int[] board = null, opened = null;
        for (String line : Files.readAllLines(new File(reference, "frames.txt").toPath(), StandardCharsets.UTF_8)) {
            String[] w = line.trim().split("\\s+");
            if (w.length == 0 || w[0].isEmpty() || w[0].startsWith("#")) continue;
            switch (w[0]) {
                case "frames": frames(renderer, Integer.parseInt(w[1])); break;
                case "wait": frames(renderer, (int) Math.round(Double.parseDouble(w[1]) * 60)); break;
                case "tap":
                case "down":
                case "move":
                case "up": touch(renderer, w[0], Float.parseFloat(w[1]), Float.parseFloat(w[2])); break;
                case "screenshot": {
                    int[] frame = JvmGl.readPixels();
                    String name = new File(w[1]).getName();
                    compare(frame, ImageIO.read(new File(reference, name)), name);
                    if (name.equals("board.png")) board = frame;
                    if (name.equals("opened.png")) opened = frame;
                    break;
                }
                default: check(false, "a reference line this replay does not know: " + line);
            }
        }
        check(board != null && opened != null, "the reference shows the board before and after the tap");
        if (board != null && opened != null) {
            check(!Arrays.equals(board, opened), "the tap in pixels changed nothing on the next frames");
            check(JvmProbe.openedPanels() > 0, "the tap in pixels opened no panel");
        }

        // The surface goes with its context; a new one comes and renderer init runs again.
        renderer.nativeRender();
        int[] before = JvmGl.readPixels();
        JvmGl.destroy();
        check(JvmGl.create(WIDTH, HEIGHT), "a new EGL context after the old one was destroyed");
        renderer.nativeInit(WIDTH, HEIGHT);
        renderer.nativeOnSurfaceChanged(WIDTH, HEIGHT);
        renderer.nativeRender();
        compare(JvmGl.readPixels(), toImage(before), "the frame after the context was made again");

        measureFrames(renderer);
        javaSideReceivesEverything(host, renderer);
    }

    static void frames(EmberRenderer renderer, int n) {
        for (int i = 0; i < n; ++i) renderer.nativeRender();
    }

    /** A script's design point (810 x 1438, origin bottom left) as a surface pixel. */
    static void touch(EmberRenderer renderer, String kind, float x, float y) {
        float px = x, py = HEIGHT - y;  // the surface is the design size: scale 1, no bars
        switch (kind) {
            case "tap":
                renderer.nativeTouchesBegin(0, px, py);
                renderer.nativeTouchesEnd(0, px, py);
                break;
            case "down": renderer.nativeTouchesBegin(0, px, py); break;
            case "move": renderer.nativeTouchesMove(0, px, py); break;
            default: renderer.nativeTouchesEnd(0, px, py); break;
        }
    }

    static BufferedImage toImage(int[] argb) {
        BufferedImage img = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_ARGB);
        img.setRGB(0, 0, WIDTH, HEIGHT, argb, 0, WIDTH);
        return img;
    }

    static void compare(int[] frame, BufferedImage expected, String what) {
        if (expected == null || expected.getWidth() != WIDTH || expected.getHeight() != HEIGHT) {
            check(false, what + ": no reference picture of " + WIDTH + "x" + HEIGHT);
            return;
        }
        int worst = 0, differing = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                int a = frame[y * WIDTH + x], b = expected.getRGB(x, y);
                int d = 0;
                for (int shift = 0; shift <= 16; shift += 8)
                    d = Math.max(d, Math.abs(((a >> shift) & 0xff) - ((b >> shift) & 0xff)));
                if (d > 0) ++differing;
                worst = Math.max(worst, d);
            }
        check(worst <= TOLERANCE, what + ": " + differing + " pixels differ, by up to " + worst);
    }

    /** The busiest moment of this run (the opened board) through nativeRender, frame by frame. */
    static void measureFrames(EmberRenderer renderer) {
        final int n = 240;
        frames(renderer, 10);
        JvmGl.finish();
        long start = System.nanoTime();
        for (int i = 0; i < n; ++i) {
            renderer.nativeRender();
            JvmGl.finish();  // the frame's drawing done, as a swap would wait for it
        }
        double ms = (System.nanoTime() - start) / 1e6 / n;
        System.out.printf("nativeRender + glFinish on the opened EASY board: %.3f ms a frame over %d frames%n", ms, n);
    }

    static void javaSideReceivesEverything(RecordingHost host, EmberRenderer renderer) {
        // Every sound the game started (the launch's and the tap's) reached the Java side.
        List<String> played = Arrays.asList(JvmProbe.playedSounds());
        synchronized (host) {
            check(!played.isEmpty(), "the game played no sound");
            check(played.equals(host.sounds), "sounds on the Java side " + host.sounds + ", played " + played);
        }
        Tolvarin.nativePlayBgm();
        Tolvarin.nativePushSE();
        JvmProbe.sendCommand("review@", "https://play.google.com/store/apps/details?id=jp.vellumo.android.mine");
        JvmProbe.sendCommand("tweetimg@", "Cleared EASY stage 1 #mine");
        synchronized (host) {
            check(host.calls.contains("music|seisen.mp3|true"), "looping music on the Java side: " + host.calls);
            check(host.sounds.get(host.sounds.size() - 1).equals("button.mp3"), "the button effect: " + host.sounds);
            check(host.calls.contains("command|review@https://play.google.com/store/apps/details?id=jp.vellumo.android.mine"),
                    "the review command, exactly: " + host.calls);
            check(host.calls.contains("command|tweetimg@Cleared EASY stage 1 #mine"), "the share command, exactly: " + host.calls);
            check(host.ends == 0, "an end before the director ended");
        }
        JvmProbe.endDirector();
        renderer.nativeRender();
        renderer.nativeRender();
        synchronized (host) {
            check(host.ends == 1, "ends reported to the Java side after the director ended: " + host.ends);
        }
    }
}

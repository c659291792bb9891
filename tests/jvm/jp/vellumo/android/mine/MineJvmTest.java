package jp.vellumo.android.mine;

import com.sun.net.httpserver.HttpServer;
import ember.lib.EmberRenderer;
import ember.lib.EmberServices;
import java.io.File;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Loads the game library into this JVM as the Java host does and checks both directions of the
 * bridge: the native entries against the store, and the game's host calls reaching the static
 * methods of Tolvarin, from Java threads and from a native thread the JVM did not start.
 *
 * Then it drives the game as the host's GL renderer thread does, through the natives of the
 * engine's renderer class: the start, frames, touches, surface sizes, pause and resume.
 *
 * Arguments: the game library (libmine.so) and the test helper library. The store file is
 * named by the environment variable MINE_STORE_PATH; it is removed first for a fresh store. The
 * system property mine.assets names the built assets; without it the game is not started.
 */
public final class MineJvmTest {
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private static void checkEq(long expected, long actual, String what) {
        check(expected == actual, what + ": expected " + expected + ", got " + actual);
    }

    /** Host call names, without the thread each was made on. */
    private static List<String> names(List<String> calls) {
        List<String> out = new ArrayList<>();
        for (String c : calls) out.add(c.substring(0, c.indexOf('@')));
        return out;
    }

    public static void main(String[] args) throws Exception {
        String store = System.getenv("MINE_STORE_PATH");
        if (args.length != 2 || store == null) {
            System.err.println("usage: MINE_STORE_PATH=FILE MineJvmTest LIBMINE PROBE");
            System.exit(2);
        }
        for (String suffix : new String[] {"", "-journal", "-wal", "-shm"}) new File(store + suffix).delete();

        System.load(args[0]);  // JNI_OnLoad hands the VM to the game
        System.load(args[1]);  // the probe opens the test store as it loads

        freshStoreAnswersDefaults();
        hostCallsReachJava(false);
        hostCallsReachJava(true);
        failedLookupsAnswerZero();
        throwingHostLeavesNothingPending();
        rectangleHideAsksNetworkThenHides();
        storedValuesAreAnswered();
        randomStaysInRange();
        soundEntriesPlayWhateverTheSwitch();
        concurrentEntriesLoseNothing();
        rendererEntriesDriveTheGame(System.getProperty("mine.assets"));  // last: the game runs from here on

        if (!failures.isEmpty()) {
            for (String f : failures) System.err.println("FAILED: " + f);
            System.exit(1);
        }
        System.out.println("JVM bridge checks passed");
    }

    static void freshStoreAnswersDefaults() {
        checkEq(50, Tolvarin.nativeAdRatio(), "nativeAdRatio on a fresh store");
        checkEq(50, Tolvarin.nativeAdRatio3(), "nativeAdRatio3 on a fresh store");
        checkEq(50, Tolvarin.nativeAdRatio4(), "nativeAdRatio4 on a fresh store");
        checkEq(50, Tolvarin.nativeAdRatio5(), "nativeAdRatio5 on a fresh store");
        checkEq(3, Tolvarin.nativeAdRatio7(), "nativeAdRatio7 on a fresh store");
        checkEq(3, Tolvarin.nativeAdRatio8(), "nativeAdRatio8 on a fresh store");
        checkEq(0, Tolvarin.nativeGetHiScore(), "nativeGetHiScore on a fresh store");
        checkEq(0, Tolvarin.nativeGetHiStage(), "nativeGetHiStage on a fresh store");
        check(!JvmProbe.storeHasKey("KEY_AD_RATIO"), "reading a default writes nothing");

        checkEq(1, Tolvarin.nativeSetGreeCnt(), "nativeSetGreeCnt answers 1");
        checkEq(1, JvmProbe.storeGetInt("KEY_GREE_REWARD_CNT", -1), "nativeSetGreeCnt stores 1");
    }

    static void hostCallsReachJava(boolean onNativeThread) {
        String where = onNativeThread ? " (native thread)" : " (Java thread)";
        Tolvarin.takeCalls();
        Tolvarin.netConnected = 1;
        Tolvarin.googlePlayBuild = 0;
        Tolvarin.density = 137;
        Tolvarin.adResponse = 1;
        Tolvarin.zaiko = 1;
        Tolvarin.movieShow = 1;
        int[] r = JvmProbe.callEveryHostCall(onNativeThread);
        check(Arrays.equals(new int[] {1, 0, 137, 1, 1, 1}, r), "int host answers" + where + ": " + Arrays.toString(r));
        List<String> calls = Tolvarin.takeCalls();
        // The bridge's own table gives the names and their order.
        List<String> expected = new ArrayList<>();
        for (String entry : JvmProbe.hostMethodTable()) expected.add(entry.substring(0, entry.indexOf(' ')));
        check(expected.size() == 14, "host methods in the bridge's table: " + expected);
        check(expected.equals(names(calls)), "host calls in order" + where + ": " + calls);
        String javaThread = Thread.currentThread().getName();
        for (String c : calls) {
            boolean sameThread = c.endsWith("@" + javaThread);
            check(onNativeThread != sameThread, "host call made on the expected thread" + where + ": " + c);
        }
    }

    static void failedLookupsAnswerZero() {
        for (boolean nativeThread : new boolean[] {false, true}) {
            String where = nativeThread ? " (native thread)" : " (Java thread)";
            checkEq(0, JvmProbe.callHostInt("noSuchHostMethod", "()I", nativeThread), "missing method" + where);
            checkEq(0, JvmProbe.callHostInt("wrongSignature", "()I", nativeThread), "another signature" + where);
            checkEq(0, JvmProbe.callHostInt("getDensity", "()J", nativeThread), "int method asked as long" + where);
            check(!JvmProbe.callHostVoid("noSuchHostMethod", "()V", nativeThread), "missing void method" + where);
            check(!JvmProbe.callHostVoid("isZaiko", "()V", nativeThread), "int method asked as void" + where);
            check(JvmProbe.callHostVoid("wrongSignature", "()V", nativeThread), "its own signature still reached" + where);
        }
        Tolvarin.takeCalls();
    }

    static void throwingHostLeavesNothingPending() {
        Tolvarin.throwing = true;
        try {
            int[] r = JvmProbe.callEveryHostCall(false);
            check(Arrays.equals(new int[] {0, 0, 0, 0, 0, 0}, r), "throwing host answers 0: " + Arrays.toString(r));
            checkEq(0, JvmProbe.callHostInt("isZaiko", "()I", true), "throwing host on a native thread");
        } catch (Throwable t) {
            check(false, "an exception of a host method reached Java: " + t);
        } finally {
            Tolvarin.throwing = false;
            Tolvarin.takeCalls();
        }
    }

    static void rectangleHideAsksNetworkThenHides() {
        Tolvarin.netConnected = 0;
        Tolvarin.takeCalls();
        JvmProbe.hideRectangleAd();
        check(Arrays.asList("isNetConneted", "imobileAdRectHidden").equals(names(Tolvarin.takeCalls())),
                "offline the rectangle is still hidden");
        Tolvarin.netConnected = 1;
    }

    static void storedValuesAreAnswered() {
        String[] keys = {"KEY_AD_RATIO", "KEY_AD_RATIO3", "KEY_AD_RATIO4", "KEY_AD_RATIO5", "KEY_AD_INTS_RATIO7",
                "KEY_AD_INTS_RATIO8", "HighScore", "HighStage"};
        for (int i = 0; i < keys.length; ++i) JvmProbe.storeSetInt(keys[i], 10 + i);
        int[] got = {Tolvarin.nativeAdRatio(), Tolvarin.nativeAdRatio3(), Tolvarin.nativeAdRatio4(),
                Tolvarin.nativeAdRatio5(), Tolvarin.nativeAdRatio7(), Tolvarin.nativeAdRatio8(),
                Tolvarin.nativeGetHiScore(), Tolvarin.nativeGetHiStage()};
        for (int i = 0; i < keys.length; ++i) checkEq(10 + i, got[i], "entry for stored " + keys[i]);
    }

    static void randomStaysInRange() {
        boolean[] seen = new boolean[100];
        for (int i = 0; i < 20000; ++i) {
            int r = Tolvarin.nativeAdRandom();
            if (r < 0 || r > 99) {
                check(false, "nativeAdRandom out of 0..99: " + r);
                return;
            }
            seen[r] = true;
        }
        int distinct = 0;
        for (boolean s : seen) if (s) ++distinct;
        check(distinct > 90, "nativeAdRandom covers its range, saw " + distinct + " values");
    }

    static void soundEntriesPlayWhateverTheSwitch() {
        JvmProbe.storeSetInt("key_sound_onoff", 0);
        int before = JvmProbe.playedSounds().length;
        Tolvarin.nativePushSE();
        Tolvarin.nativePushSERank();
        checkEq(1, Tolvarin.nativePlayBgm(), "nativePlayBgm answers 1");
        List<String> played = Arrays.asList(JvmProbe.playedSounds());
        check(played.subList(before, played.size()).equals(Arrays.asList("button.mp3", "button.mp3", "seisen.mp3")),
                "sound entries play with sound off: " + played);
        Tolvarin.nativeCloseWebView();
        Tolvarin.nativeCloseWebViewRank();
    }

    static void concurrentEntriesLoseNothing() throws InterruptedException {
        final int writes = 300;
        JvmProbe.storeSetInt("KEY_GREE_REWARD_CNT", 0);
        JvmProbe.startGameWriter("JVM_GAME_KEY_", writes);
        AtomicInteger bad = new AtomicInteger();
        List<Thread> threads = new ArrayList<>();
        for (int t = 0; t < 4; ++t) {
            Thread th = new Thread(() -> {
                for (int i = 0; i < 300; ++i) {
                    int ratio = Tolvarin.nativeAdRatio();
                    // Either the value stored before the writer started or one it wrote.
                    if (ratio != 10 && (ratio < 1000 || ratio >= 1000 + writes)) bad.incrementAndGet();
                    if (Tolvarin.nativeSetGreeCnt() != 1) bad.incrementAndGet();
                    int r = Tolvarin.nativeAdRandom();
                    if (r < 0 || r > 99) bad.incrementAndGet();
                }
            }, "host-" + t);
            threads.add(th);
            th.start();
        }
        for (Thread th : threads) th.join();
        JvmProbe.joinGameWriter();
        checkEq(0, bad.get(), "answers out of place during concurrent calls");
        int lost = 0;
        for (int i = 0; i < writes; ++i)
            if (JvmProbe.storeGetInt("JVM_GAME_KEY_" + i, -1) != i) ++lost;
        checkEq(0, lost, "game writes lost during concurrent native calls");
        checkEq(1000 + writes - 1, Tolvarin.nativeAdRatio(), "last ratio the game wrote");
        checkEq(1, JvmProbe.storeGetInt("KEY_GREE_REWARD_CNT", -1), "reward count after concurrent calls");
    }

    /** The six ad values the host reads, in the order of the entries. */
    static int[] adValues() {
        return new int[] {Tolvarin.nativeAdRatio(), Tolvarin.nativeAdRatio3(), Tolvarin.nativeAdRatio4(),
                Tolvarin.nativeAdRatio5(), Tolvarin.nativeAdRatio7(), Tolvarin.nativeAdRatio8()};
    }

    /** A loopback ad-value server: "?id=N" is answered with N + 50. */
    static HttpServer adValueServer() throws java.io.IOException {
        HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/", exchange -> {
            String query = exchange.getRequestURI().getQuery();
            byte[] body = new byte[0];
            int status = 404;
            if (query != null && query.matches("id=\\d{1,3}")) {
                body = String.valueOf(Integer.parseInt(query.substring(3)) + 50).getBytes(StandardCharsets.US_ASCII);
                status = 200;
            }
            exchange.sendResponseHeaders(status, body.length);
            try (OutputStream out = exchange.getResponseBody()) {
                out.write(body);
            }
        });
        server.start();
        return server;
    }

    static void rendererEntriesDriveTheGame(String assets) throws Exception {
        EmberRenderer renderer = new EmberRenderer();
        // Before the game has started every entry does nothing.
        renderer.nativeOnSurfaceChanged(1080, 1920);
        renderer.nativeRender();
        renderer.nativeTouchesBegin(0, 405, 719);
        renderer.nativeTouchesMove(0, 400, 719);
        renderer.nativeTouchesEnd(0, 400, 719);
        renderer.nativeTouchesCancel(0, 400, 719);
        renderer.nativeOnPause();
        renderer.nativeOnResume();
        renderer.nativeRender();
        checkEq(0, JvmProbe.directorFrames(), "frames run before the game started");
        checkEq(-1, JvmProbe.openedPanels(), "a play screen before the game started");
        if (assets == null) {
            System.out.println("no built assets (mine.assets): the game is not started");
            return;
        }
        if (!new File(assets, "stage_easy.json").isFile()) {
            check(false, "no stage table in the assets at " + assets);
            return;
        }

        HttpServer server = adValueServer();
        try {
            EmberServices.nativeSetSearchPath(assets);  // the engine's Java side names the data folder
            JvmProbe.setAdServer("http://127.0.0.1:" + server.getAddress().getPort() + "/");
            renderer.nativeInit(810, 1438);  // no GL context here: the game draws through the null renderer
            check("SplashScene".equals(JvmProbe.runningScreen()), "the game opens on the splash: " + JvmProbe.runningScreen());

            // Frames: a few dozen, and on until the eight ad-value answers have reached the game
            // (the game takes one finished transfer a frame).
            JvmProbe.startFrameClock();
            int[] served = {61, 63, 64, 65, 67, 68};
            long first = System.nanoTime(), deadline = first + 20_000_000_000L;
            int frames = 0;
            while (frames < 36 || (!Arrays.equals(served, adValues()) && System.nanoTime() < deadline)) {
                renderer.nativeRender();
                ++frames;
                Thread.sleep(2);
            }
            double elapsed = (System.nanoTime() - first) / 1e9;
            check(Arrays.equals(served, adValues()), "ad values after frames: " + Arrays.toString(adValues()));
            checkEq(frames, JvmProbe.directorFrames(), "director frames after " + frames + " nativeRender calls");
            float[] dts = JvmProbe.takeFrameTimes();
            double sum = 0;
            for (float dt : dts) {
                check(dt >= 0 && dt <= 0.25f, "frame time out of 0..0.25 s: " + dt);
                sum += dt;
            }
            check(dts.length > 0 && dts[0] == 0f, "the first frame, with none before it, plays no time");
            check(sum > 0 && sum <= elapsed + 1e-3, "game time " + sum + " s in " + elapsed + " s of real time");

            Thread.sleep(600);
            renderer.nativeRender();
            dts = JvmProbe.takeFrameTimes();
            check(dts.length == 1 && dts[0] == 0.25f, "a frame after a 0.6 s stall plays 0.25 s: " + Arrays.toString(dts));

            toEasyPlayScreen(renderer);
            checkEq(0, JvmProbe.openedPanels(), "the EASY play screen opens with every panel closed");

            letterboxBarsReachNothing(renderer);

            // The first opening tap, at the centre of the board.
            renderer.nativeTouchesBegin(0, 405, 719);
            renderer.nativeTouchesEnd(0, 405, 719);
            checkEq(1, JvmProbe.storeGetInt("KEY_PLAY_COUNT_EASY", 0), "EASY play count after the first tap");
            for (int i = 0; i < 10; ++i) renderer.nativeRender();
            int opened = JvmProbe.openedPanels();
            check(opened > 0, "panels opened by the first tap: " + opened);

            // The surface is created again: GL resources reload, the running game stays as it was.
            renderer.nativeInit(810, 1438);
            for (int i = 0; i < 10; ++i) renderer.nativeRender();
            checkEq(opened, JvmProbe.openedPanels(), "opened panels after the surface came back");
            checkEq(1, JvmProbe.storeGetInt("KEY_PLAY_COUNT_EASY", 0), "EASY play count after the surface came back");

            pauseStopsFramesAndGameTime(renderer);

            // A cancelled finger; a cancel or end of a finger never down.
            renderer.nativeTouchesBegin(6, 405, 250);
            renderer.nativeTouchesCancel(6, 405, 250);
            renderer.nativeTouchesEnd(6, 405, 250);
            renderer.nativeTouchesCancel(7, 405, 250);
            renderer.nativeRender();
        } finally {
            server.stop(0);
            Tolvarin.takeCalls();
        }
    }

    /** From the splash to the title menu on real time, then the EASY button, as a player does. */
    static void toEasyPlayScreen(EmberRenderer renderer) throws InterruptedException {
        long deadline = System.nanoTime() + 10_000_000_000L;
        while (!"Top".equals(JvmProbe.runningScreen()) && System.nanoTime() < deadline) {
            renderer.nativeRender();
            Thread.sleep(20);
        }
        check("Top".equals(JvmProbe.runningScreen()), "the splash fades into the title menu: " + JvmProbe.runningScreen());
        // The EASY button's centre, design (215, 669), in the 810 x 1438 frame's pixels (y down).
        renderer.nativeTouchesBegin(0, 215, 1438 - 669);
        renderer.nativeTouchesEnd(0, 215, 1438 - 669);
        renderer.nativeRender();
        check("GScene".equals(JvmProbe.runningScreen()), "the EASY button opens the play screen: " + JvmProbe.runningScreen());
    }

    /** On a wider surface the design area is centred between bars, which reach nothing. */
    static void letterboxBarsReachNothing(EmberRenderer renderer) {
        renderer.nativeOnSurfaceChanged(1620, 1438);  // scale 1, bars 405 px wide left and right
        renderer.nativeTouchesBegin(1, 300, 719);
        check(!JvmProbe.playScreenTouching(), "a press in the left bar reached the play screen");
        renderer.nativeTouchesMove(1, 810, 719);
        renderer.nativeTouchesEnd(1, 810, 719);
        checkEq(0, JvmProbe.openedPanels(), "panels opened by a finger that slid from the bar onto the board");

        // Above the board (design 405, 1188), then off into the right bar.
        renderer.nativeTouchesBegin(2, 810, 250);
        check(JvmProbe.playScreenTouching(), "a press inside the design area reaches the play screen");
        renderer.nativeTouchesMove(2, 1400, 250);
        renderer.nativeTouchesEnd(2, 1400, 250);
        check(!JvmProbe.playScreenTouching(), "a finger lifted in the right bar still ends its touch");
        checkEq(0, JvmProbe.openedPanels(), "panels opened by the finger lifted in the bar");

        float[][] notPoints = {{Float.NaN, 719}, {810, Float.NaN}, {Float.POSITIVE_INFINITY, 250},
                {810, Float.NEGATIVE_INFINITY}};
        for (float[] p : notPoints) {
            renderer.nativeTouchesBegin(3, p[0], p[1]);
            check(!JvmProbe.playScreenTouching(), "a press at " + Arrays.toString(p) + " reached the play screen");
            renderer.nativeTouchesEnd(3, p[0], p[1]);
        }

        // A size of no area is no surface: the last good one stays.
        renderer.nativeOnSurfaceChanged(0, -5);
        renderer.nativeTouchesBegin(4, 810, 250);
        check(JvmProbe.playScreenTouching(), "after an empty surface size a press inside reaches the play screen");
        renderer.nativeTouchesEnd(4, 810, 250);
        checkEq(0, JvmProbe.openedPanels(), "panels opened above the board");
        renderer.nativeOnSurfaceChanged(810, 1438);
    }

    /** In the background no frame runs and no game time passes, not even on the way back. */
    static void pauseStopsFramesAndGameTime(EmberRenderer renderer) throws InterruptedException {
        long frames = JvmProbe.directorFrames();
        JvmProbe.takeFrameTimes();
        renderer.nativeOnPause();
        Thread.sleep(300);
        for (int i = 0; i < 5; ++i) renderer.nativeRender();
        checkEq(frames, JvmProbe.directorFrames(), "director frames in the background");
        checkEq(0, JvmProbe.takeFrameTimes().length, "scheduler ticks in the background");
        renderer.nativeOnResume();
        renderer.nativeRender();
        renderer.nativeRender();
        checkEq(frames + 2, JvmProbe.directorFrames(), "director frames after coming back");
        float[] dts = JvmProbe.takeFrameTimes();
        check(dts.length == 2 && dts[0] == 0f, "game time of the first frame back: " + Arrays.toString(dts));
    }
}

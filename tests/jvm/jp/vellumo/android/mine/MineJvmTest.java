package jp.vellumo.android.mine;

import com.sun.net.httpserver.HttpServer;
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
 * The bridge as the Java host uses it: the native entries of Tolvarin against a store prepared as
 * a file in the writable folder before the launch, the host's sound entries whatever the sound
 * switch says, the renderer's natives before the game starts and on the wrong thread, and then
 * the game itself (no GL context: the null renderer draws) fetching its ad values from a loopback
 * server of the test's own while Java threads call the entries, with host methods that throw.
 *
 * Arguments: libmine.so, the built assets (or "-": the game is not started) and a writable
 * folder (emptied first).
 */
public final class MineJvmTest {
    static void checkEq(long expected, long actual, String what) {
        PhoneHost.check(expected == actual, what + ": expected " + expected + ", got " + actual);
    }

    static final String[] RATIO_KEYS = {"KEY_AD_RATIO", "KEY_AD_RATIO3", "KEY_AD_RATIO4", "KEY_AD_RATIO5",
            "KEY_AD_INTS_RATIO7", "KEY_AD_INTS_RATIO8"};

    /** The six ad values the host reads, in the order of the entries. */
    static int[] adValues() {
        return new int[] {Tolvarin.nativeAdRatio(), Tolvarin.nativeAdRatio3(), Tolvarin.nativeAdRatio4(),
                Tolvarin.nativeAdRatio5(), Tolvarin.nativeAdRatio7(), Tolvarin.nativeAdRatio8()};
    }

    public static void main(String[] args) throws Exception {
        PhoneHost.exitWithUsageIf(args.length != 3,
                                  "MineJvmTest LIBMINE ASSETS|- WRITABLE_DIR");
        File files = PhoneHost.emptyFolder(new File(args[2]));
        File store = new File(files, "progress.sqlite");
        PhoneHost.prepareStore(store, RATIO_KEYS[0], 10, RATIO_KEYS[1], 11, RATIO_KEYS[2], 12, RATIO_KEYS[3], 13,
                RATIO_KEYS[4], 14, RATIO_KEYS[5], 15, "HighScore", 16, "HighStage", 17, "key_sound_onoff", 0);
        HttpServer server = adValueServer();
        // A test hook: the launch's ad-value requests go to the loopback server.
        System.setProperty("mine.test.adServer", "http://127.0.0.1:" + server.getAddress().getPort() + "/");
        PhoneHost host = new PhoneHost(args[0], args[1], files);

        storedValuesAreAnswered(store);
        randomStaysInRange();
        soundEntriesPlayWhateverTheSwitch(host);
        rendererEntriesDoNothingBeforeTheStart(host);
        if (args[1].equals("-") || !new File(args[1], "stage_easy.json").isFile()) {
            System.out.println("no built assets: the game is not started");
        } else {
            theGameRunsWhileJavaThreadsCallTheEntries(host, store);
        }
        server.stop(0);
        PhoneHost.finish("JVM bridge checks passed");
    }

    static void storedValuesAreAnswered(File store) throws Exception {
        int[] got = adValues();
        for (int i = 0; i < got.length; ++i) checkEq(10 + i, got[i], "entry for the stored " + RATIO_KEYS[i]);
        checkEq(16, Tolvarin.nativeGetHiScore(), "nativeGetHiScore of the stored HighScore");
        checkEq(17, Tolvarin.nativeGetHiStage(), "nativeGetHiStage of the stored HighStage");
        checkEq(1, Tolvarin.nativeSetGreeCnt(), "nativeSetGreeCnt answers 1");
        checkEq(1, PhoneHost.storedInt(store, "KEY_GREE_REWARD_CNT", -1), "nativeSetGreeCnt stores 1 in the file");
    }

    static void randomStaysInRange() {
        boolean[] seen = new boolean[100];
        for (int i = 0; i < 20000; ++i) {
            int r = Tolvarin.nativeAdRandom();
            if (r < 0 || r > 99) {
                PhoneHost.check(false, "nativeAdRandom out of 0..99: " + r);
                return;
            }
            seen[r] = true;
        }
        int distinct = 0;
        for (boolean s : seen) if (s) ++distinct;
        PhoneHost.check(distinct > 90, "nativeAdRandom covers its range, saw " + distinct + " values");
    }

    /** The stored switch is off; the host's own sounds still play, on the thread that asks. */
    static void soundEntriesPlayWhateverTheSwitch(PhoneHost host) {
        Tolvarin.nativePushSE();
        Tolvarin.nativePushSERank();
        checkEq(1, Tolvarin.nativePlayBgm(), "nativePlayBgm answers 1");
        PhoneHost.check(host.recording.sounds().equals(Arrays.asList("button.mp3", "button.mp3", "seisen.mp3")),
                "sound entries play with sound off: " + host.recording.sounds());
        PhoneHost.check(host.recording.calls().contains("music|seisen.mp3|true"), "the music loops: " + host.recording.calls());
        for (String t : host.recording.threads())
            PhoneHost.check(t.equals(Thread.currentThread().getName()), "a sound entry answered on " + t);
        Tolvarin.nativeCloseWebView();
        Tolvarin.nativeCloseWebViewRank();
    }

    static void rendererEntriesDoNothingBeforeTheStart(PhoneHost host) {
        int calls = host.recording.calls().size();
        Tolvarin.takeCalls();
        host.renderer.nativeOnSurfaceChanged(1080, 1920);
        PhoneHost.check(!host.renderer.nativeRender(), "a frame before the game started drew a picture");
        host.renderer.nativeTouchesBegin(0, 405, 719);
        host.renderer.nativeTouchesMove(0, 400, 719);
        host.renderer.nativeTouchesEnd(0, 400, 719);
        host.renderer.nativeTouchesCancel(0, 400, 719);
        host.renderer.nativeTouchesBeginAs(1, 405, 719, 1);  // a mouse's other buttons and the keys bind too
        host.renderer.nativeTouchesEnd(1, 405, 719);
        host.renderer.nativeKeyDown(7);
        host.renderer.nativeKeyDown(99);
        host.renderer.nativeOnPause();
        host.renderer.nativeOnResume();
        host.renderer.nativeRender();
        checkEq(calls, host.recording.calls().size(), "engine calls before the game started");
        PhoneHost.check(Tolvarin.takeCalls().isEmpty(), "host calls before the game started");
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

    static void theGameRunsWhileJavaThreadsCallTheEntries(PhoneHost host, File store) throws Exception {
        Tolvarin.netConnected = 1;
        host.start(false);  // the GL thread: no context, the null renderer draws nothing

        // Frames on the GL thread until the ad-value answers have reached the game (it takes one
        // finished transfer a frame), while Java threads read them through the entries: each
        // answer is the stored value or the served one.
        int[] served = {61, 63, 64, 65, 67, 68};
        AtomicInteger bad = new AtomicInteger();
        List<Thread> threads = new ArrayList<>();
        final boolean[] done = {false};
        for (int t = 0; t < 4; ++t) {
            Thread th = new Thread(() -> {
                while (!isDone(done)) {
                    int[] v = adValues();
                    for (int i = 0; i < v.length; ++i)
                        if (v[i] != 10 + i && v[i] != served[i]) bad.incrementAndGet();
                    if (Tolvarin.nativeSetGreeCnt() != 1) bad.incrementAndGet();
                    int r = Tolvarin.nativeAdRandom();
                    if (r < 0 || r > 99) bad.incrementAndGet();
                    Tolvarin.nativeCloseWebViewRank();
                }
            }, "host-" + t);
            threads.add(th);
            th.start();
        }
        long deadline = System.nanoTime() + 20_000_000_000L;
        int frames = 0;
        while (frames < 36 || (!Arrays.equals(served, adValues()) && System.nanoTime() < deadline)) {
            host.frames(1);
            ++frames;
            Thread.sleep(2);
        }
        synchronized (done) { done[0] = true; }
        for (Thread th : threads) th.join();
        PhoneHost.check(Arrays.equals(served, adValues()), "ad values after " + frames + " frames: " + Arrays.toString(adValues()));
        checkEq(0, bad.get(), "answers out of place during concurrent calls");
        checkEq(served[0], PhoneHost.storedInt(store, RATIO_KEYS[0], -1), "the fetched ratio in the store file");

        // A second folder named once the game runs is ignored: the store stays where it is.
        File other = new File(store.getParentFile().getParentFile(), "bridge-later");
        PhoneHost.emptyFolder(other).delete();
        EmberServices.nativeSetWritablePath(other.getPath());
        host.frames(3);
        PhoneHost.check(!other.exists(), "a writable folder named after the start was made: " + other);

        // The frame natives belong to the GL thread: called here they do nothing.
        PhoneHost.check(!host.renderer.nativeRender(), "nativeRender on another thread than the GL thread drew");

        // Host methods that throw answer nothing the game trips over, and leave no exception behind.
        Tolvarin.throwing = true;
        host.frames(30);
        Tolvarin.throwing = false;
        host.frames(5);
        for (String c : Tolvarin.takeCalls())
            PhoneHost.check(c.endsWith("@" + PhoneHost.GL_THREAD), "a host call of the game on another thread: " + c);
    }

    static boolean isDone(boolean[] done) {
        synchronized (done) { return done[0]; }
    }
}

package jp.vellumo.android.mine;

import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Loads the game library into this JVM as the Java host does and checks both directions of the
 * bridge: the native entries against the store, and the game's host calls reaching the static
 * methods of Tolvarin, from Java threads and from a native thread the JVM did not start.
 *
 * Arguments: the game library (libmine.so) and the test helper library. The store file is
 * named by the environment variable MINE_STORE_PATH; it is removed first for a fresh store.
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

        System.load(args[0]);  // JNI_OnLoad hands the VM to the game and opens the store
        System.load(args[1]);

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
        List<String> expected = Arrays.asList("isNetConneted", "isAndroidPackageName", "getDensity", "isAdResponse",
                "imobileAdHidden", "imobileAdReDisp", "imobileAdRectHidden", "imobileAdRectReDisp",
                "imobileInterSMenuAdDisp", "imobileWallAdDisp", "isZaiko", "showMovieAd", "isMovieShow",
                "setMovieAdShowOFF");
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
}

package jp.vellumo.android.mine;

import java.util.ArrayList;
import java.util.List;

/**
 * The host class as a Java host declares it: the game's native entries, and the static host
 * methods the game calls, answering what a test sets and recording every call by name.
 */
public final class Tolvarin {
    private Tolvarin() {}

    // Native entries of the game library.
    public static native int nativeAdRatio();
    public static native int nativeAdRatio3();
    public static native int nativeAdRatio4();
    public static native int nativeAdRatio5();
    public static native int nativeAdRatio7();
    public static native int nativeAdRatio8();
    public static native int nativeAdRandom();
    public static native int nativeGetHiScore();
    public static native int nativeGetHiStage();
    public static native int nativeSetGreeCnt();
    public static native int nativePlayBgm();
    public static native void nativePushSE();
    public static native void nativePushSERank();
    public static native void nativeCloseWebView();
    public static native void nativeCloseWebViewRank();

    // Answers of the host methods; tests set them.
    public static volatile int netConnected = 1;
    public static volatile int googlePlayBuild = 1;
    public static volatile int density = 120;
    public static volatile int adResponse = 1;
    public static volatile int zaiko = 1;
    public static volatile int movieShow = 0;
    /** When set, every host method throws after recording its call. */
    public static volatile boolean throwing = false;

    private static final List<String> calls = new ArrayList<>();

    public static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    private static int answer(String name, int value) {
        synchronized (Tolvarin.class) {
            calls.add(name + "@" + Thread.currentThread().getName());
        }
        if (throwing) throw new IllegalStateException("host method " + name + " failed");
        return value;
    }

    // Host methods, spelled as the game looks them up ("isNetConneted" included).
    public static int isNetConneted() { return answer("isNetConneted", netConnected); }
    public static int isAndroidPackageName() { return answer("isAndroidPackageName", googlePlayBuild); }
    public static int getDensity() { return answer("getDensity", density); }
    public static int isAdResponse() { return answer("isAdResponse", adResponse); }
    public static void imobileAdHidden() { answer("imobileAdHidden", 0); }
    public static void imobileAdReDisp() { answer("imobileAdReDisp", 0); }
    public static void imobileAdRectHidden() { answer("imobileAdRectHidden", 0); }
    public static void imobileAdRectReDisp() { answer("imobileAdRectReDisp", 0); }
    public static void imobileInterSMenuAdDisp() { answer("imobileInterSMenuAdDisp", 0); }
    public static void imobileWallAdDisp() { answer("imobileWallAdDisp", 0); }
    public static int isZaiko() { return answer("isZaiko", zaiko); }
    public static void showMovieAd() { answer("showMovieAd", 0); }
    public static int isMovieShow() { return answer("isMovieShow", movieShow); }
    public static void setMovieAdShowOFF() { answer("setMovieAdShowOFF", 0); }

    // Declared with another signature than the game asks for ("()I"): the lookup must fail.
    public static void wrongSignature() { answer("wrongSignature", 0); }
}

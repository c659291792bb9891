package ember.lib;

/**
 * The engine's Java side: the static methods the native engine calls on its GL thread, with the
 * names and signatures of the engine's table (engine/jni/JavaServices.h). A host activity
 * installs its {@link Host} before the surface is created: a phone host shows the message box
 * (and takes a message titled "command" as a request instead), finishes the activity at the end
 * of the application, and plays the sounds. With no host installed every call does nothing.
 */
public final class EmberServices {
    private EmberServices() {}

    /** What a host activity implements. */
    public interface Host {
        void showMessageBox(String title, String text);
        void endApplication();
        void preloadEffect(String path);
        /** An id for stopEffect; 0 when nothing plays. */
        int playEffect(String path, float volume);
        void stopEffect(int id);
        void playBackgroundMusic(String path, boolean loop);
        void stopBackgroundMusic();
        void setBackgroundMusicVolume(float volume);
        void setEffectsVolume(float volume);
    }

    private static volatile Host host;

    public static void setHost(Host h) { host = h; }

    /** The folder the engine finds its data in (a phone host names its unpacked assets). Any thread. */
    public static native void nativeSetSearchPath(String folder);
    /**
     * The one folder the engine writes in (a phone host names its files directory): the saved
     * progress and the shared screenshot live there, and nothing is written anywhere else. Named
     * before the first nativeInit; with none named, progress is kept in memory. Any thread.
     */
    public static native void nativeSetWritablePath(String folder);
    /**
     * The device's language, as a BCP 47 tag (Locale.getDefault().toLanguageTag()): the texts are
     * Japanese for any "ja" tag ("ja", "ja-JP"), English otherwise. Called before the first
     * nativeInit (an app has no LANG or LC_* to go by); with no call the environment decides.
     * Any thread.
     */
    public static native void nativeSetLanguage(String tag);
    /**
     * The folder of the certificates HTTPS trusts, laid out as Android's store (files named by the
     * old subject hash, each a PEM block followed by its text). The library starts with the
     * device's own (/apex/com.android.conscrypt/cacerts where it exists, else
     * /system/etc/security/cacerts), so an app needs no call. Any thread.
     */
    public static native void nativeSetCertificateFolder(String folder);

    // Called by the native engine.
    public static void showMessageBox(String title, String text) {
        Host h = host;
        if (h != null) h.showMessageBox(title, text);
    }

    public static void endApplication() {
        Host h = host;
        if (h != null) h.endApplication();
    }

    public static void preloadEffect(String path) {
        Host h = host;
        if (h != null) h.preloadEffect(path);
    }

    public static int playEffect(String path, float volume) {
        Host h = host;
        return h != null ? h.playEffect(path, volume) : 0;
    }

    public static void stopEffect(int id) {
        Host h = host;
        if (h != null) h.stopEffect(id);
    }

    public static void playBackgroundMusic(String path, boolean loop) {
        Host h = host;
        if (h != null) h.playBackgroundMusic(path, loop);
    }

    public static void stopBackgroundMusic() {
        Host h = host;
        if (h != null) h.stopBackgroundMusic();
    }

    public static void setBackgroundMusicVolume(float volume) {
        Host h = host;
        if (h != null) h.setBackgroundMusicVolume(volume);
    }

    public static void setEffectsVolume(float volume) {
        Host h = host;
        if (h != null) h.setEffectsVolume(volume);
    }
}

package jp.vellumo.android.mine;

import ember.lib.EmberRenderer;
import ember.lib.EmberServices;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.stream.Stream;
import javax.imageio.ImageIO;

/**
 * The test's stand-in for a phone's host activity: it loads libmine.so, names the data folder and
 * the writable folder through EmberServices, answers the engine's Java side (recording every call
 * and the thread it came on), and drives the game only through the renderer's natives: nativeInit
 * and the frames on its GL thread (a Java thread with an EGL pbuffer context of JvmGl's), the
 * touches from the thread that calls {@link #touch} (the "UI thread"). Store state is prepared and
 * read as a file with the sqlite3 command.
 */
final class PhoneHost {
    static final int WIDTH = 810, HEIGHT = 1438;
    /** Largest difference of one colour channel between two pictures of the same moment. */
    static final int TOLERANCE = 2;
    static final String GL_THREAD = "GLThread";
    /** Frames from the launch to the title menu standing still (the logo and the fade done). */
    static final int TITLE_FRAMES = 90;

    private static final List<String> failures = new ArrayList<>();

    /** Ends the program with its usage line (status 2) when its arguments are wrong. */
    static void exitWithUsageIf(boolean wrong, String usage) {
        if (!wrong) return;
        System.err.println("usage: " + usage);
        System.exit(2);
    }

    /** The device offline, as the headless reference runs: no network, no video in stock, no banner content. */
    static void offline() {
        Tolvarin.netConnected = 0;
        Tolvarin.zaiko = 0;
        Tolvarin.adResponse = 0;
    }

    static void check(boolean ok, String what) {
        if (!ok) synchronized (failures) { failures.add(what); }
    }

    /** Prints the failures and exits 1, or prints the passing line and exits 0. */
    static void finish(String passed) {
        synchronized (failures) {
            if (!failures.isEmpty()) {
                for (String f : failures) System.err.println("FAILED: " + f);
                System.exit(1);
            }
        }
        System.out.println(passed);
        System.exit(0);
    }

    /** What the host receives from the engine's Java side, in order, with the thread of each call. */
    static final class Recording implements EmberServices.Host {
        final List<String> calls = new ArrayList<>();   // "kind|args"
        final List<String> sounds = new ArrayList<>();  // file names of effects and music played
        final List<String> threads = new ArrayList<>(); // the thread of each call
        int ends = 0;

        private static String fileName(String path) { return path.substring(path.lastIndexOf('/') + 1); }

        private void add(String call) {
            calls.add(call);
            threads.add(Thread.currentThread().getName());
        }

        @Override public synchronized void showMessageBox(String title, String text) { add(title + "|" + text); }
        @Override public synchronized void endApplication() {
            ++ends;
            add("end");
        }
        @Override public synchronized void preloadEffect(String path) { add("preload|" + fileName(path)); }
        @Override public synchronized int playEffect(String path, float volume) {
            sounds.add(fileName(path));
            add("effect|" + fileName(path));
            return sounds.size();
        }
        @Override public synchronized void stopEffect(int id) { add("stop|" + id); }
        @Override public synchronized void playBackgroundMusic(String path, boolean loop) {
            sounds.add(fileName(path));
            add("music|" + fileName(path) + "|" + loop);
        }
        @Override public synchronized void stopBackgroundMusic() { add("music stop"); }
        @Override public synchronized void setBackgroundMusicVolume(float volume) { add("music volume|" + volume); }
        @Override public synchronized void setEffectsVolume(float volume) { add("effects volume|" + volume); }

        synchronized List<String> calls() { return new ArrayList<>(calls); }
        synchronized List<String> sounds() { return new ArrayList<>(sounds); }
        synchronized List<String> threads() { return new ArrayList<>(threads); }
        synchronized int ends() { return ends; }
        /** The command messages so far ("review@…", "tweetimg@…"). */
        synchronized List<String> commands() {
            List<String> out = new ArrayList<>();
            for (String c : calls)
                if (c.startsWith("command|")) out.add(c.substring("command|".length()));
            return out;
        }
    }

    final Recording recording = new Recording();
    final EmberRenderer renderer = new EmberRenderer();
    private ExecutorService gl = newGlExecutor();

    private static ExecutorService newGlExecutor() {
        return Executors.newSingleThreadExecutor(r -> new Thread(r, GL_THREAD));
    }

    /**
     * The GL thread ends with its context (the surface of a finished activity goes); the next
     * {@link #start} runs on a new thread of the same name, as a new activity's renderer does.
     */
    void newGlThread() {
        onGl(() -> {
            if (hasContext) JvmGl.destroy();
            hasContext = false;
        });
        gl.shutdown();
        gl = newGlExecutor();
    }
    boolean hasContext;

    /** The language tag the host hands over, as a phone's Locale.getDefault().toLanguageTag() gives it. */
    static String languageTag = "en-US";

    /**
     * Loads the library with the recording host installed, hands it the device's language and
     * names the folders, as a phone host does.
     */
    PhoneHost(String library, String assets, File writable) {
        EmberServices.setHost(recording);
        System.load(library);
        EmberServices.nativeSetLanguage(languageTag);
        EmberServices.nativeSetSearchPath(assets);
        if (writable != null) EmberServices.nativeSetWritablePath(writable.getPath());
    }

    /** Runs the task on the GL thread and waits for it. */
    <T> T onGl(Callable<T> task) {
        try {
            return gl.submit(task).get();
        } catch (Exception e) {
            throw new IllegalStateException("the GL thread failed", e);
        }
    }

    void onGl(Runnable task) {
        onGl(() -> {
            task.run();
            return null;
        });
    }

    /** Engine calls before the game started (the library's load, on the thread that loaded it). */
    int callsBeforeStart;

    /** The GL thread makes its context current (when withContext) and starts the game. */
    void start(boolean withContext) {
        callsBeforeStart = recording.calls().size();
        onGl(() -> {
            hasContext = withContext && JvmGl.create(WIDTH, HEIGHT);
            check(!withContext || hasContext, "no EGL pbuffer context on this machine");
            renderer.nativeInit(WIDTH, HEIGHT);
            renderer.nativeOnSurfaceChanged(WIDTH, HEIGHT);
        });
    }

    void frames(int n) {
        onGl(() -> {
            for (int i = 0; i < n; ++i) renderer.nativeRender();
        });
    }

    int[] readPixels() { return onGl(() -> hasContext ? JvmGl.readPixels() : new int[WIDTH * HEIGHT]); }

    /** Every engine call since the game started came on the GL thread. */
    void checkEngineCallsOnGlThread() {
        List<String> calls = recording.calls(), threads = recording.threads();
        for (int i = callsBeforeStart; i < threads.size(); ++i)
            check(threads.get(i).equals(GL_THREAD), "an engine call reached the Java side on " + threads.get(i) + ": " + calls.get(i));
    }

    /** A design point (810 x 1438, origin bottom left) as a surface pixel, from the calling thread. */
    void touch(String kind, float x, float y) {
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

    /**
     * Plays a runner's script in step: frames on the GL thread, touches from this thread (queued
     * by the library for the next frame, where the runner applies its own), and each screenshot
     * compared with the runner's picture of the same name in the reference folder.
     */
    void replay(File script, File reference) throws IOException {
        for (String line : Files.readAllLines(script.toPath(), StandardCharsets.UTF_8)) {
            String[] w = line.trim().split("\\s+");
            if (w.length == 0 || w[0].isEmpty() || w[0].startsWith("#")) continue;
            switch (w[0]) {
                case "frames": frames(Integer.parseInt(w[1])); break;
                case "wait": frames((int) Math.round(Double.parseDouble(w[1]) * 60)); break;
                case "tap":
                case "down":
                case "move":
                case "up": touch(w[0], Float.parseFloat(w[1]), Float.parseFloat(w[2])); break;
                case "screenshot": {
                    String name = new File(w[1]).getName();
                    compare(readPixels(), new File(reference, name), name);
                    break;
                }
                default: check(false, "a script line this replay does not know: " + line);
            }
        }
    }

    void compare(int[] frame, File png, String what) throws IOException {
        if (!hasContext) return;
        compare(frame, ImageIO.read(png), what);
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

    static BufferedImage toImage(int[] argb) {
        BufferedImage img = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_ARGB);
        img.setRGB(0, 0, WIDTH, HEIGHT, argb, 0, WIDTH);
        return img;
    }

    // ---- folders and store files ----

    /** The folder, emptied (made when missing); the folder itself stays (it may be the working one). */
    static File emptyFolder(File dir) throws IOException {
        if (dir.exists())
            try (Stream<java.nio.file.Path> walk = Files.walk(dir.toPath())) {
                walk.sorted(Comparator.reverseOrder()).filter(p -> !p.equals(dir.toPath())).forEach(p -> p.toFile().delete());
            }
        else
            check(dir.mkdirs(), "cannot make the folder " + dir);
        return dir;
    }

    /** Every file under the folder, as paths relative to it. */
    static List<String> filesUnder(File dir) throws IOException {
        List<String> out = new ArrayList<>();
        if (!dir.exists()) return out;
        try (Stream<java.nio.file.Path> walk = Files.walk(dir.toPath())) {
            walk.filter(p -> !p.equals(dir.toPath())).forEach(p -> out.add(dir.toPath().relativize(p).toString()));
        }
        out.sort(null);
        return out;
    }

    /** Runs one statement with the sqlite3 command on the file; its output, trimmed. */
    static String sqlite(File db, String sql) throws IOException, InterruptedException {
        Process p = new ProcessBuilder("sqlite3", db.getPath(), sql).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8).trim();
        check(p.waitFor() == 0, "sqlite3 " + db + " \"" + sql + "\" failed: " + out);
        return out;
    }

    /** A store file as the game keeps it, holding these integer values (key, value, key, value …). */
    static void prepareStore(File db, Object... keysAndValues) throws IOException, InterruptedException {
        StringBuilder sql = new StringBuilder("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value);");
        for (int i = 0; i + 1 < keysAndValues.length; i += 2)
            sql.append("INSERT OR REPLACE INTO kv VALUES('").append(keysAndValues[i]).append("', ")
                    .append(keysAndValues[i + 1]).append(");");
        sqlite(db, sql.toString());
    }

    /** The stored integer, or absent when the key is not there. */
    static long storedInt(File db, String key, long absent) throws IOException, InterruptedException {
        String v = sqlite(db, "SELECT value FROM kv WHERE key='" + key + "'");
        return v.isEmpty() ? absent : Long.parseLong(v);
    }
}

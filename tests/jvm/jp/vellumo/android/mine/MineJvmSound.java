package jp.vellumo.android.mine;

import ember.lib.EmberServices;
import java.io.File;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;

/**
 * No native waits on a host call of another thread: while the host's preloadEffect blocks on the
 * GL thread (a media player preparing its file), Tolvarin.nativePushSE from the UI thread plays
 * its effect and returns, and a new renderer thread's nativeInit returns too; that thread's frames
 * take the game over once the blocked call is done. The blocked call is let go only after both
 * returned (or after a generous wait, which then fails the test as a wait behind it).
 *
 * Arguments: libmine.so, the built assets and a writable folder (emptied first).
 */
public final class MineJvmSound {
    static final class BlockingHost implements EmberServices.Host {
        final CountDownLatch entered = new CountDownLatch(1), released = new CountDownLatch(1);
        final List<String> effects = new ArrayList<>();

        @Override public void preloadEffect(String path) {
            if (!Thread.currentThread().getName().equals(PhoneHost.GL_THREAD)) return;
            entered.countDown();
            try {
                released.await(120, TimeUnit.SECONDS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        @Override public int playEffect(String path, float volume) {
            synchronized (effects) {
                effects.add(path.substring(path.lastIndexOf('/') + 1) + "@" + Thread.currentThread().getName());
                return effects.size();
            }
        }
        @Override public void showMessageBox(String title, String text) {}
        @Override public void endApplication() {}
        @Override public void stopEffect(int id) {}
        @Override public void playBackgroundMusic(String path, boolean loop) {}
        @Override public void stopBackgroundMusic() {}
        @Override public void setBackgroundMusicVolume(float volume) {}
        @Override public void setEffectsVolume(float volume) {}
    }

    public static void main(String[] args) throws Exception {
        PhoneHost.exitWithUsageIf(args.length != 3, "MineJvmSound LIBMINE ASSETS WRITABLE_DIR");
        PhoneHost.offline();
        PhoneHost host = new PhoneHost(args[0], args[1], PhoneHost.emptyFolder(new File(args[2])));
        BlockingHost blocking = new BlockingHost();
        EmberServices.setHost(blocking);

        Thread gl = new Thread(() -> host.renderer.nativeInit(PhoneHost.WIDTH, PhoneHost.HEIGHT), PhoneHost.GL_THREAD);
        gl.start();
        PhoneHost.check(blocking.entered.await(60, TimeUnit.SECONDS), "the game's start preloaded no sound on the GL thread");

        ExecutorService ui = Executors.newSingleThreadExecutor(r -> new Thread(r, "UIThread"));
        Future<?> push = ui.submit(Tolvarin::nativePushSE);
        boolean returned = true;
        try {
            push.get(60, TimeUnit.SECONDS);
        } catch (TimeoutException e) {
            returned = false;
        }
        PhoneHost.check(returned, "nativePushSE waited behind the GL thread's blocked host sound call");
        synchronized (blocking.effects) {
            PhoneHost.check(blocking.effects.equals(List.of("button.mp3@UIThread")),
                            "the UI thread's effect, played on it: " + blocking.effects);
        }

        // A surface view attached again: its new renderer thread's nativeInit must not wait either.
        ExecutorService second = Executors.newSingleThreadExecutor(r -> new Thread(r, "GLThread2"));
        Future<?> init = second.submit(() -> host.renderer.nativeInit(PhoneHost.WIDTH, PhoneHost.HEIGHT));
        returned = true;
        try {
            init.get(60, TimeUnit.SECONDS);
        } catch (TimeoutException e) {
            returned = false;
        }
        PhoneHost.check(returned, "a new renderer thread's nativeInit waited behind the old thread's blocked host call");
        PhoneHost.check(!second.submit(() -> host.renderer.nativeRender()).get(),
                        "a frame ran while the old thread's frame was still running");

        blocking.released.countDown();
        gl.join(60000);
        Tolvarin.takeCalls();
        second.submit(() -> {
            for (int i = 0; i < 72; ++i) host.renderer.nativeRender();  // the logo and the fade into the title
        }).get();
        List<String> calls = Tolvarin.takeCalls();
        PhoneHost.check(!calls.isEmpty() && calls.stream().allMatch(c -> c.endsWith("@GLThread2")),
                        "the game went on on the new renderer thread: " + calls);
        second.shutdown();
        ui.shutdown();
        PhoneHost.finish("JVM sound checks passed");
    }
}

package jp.vellumo.android.mine;

import java.io.File;
import java.util.Arrays;
import java.util.List;

/**
 * The review prompt's answer as the game sends it. The store is prepared as a file in the writable
 * folder before the launch: twenty game overs, so the title menu shows the prompt. Agreeing to
 * write a review sends the store link of the build; the Amazon build then ends the application,
 * which reaches the Java side once. The answer is stored. The host then finishes its activity, the
 * process and the library stay, and a new activity launches the game again on a new GL thread and
 * context: the title menu is drawn and answers taps, as on a fresh launch.
 *
 * Arguments: libmine.so, the built assets, a writable folder (emptied first) and "play" or
 * "amazon" (what the host's isAndroidPackageName answers).
 */
public final class MineJvmReview {
    public static void main(String[] args) throws Exception {
        PhoneHost.exitWithUsageIf(args.length != 4 || !(args[3].equals("play") || args[3].equals("amazon")),
                                  "MineJvmReview LIBMINE ASSETS WRITABLE_DIR play|amazon");
        boolean play = args[3].equals("play");
        PhoneHost.offline();
        Tolvarin.googlePlayBuild = play ? 1 : 0;
        File files = PhoneHost.emptyFolder(new File(args[2]));
        File store = new File(files, "progress.sqlite");
        PhoneHost.prepareStore(store, "GameOverCnt", 20);

        PhoneHost host = new PhoneHost(args[0], args[1], files);
        host.start(false);  // no picture is needed: the null renderer draws nothing
        host.frames(72);    // the logo and the fade into the title menu, which shows the prompt
        host.touch("tap", 405, 549);  // "write a review", from this thread
        host.frames(10);

        String link = play ? "market://details?id=jp.vellumo.android.mine" : "amzn://apps/android?p=jp.vellumo.amazon.mine";
        List<String> commands = host.recording.commands();
        PhoneHost.check(commands.equals(List.of("review@" + link)), "the review command, exactly: " + commands);
        PhoneHost.check(host.recording.ends() == (play ? 0 : 1), "ends of the application on the Java side: " +
                host.recording.ends());
        PhoneHost.check(PhoneHost.storedInt(store, "GameOverCnt", -1) == 21, "the answer is stored for good");
        PhoneHost.check(PhoneHost.storedInt(store, "KEY_OPEN_LV0", -1) == 1, "CRAZY is unlocked");
        if (!play) launchAgainAfterTheEnd(host, new File(files.getPath() + "-relaunch-title.png"));
        PhoneHost.finish("JVM review checks passed (" + args[3] + " build)");
    }

    /** Pixels that are not black. */
    static int lit(int[] argb) {
        int n = 0;
        for (int p : argb)
            if ((p & 0xffffff) != 0) ++n;
        return n;
    }

    /** The title after the relaunch is also written to `picture`, for a person to look at. */
    static void launchAgainAfterTheEnd(PhoneHost host, File picture) throws java.io.IOException {
        host.renderer.nativeOnPause();  // the finishing activity pauses; its GL thread and context go
        host.newGlThread();
        host.renderer.nativeOnResume();  // a new activity in the same process
        host.start(true);
        host.frames(PhoneHost.TITLE_FRAMES);
        int[] title = host.readPixels();
        javax.imageio.ImageIO.write(PhoneHost.toImage(title), "png", picture);
        PhoneHost.check(lit(title) > title.length * 9 / 10,
                        "the title after the relaunch: " + lit(title) + " of " + title.length + " pixels are not black");
        int sounds = host.recording.sounds().size();
        host.touch("tap", 215, 669);  // EASY
        host.frames(30);
        PhoneHost.check(host.recording.sounds().size() > sounds, "the EASY button made no sound after the relaunch");
        PhoneHost.check(!Arrays.equals(title, host.readPixels()), "a tap on EASY changed nothing after the relaunch");
        PhoneHost.check(host.recording.ends() == 1, "the relaunched game ended again: " + host.recording.ends());
    }
}

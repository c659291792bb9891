package jp.vellumo.android.mine;

import java.io.File;

/**
 * A host that names no writable folder: the library guesses none (not HOME, not XDG_DATA_HOME,
 * not the working folder, which are empty folders of their own here) and keeps the progress in
 * memory. A game is started and its first tap played; nothing is written anywhere.
 *
 * Arguments: libmine.so, the built assets and the work folder (home/, xdg/, cwd/; the test runs in cwd/).
 */
public final class MineJvmNoFolder {
    public static void main(String[] args) throws Exception {
        PhoneHost.exitWithUsageIf(args.length != 3,
                                  "MineJvmNoFolder LIBMINE ASSETS WORK_DIR");
        Tolvarin.netConnected = 0;
        File work = new File(args[2]).getAbsoluteFile();
        File[] watched = {new File(work, "home"), new File(work, "xdg"), new File(work, "cwd")};
        for (File f : watched) PhoneHost.emptyFolder(f);

        PhoneHost host = new PhoneHost(args[0], args[1], null);
        host.start(false);
        host.frames(72);
        host.touch("tap", 215, 669);  // EASY
        host.frames(30);
        host.touch("tap", 405, 719);  // the first tap: a play is counted, in memory
        host.frames(30);
        PhoneHost.check(host.recording.sounds().contains("kezuru.mp3"), "the first tap opened nothing: " + host.recording.sounds());
        PhoneHost.check(Tolvarin.nativeSetGreeCnt() == 1, "the store in memory answers");
        for (File f : watched)
            PhoneHost.check(PhoneHost.filesUnder(f).isEmpty(), "the game wrote into " + f + ": " + PhoneHost.filesUnder(f));
        PhoneHost.finish("JVM checks without a writable folder passed");
    }
}

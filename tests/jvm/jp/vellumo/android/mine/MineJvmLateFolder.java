package jp.vellumo.android.mine;

import ember.lib.EmberServices;
import java.io.File;

/**
 * A host that calls the game's natives before it names its writable folder, as a phone host's
 * early code may: what they write waits in memory (no temporary file takes it), and once the
 * folder is named and the game starts, the natives answer the progress stored there and the early
 * write is in the file beside it.
 *
 * Arguments: libmine.so, the built assets and the work folder.
 */
public final class MineJvmLateFolder {
    public static void main(String[] args) throws Exception {
        PhoneHost.exitWithUsageIf(args.length != 3, "MineJvmLateFolder LIBMINE ASSETS WORK_DIR");
        Tolvarin.netConnected = 0;
        File folder = PhoneHost.emptyFolder(new File(args[2]).getAbsoluteFile());
        File store = new File(folder, "progress.sqlite");
        PhoneHost.prepareStore(store, "HighScore", 77, "HighStage", 4);

        PhoneHost host = new PhoneHost(args[0], args[1], null);
        PhoneHost.check(Tolvarin.nativeSetGreeCnt() == 1, "an early write answers");
        PhoneHost.check(Tolvarin.nativeGetHiScore() == 0, "an early read answers what is known: nothing yet");
        EmberServices.nativeSetWritablePath(folder.getPath());
        host.start(false);
        host.frames(30);
        PhoneHost.check(Tolvarin.nativeGetHiScore() == 77, "the stored high score: " + Tolvarin.nativeGetHiScore());
        PhoneHost.check(Tolvarin.nativeGetHiStage() == 4, "the stored high stage: " + Tolvarin.nativeGetHiStage());
        PhoneHost.check(PhoneHost.storedInt(store, "KEY_GREE_REWARD_CNT", -1) == 1, "the early write reached the file");
        PhoneHost.check(PhoneHost.storedInt(store, "HighScore", -1) == 77, "the stored high score kept");
        PhoneHost.finish("JVM checks of natives called before the writable folder passed");
    }
}

package jp.vellumo.android.mine;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.List;

/**
 * Every file in the folder the host named. HOME and XDG_DATA_HOME point at folders of their own
 * (the ctest environment), the writable folder is a third. The first launch plays the seeded
 * stage of the reference (the first tap, every safe panel, the share) with its touches sent from
 * this thread while the GL thread runs the frames; the game's own share command must be the post
 * the game composes for it, naming the picture it wrote in the writable folder, and the store and
 * the picture are there and nowhere else. The second launch, on the same folder, opens the next
 * stage: the progress was read back.
 *
 * Arguments: libmine.so, the reference's data folder, the reference folder (clear.txt,
 * clear.message, again.txt, stage2.png), the work folder (home/, xdg/, files/) and "first" or
 * "again".
 */
public final class MineJvmClear {
    /** The maker's page for the game as the Google Play build links it. */
    static final String PAGE = "https://vellumo.jp/apps/mine/";

    public static void main(String[] args) throws Exception {
        PhoneHost.exitWithUsageIf(args.length != 5 || !(args[4].equals("first") || args[4].equals("again")),
                                  "MineJvmClear LIBMINE DATA REFERENCE_DIR WORK_DIR first|again");
        PhoneHost.offline();
        File reference = new File(args[2]), work = new File(args[3]).getAbsoluteFile();
        File home = new File(work, "home"), xdg = new File(work, "xdg"), files = new File(work, "files");
        PhoneHost.check(home.getPath().equals(System.getenv("HOME")), "HOME is not " + home);
        PhoneHost.check(xdg.getPath().equals(System.getenv("XDG_DATA_HOME")), "XDG_DATA_HOME is not " + xdg);
        boolean first = args[4].equals("first");
        if (first)
            for (File f : new File[] {home, xdg, files}) PhoneHost.emptyFolder(f);

        PhoneHost host = new PhoneHost(args[0], args[1], files);
        host.start(true);
        if (first)
            firstLaunch(host, reference, files);
        else
            secondLaunch(host, reference, files);
        for (File f : new File[] {home, xdg})
            PhoneHost.check(PhoneHost.filesUnder(f).isEmpty(), "the game wrote into " + f + ": " + PhoneHost.filesUnder(f));
        PhoneHost.finish("JVM writable-folder checks passed (" + args[4] + " launch)");
    }

    static void firstLaunch(PhoneHost host, File reference, File files) throws Exception {
        host.replay(new File(reference, "clear.txt"), reference);
        List<String> commands = host.recording.commands();
        String picture = new File(files, "screenshot.jpg").getPath();
        PhoneHost.check(commands.size() == 1, "one command after the share: " + commands);
        if (commands.size() == 1) {
            String got = commands.get(0);
            // The post as the game words it in English: the clear time, the mode, the link.
            String time = got.startsWith("tweetimg@Clear in ") ? got.substring(18, Math.max(18, got.indexOf('!'))) : "";
            PhoneHost.check(time.matches("\\d+s|\\d+min\\d+s"), "the clear time in the post: " + got);
            String post = "Clear in " + time + "! \" #Minesweeper \" the EASY mode! Try to challenge?\n" + PAGE;
            PhoneHost.check(got.equals("tweetimg@" + post + "@" + picture), "the share command, exactly: " + got);
            // The runner's post of the same seeded stage, played on the same frames.
            String runner = Files.readString(new File(reference, "clear.message").toPath(), StandardCharsets.UTF_8);
            runner = runner.substring(0, Math.max(0, runner.length() - 1));  // the file's closing line feed
            String runnerPost = runner.substring(0, runner.lastIndexOf('@'));
            PhoneHost.check(runnerPost.equals("command|tweetimg@" + post), "the runner's post " + runner);
        }
        byte[] jpeg = Files.readAllBytes(new File(picture).toPath());
        PhoneHost.check(jpeg.length > 3 && (jpeg[0] & 0xff) == 0xff && (jpeg[1] & 0xff) == 0xd8, "not a JPEG: " + picture);

        File store = new File(files, "progress.sqlite");
        PhoneHost.check(PhoneHost.storedInt(store, "KEY_CLEAR_COUNT_EASY", -1) == 1, "the clear is not in " + store);
        PhoneHost.check(PhoneHost.storedInt(store, "KEY_CLEAR_STAGE_EASY", -1) == 2, "the next stage is not in " + store);
        List<String> written = PhoneHost.filesUnder(files);
        for (String f : written)
            PhoneHost.check(f.equals("screenshot.jpg") || f.startsWith("progress.sqlite"), "an unexpected file " + f);
        PhoneHost.check(written.contains("screenshot.jpg") && written.contains("progress.sqlite"),
                "the writable folder holds " + written);
        host.checkEngineCallsOnGlThread();
    }

    static void secondLaunch(PhoneHost host, File reference, File files) throws Exception {
        PhoneHost.check(new File(files, "progress.sqlite").isFile(), "no store from the first launch in " + files);
        host.replay(new File(reference, "again.txt"), reference);
        int[] frame = host.readPixels();
        host.compare(frame, new File(reference, "stage2.png"), "the next stage's board on the second launch");
        if (host.hasContext)
            PhoneHost.check(!Arrays.equals(frame, new int[frame.length]), "an empty frame on the second launch");
    }
}

package jp.vellumo.android.mine;

import java.io.File;

/**
 * The texts follow the language the host hands over (EmberServices.nativeSetLanguage), with no
 * LANG or LC_* in the environment, as on a phone: the title menu in the language of the tag, as
 * the headless runner drew it with --lang.
 *
 * Arguments: libmine.so, the built assets, the reference folder (title_ja.png, title_en.png),
 * a writable folder (emptied first), the tag and the reference language ("ja" or "en").
 */
public final class MineJvmLanguage {
    public static void main(String[] args) throws Exception {
        PhoneHost.exitWithUsageIf(args.length != 6, "MineJvmLanguage LIBMINE ASSETS REFERENCE_DIR WRITABLE_DIR TAG ja|en");
        for (String variable : new String[] {"LANG", "LC_ALL", "LC_MESSAGES"})
            PhoneHost.check(System.getenv(variable) == null, variable + " is set: the tag alone must decide");
        PhoneHost.offline();
        PhoneHost.languageTag = args[4];
        PhoneHost host = new PhoneHost(args[0], args[1], PhoneHost.emptyFolder(new File(args[3])));
        host.start(true);
        if (!host.hasContext) PhoneHost.finish("no GL context: nothing to compare");
        host.frames(PhoneHost.TITLE_FRAMES);
        host.compare(host.readPixels(), new File(args[2], "title_" + args[5] + ".png"), "the title for the tag " + args[4]);
        PhoneHost.finish("JVM language checks passed (" + args[4] + ")");
    }
}

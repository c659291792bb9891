package jp.vellumo.android.mine;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * A phone's log: with a stand-in for Android's log library on the library path, every log line
 * also reaches it (tag "mine"), and a host method that throws is described there by the
 * exception's class and message, once however often it throws.
 *
 * Arguments: libmine.so, the built assets, a writable folder (emptied first) and the file the
 * stand-in writes (MINE_TEST_ANDROID_LOG; removed first).
 */
public final class MineJvmPhoneLog {
    public static void main(String[] args) throws Exception {
        PhoneHost.exitWithUsageIf(args.length != 4, "MineJvmPhoneLog LIBMINE ASSETS WRITABLE_DIR ANDROID_LOG_FILE");
        File androidLog = new File(args[3]);
        Files.deleteIfExists(androidLog.toPath());
        PhoneHost.offline();
        Tolvarin.throwing = true;
        PhoneHost host = new PhoneHost(args[0], args[1], PhoneHost.emptyFolder(new File(args[2])));
        host.start(false);
        host.frames(72);   // the logo, the fade and the title menu, every host method throwing
        host.touch("tap", 215, 669);  // EASY: the play screen asks the host again
        host.frames(30);
        Tolvarin.throwing = false;

        Map<String, Integer> called = new HashMap<>();
        for (String call : Tolvarin.takeCalls()) called.merge(call.substring(0, call.indexOf('@')), 1, Integer::sum);
        List<String> lines = androidLog.exists() ? Files.readAllLines(androidLog.toPath(), StandardCharsets.UTF_8) : List.of();
        // Information at Android's INFO level (4), warnings at WARN (5), every line tagged "mine".
        for (String line : lines)
            PhoneHost.check(line.startsWith("4 mine: ") || line.startsWith("5 mine: "), "not an info or warning line tagged mine: " + line);
        PhoneHost.check(lines.contains("4 mine: mine: test hook mine.test.seed=7"), "an ordinary log line is missing: " + lines);
        PhoneHost.check(!called.isEmpty(), "no host method was called");
        boolean calledTwice = false;
        for (Map.Entry<String, Integer> e : called.entrySet()) {
            String described = "5 mine: ember: the host's jp/vellumo/android/mine/Tolvarin." + e.getKey() +
                               " threw java.lang.IllegalStateException: host method " + e.getKey() + " failed";
            long times = lines.stream().filter(described::equals).count();
            PhoneHost.check(times == 1, e.getKey() + " threw " + e.getValue() + " times and was described " + times + " times");
            calledTwice |= e.getValue() > 1;
        }
        PhoneHost.check(calledTwice, "no host method threw twice: " + called);
        PhoneHost.finish("JVM phone log checks passed (" + lines.size() + " lines, " + called.size() + " throwing methods)");
    }
}

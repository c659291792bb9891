// The headless host driven line by line: one answer per line, sent only once the line has run (a
// dump is complete when its "ok" arrives), bad lines answered and passed over, and the run without
// drawing that still draws the frames of its screenshots exactly as a drawn run does.
#include "hosts/mine/LineScript.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "MineProcess.h"
#include "tests/support/ToPlayScreen.h"

extern char** environ;

using namespace hosttest;

namespace {

// Counts what a script asks of it; "fail.json" cannot be written.
class FakeTarget : public minehost::ScriptTarget {
public:
    int frames = 0, taps = 0;
    void runFrame() override { ++frames; }
    void touchDown(ember::Vec2) override { ++taps; }
    void touchMove(ember::Vec2) override {}
    void touchUp(ember::Vec2) override {}
    void keyBack() override {}
    void scrollWheel(ember::Vec2, ember::Vec2) override {}
    void altTap(ember::Vec2) override {}
    bool screenshot(const std::string& path) override { return path != "fail.png"; }
    void surfaceLost() override {}
    void background() override {}
    void foreground() override {}
    bool overrideHostAnswer(const std::string& name, const std::string&) override { return name == "isZaiko"; }
    minehost::DumpExtras dumpExtras() override { return {}; }
};

struct LinesRun {
    int status;
    std::vector<std::string> answers;
    std::string unread;  // what the host left in its input
};

LinesRun runLines(const std::string& input, FakeTarget& target) {
    std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    char* outText = nullptr;
    size_t outSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    LinesRun run{minehost::runScriptLines(in, out, target), {}, {}};
    std::fclose(out);
    for (int ch; (ch = std::fgetc(in)) != EOF;) run.unread.push_back(static_cast<char>(ch));
    std::fclose(in);
    std::string text(outText, outSize);
    free(outText);
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        run.answers.push_back(text.substr(start, end - start));
    return run;
}

// `mine --headless --script -` with pipes on both ends: send() writes one line and returns the
// answer line; the host's "host:" lines are collected on the way.
class LineHost {
public:
    explicit LineHost(std::vector<std::string> args, const std::string& errorsTo = "/dev/null") {
        int toHost[2], fromHost[2];
        if (pipe(toHost) != 0 || pipe(fromHost) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        std::vector<std::string> argv = {MINE_HOST_BINARY, "--headless", "--script", "-", "--ad-server", kNoAdServer};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toHost[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromHost[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errorsTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (int fd : {toHost[0], toHost[1], fromHost[0], fromHost[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        if (posix_spawn(&pid_, cargv[0], &actions, nullptr, cargv.data(), environ) != 0) ADD_FAILURE() << "spawn";
        posix_spawn_file_actions_destroy(&actions);
        close(toHost[0]);
        close(fromHost[1]);
        in_ = fdopen(toHost[1], "w");
        out_ = fdopen(fromHost[0], "r");
    }
    ~LineHost() {
        if (in_) std::fclose(in_);
        if (out_) std::fclose(out_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Sends each line of a script text; returns how many lines were sent, -1 when one was not
    // answered "ok".
    int sendAll(const std::string& text) {
        int sent = 0;
        bool ok = true;
        for (size_t start = 0; start < text.size(); ++sent) {
            size_t end = std::min(text.find('\n', start), text.size());
            ok &= send(text.substr(start, end - start)) == "ok";
            start = end + 1;
        }
        return ok ? sent : -1;
    }

    std::string send(const std::string& line) {
        std::fputs((line + "\n").c_str(), in_);
        std::fflush(in_);
        for (std::string answer; readLine(answer);) {
            if (answer.rfind("host:", 0) == 0) {
                hostLines.push_back(answer);
                continue;
            }
            if (answer != "ok" && answer.rfind("error ", 0) != 0) strayLines.push_back(answer);
            return answer;
        }
        return "(no answer)";
    }
    // The reader goes away: the host's answers from now on meet a closed pipe.
    void closeReader() {
        std::fclose(out_);
        out_ = nullptr;
    }
    // Writes lines without waiting for answers.
    void write(const std::string& text) {
        std::fputs(text.c_str(), in_);
        std::fflush(in_);
    }
    std::vector<std::string> hostLines;   // the "host:" lines read so far
    std::vector<std::string> strayLines;  // lines that were neither an answer nor a host line
    // Closes the host's input and waits for its exit status.
    int finish() {
        std::fclose(in_);
        in_ = nullptr;
        int wstatus = 0;
        waitpid(pid_, &wstatus, 0);
        pid_ = -1;
        return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }

private:
    bool readLine(std::string& line) {
        line.clear();
        for (int ch; (ch = std::fgetc(out_)) != EOF;) {
            if (ch == '\n') return true;
            line.push_back(static_cast<char>(ch));
        }
        return false;
    }
    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
};

class LineHostRun : public BuiltAssetsTest {
protected:
    TempDir dir;
    std::vector<std::string> base(const std::string& store) {
        return {"--data", kAssets, "--store", dir.file(store), "--lang", "en", "--seed", "7"};
    }
};

}  // namespace

TEST(LineScript, AnswersEveryLineAndGoesOnPastBadOnes) {
    FakeTarget target;
    auto run = runLines(
        "frames 3\n"
        "\n"
        "# only a comment\n"
        "jump 1 2\n"
        "tap 1\n"
        "tap 10 20\n"
        "host isNoSuchAnswer 1\n"
        "screenshot fail.png\n"
        "frames\x01 2\n"
        + std::string(minehost::kMaxScriptLineBytes + 10, 'x') + "\n"
        "clock 5\n"  // this target has no simulated clock
        "frames 2\r\n"
        "wait 0.5",  // the last line may lack its newline
        target);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.answers.size(), 13u);
    const std::vector<std::string> expected = {
        "ok", "ok", "ok",
        "error line 4: unknown command 'jump': jump 1 2",
        "error line 5: expected 'tap X Y': tap 1",
        "ok",
        "error line 7: cannot override the host answer 'isNoSuchAnswer'",
        "error line 8: cannot write the screenshot fail.png",
        "error line 9: control character in the line",
        "error line 10: longer than 4096 bytes",
        "error line 11: clock needs the simulated clock (--headless --sim-clock)",
        "ok", "ok"};
    EXPECT_EQ(run.answers, expected);
    EXPECT_EQ(target.frames, 3 + 2 + 30);
    EXPECT_EQ(target.taps, 1);
}

// Whatever bytes a bad line holds, its answer is one line: line breaks and control bytes inside it
// are written escaped, so a reader splitting at any line break stays in step.
TEST(LineScript, ABadLineIsEchoedOnOneLine) {
    struct Case {
        const char* what;
        std::string line, answer;
    };
    const Case cases[] = {
        {"a carriage return inside", "jump 1\r2", "error line 1: unknown command 'jump': jump 1\\r2"},
        {"a carriage return ending it", "tap 1\r", "error line 1: expected 'tap X Y': tap 1\\r"},
        {"a backslash", "tap 1 \\2", "error line 1: tap takes two numbers (design units): tap 1 \\\\2"},
        {"bytes past ASCII and DEL", "tap \x7f 1 \xc3\xa9", "error line 1: expected 'tap X Y': tap \\x7f 1 \xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTarget target;
        auto run = runLines(c.line + "\nframes 1\n", target);
        ASSERT_EQ(run.answers.size(), 2u);
        EXPECT_EQ(run.answers[0], c.answer);
        EXPECT_EQ(run.answers[0].find('\r'), std::string::npos);
        EXPECT_EQ(run.answers[1], "ok");
    }
}

TEST(LineScript, QuitStopsReadingAndAGoodRunEndsWithStatusZero) {
    FakeTarget target;
    auto run = runLines("frames 1\nquit\nframes 5\n", target);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.answers, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(target.frames, 1);
    EXPECT_EQ(run.unread, "frames 5\n");

    FakeTarget empty;
    auto none = runLines("", empty);
    EXPECT_EQ(none.status, 0);
    EXPECT_TRUE(none.answers.empty());
}

TEST_F(LineHostRun, EachDumpIsCompleteWhenItsAnswerArrivesAndPlayGoesOnAfterABadLine) {
    LineHost host(base("store.sqlite"));
    const int toBoard = host.sendAll(testflow::toPlayScreen(1));
    ASSERT_GE(toBoard, 0);
    // The answers count the lines from the first; the lines below come after those.
    const int first = toBoard + 1;
    auto lineNo = [&](int n) { return "line " + std::to_string(first + n - 1) + ": "; };
    EXPECT_EQ(host.send("frames 30"), "ok");
    EXPECT_EQ(host.send("dump " + dir.file("before.json")), "ok");
    auto before = readDump(dir.file("before.json"));
    std::vector<const picojson::object*> closed;
    for (auto* n : allNodes(before.at("scene").get<picojson::object>()))
        if (str(*n, "image") == "back_panel.png" && num(*n, "tag") == 1) closed.push_back(n);
    ASSERT_FALSE(closed.empty());

    EXPECT_EQ(host.send("tap 405"), "error " + lineNo(3) + "expected 'tap X Y': tap 405");
    // The panel a player sees at that point of the dump opens.
    const auto* panel = closed.front();
    EXPECT_EQ(host.send("tap " + std::to_string(num(*panel, "wx")) + " " + std::to_string(num(*panel, "wy"))), "ok");
    EXPECT_EQ(host.send("frames 30"), "ok");
    EXPECT_EQ(host.send("dump " + dir.file("after.json")), "ok");
    auto after = readDump(dir.file("after.json"));
    int opened = 0;
    for (auto* n : allNodes(after.at("scene").get<picojson::object>()))
        opened += str(*n, "image") == "back_panel.png" && num(*n, "tag") == 2;
    EXPECT_GE(opened, 1);
    EXPECT_EQ(host.send("dump " + dir.file("no/such/dir/d.json")).rfind("error " + lineNo(7) + "cannot write", 0), 0u);
    EXPECT_EQ(host.send("quit"), "ok");
    EXPECT_EQ(host.finish(), 1);  // one line or more was answered with an error
}

TEST_F(LineHostRun, OnlyTheHeadlessHostReadsStandardInputOrLeavesFramesUndrawn) {
    for (auto args : {std::vector<std::string>{"--script", "-"}, std::vector<std::string>{"--no-draw"}}) {
        auto run = runMineArgs(args, dir.file("window"), /*window=*/true);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_NE(run.errors.find("need --headless"), std::string::npos) << run.errors;
    }
}

// A bad line with a carriage return gets one answer from the real host: every later answer
// belongs to its own line.
TEST_F(LineHostRun, ABadLineWithACarriageReturnLeavesOneAnswer) {
    LineHost host(base("store.sqlite"));
    ASSERT_GE(host.sendAll(testflow::toPlayScreen(1)), 0);
    EXPECT_EQ(host.send("jump\r1 2").rfind("error ", 0), 0u);
    EXPECT_EQ(host.send("frames 1"), "ok");
    EXPECT_TRUE(host.strayLines.empty()) << host.strayLines.front();
    EXPECT_EQ(host.send("quit"), "ok");
}

// The game ending itself in line-by-line mode says so on standard error, as a script file run does.
TEST_F(LineHostRun, TheGameEndingItselfIsSaidAsInFileMode) {
    writeStore(dir.file("store.sqlite"), {{"GameOverCnt", "20"}});
    auto args = base("store.sqlite");
    args.insert(args.end(), {"--build", "amazon"});
    LineHost host(args, dir.file("errors.txt"));
    ASSERT_GE(host.sendAll(testflow::toTitleMenu()), 0);
    EXPECT_EQ(host.send("tap 405 549"), "ok");  // writes the review, which ends the application
    host.send("frames 1");  // answered only when the end waits for a frame
    EXPECT_EQ(host.finish(), 0);
    EXPECT_NE(readText(dir.file("errors.txt")).find("mine: the game ended the application"), std::string::npos);
}

// Another process holds the store's lock over the whole file as the game starts: the game starts
// without waiting for it, opens the file once the lock is gone, and a stage cleared then is in the
// file after quitting, counted on top of the progress the file held.
TEST_F(LineHostRun, AStoreLockedAtLaunchIsOpenedWhenTheLockClearsAndKeepsTheClear) {
    const std::string store = dir.file("store.sqlite");
    writeStore(store, {{"KEY_CLEAR_COUNT_EASY", "57"}, {"KEY_PLAY_COUNT_EASY", "60"}, {"KEY_BGM_VOLUME", "0.25"}});
    int fd = ::open(store.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lk {};
    lk.l_type = F_WRLCK;
    lk.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(fd, F_SETLK, &lk), 0);

    LineHost host(base("store.sqlite"), dir.file("errors.txt"));
    // Nothing is shown from values that are not the player's: the logo stays, and says why.
    EXPECT_EQ(host.send("frames 90"), "ok");
    EXPECT_EQ(host.send("dump " + dir.file("waiting.json")), "ok");
    auto waiting = readDump(dir.file("waiting.json"));
    int notices = 0, titles = 0;
    for (auto* n : allNodes(waiting.at("scene").get<picojson::object>())) {
        notices += str(*n, "text") == "Waiting for the saved progress...";
        titles += str(*n, "class") == "Top";
    }
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(titles, 0);
    ::close(fd);  // the lock is gone
    usleep(300000);
    ASSERT_GE(host.sendAll(testflow::toPlayScreen(1) + "frames 30\ntap 405 719\nframes 30"), 0);
    EXPECT_EQ(host.send("dump " + dir.file("board.json")), "ok");
    auto board = readDump(dir.file("board.json"));
    // The music plays at the player's volume, read once the file could be read, not the default's.
    EXPECT_DOUBLE_EQ(num(board.at("volumes").get<picojson::object>(), "music"), 0.25);
    int safe = 0;
    for (auto* n : allNodes(board.at("scene").get<picojson::object>()))
        if (str(*n, "image") == "back_panel.png" && num(*n, "tag") == 1) {
            EXPECT_EQ(host.send("tap " + std::to_string(num(*n, "wx")) + " " + std::to_string(num(*n, "wy"))), "ok");
            EXPECT_EQ(host.send("frames 2"), "ok");
            ++safe;
        }
    ASSERT_GT(safe, 0);
    EXPECT_EQ(host.send("frames 30"), "ok");
    EXPECT_EQ(host.send("quit"), "ok");
    EXPECT_EQ(host.finish(), 0);
    EXPECT_EQ(storedInt(store, "KEY_CLEAR_COUNT_EASY"), 58);
    EXPECT_EQ(storedInt(store, "KEY_PLAY_COUNT_EASY"), 61);
    EXPECT_EQ(storedInt(store, "KEY_CLEAR_STAGE_EASY"), 2);
    const std::string errors = readText(dir.file("errors.txt"));
    EXPECT_NE(errors.find("cannot open " + store + " yet"), std::string::npos) << errors;
    EXPECT_NE(errors.find("is open now"), std::string::npos) << errors;
}

// The driver closes its end of the answers' pipe: the host is not killed by the broken pipe; the
// line it was running has run, the run ends as at the end of its input, and what it played is saved.
TEST_F(LineHostRun, AReaderThatGoesAwayEndsTheRunAsTheEndOfInputDoes) {
    const std::string store = dir.file("store.sqlite");
    LineHost host(base("store.sqlite"), dir.file("errors.txt"));
    ASSERT_GE(host.sendAll(testflow::toPlayScreen(1) + "frames 30"), 0);
    host.closeReader();
    host.write("tap 405 719\nframes 30\nframes 30\n");
    EXPECT_EQ(host.finish(), 0) << "-1: ended by a signal";
    EXPECT_EQ(storedInt(store, "KEY_PLAY_COUNT_EASY"), 1);
    EXPECT_NE(readText(dir.file("errors.txt")).find("the reader of the answers has gone"), std::string::npos);
}

// Writes the store file refused during play: kept, and saved once it takes them again before the
// end; a quit while it still refuses them ends with status 3 and names each key not saved.
TEST_F(LineHostRun, AQuitThatLeavesWritesUnsavedSaysWhichAndEndsWithStatusThree) {
    const struct {
        const char* name;
        bool faultLifted;
        int status, playCount;
    } cases[] = {{"lifted before the quit", true, 0, 1}, {"still refusing", false, 3, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string store = dir.file(std::string("store-") + (c.faultLifted ? "a" : "b") + ".sqlite");
        const std::string faults = dir.file("faults.txt");
        writeText(faults, "none\n");
        auto args = base(std::filesystem::path(store).filename().string());
        args.insert(args.end(), {"--store-faults", faults});
        LineHost host(args, dir.file("errors.txt"));
        ASSERT_GE(host.sendAll(testflow::toPlayScreen(1) + "frames 30"), 0);
        writeText(faults, "read-only\n");
        EXPECT_EQ(host.send("tap 405 719"), "ok");
        EXPECT_EQ(host.send("frames 30"), "ok");
        if (c.faultLifted) writeText(faults, "none\n");
        EXPECT_EQ(host.send("quit"), "ok");
        EXPECT_EQ(host.finish(), c.status);
        EXPECT_EQ(storedInt(store, "KEY_PLAY_COUNT_EASY"), c.playCount);
        const std::string errors = readText(dir.file("errors.txt"));
        const bool said = errors.find("values of this run are not saved: ") != std::string::npos &&
                          errors.find("KEY_PLAY_COUNT_EASY", errors.find("values of this run are not saved")) != std::string::npos;
        EXPECT_EQ(said, !c.faultLifted) << errors;
    }
}

// The notice while the store cannot be read speaks the game's language.
TEST_F(LineHostRun, TheWaitingNoticeIsInTheGamesLanguage) {
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        const std::string name = std::string("store-") + lang + ".sqlite";
        const std::string store = dir.file(name);
        writeStore(store, {{"KEY_CLEAR_COUNT_EASY", "57"}});
        int fd = ::open(store.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        struct flock lk {};
        lk.l_type = F_WRLCK;
        lk.l_whence = SEEK_SET;
        ASSERT_EQ(fcntl(fd, F_SETLK, &lk), 0);
        auto args = base(name);
        args[5] = lang;  // --lang
        LineHost host(args, dir.file("errors.txt"));
        EXPECT_EQ(host.send("frames 90"), "ok");
        EXPECT_EQ(host.send("dump " + dir.file("waiting.json")), "ok");
        std::string notice;
        const auto waiting = readDump(dir.file("waiting.json"));
        for (auto* n : allNodes(waiting.at("scene").get<picojson::object>()))
            if (str(*n, "kind") == "Label") notice = str(*n, "text");
        EXPECT_EQ(notice, std::string(lang) == "ja" ? "セーブデータの読み込みを待っています…" : "Waiting for the saved progress...");
        ::close(fd);
        EXPECT_EQ(host.send("quit"), "ok");
        host.finish();
    }
}

// One game per store: a second game started on the store of a running one says so in one line and
// ends at once with status 1, and the first one's records are as it leaves them.
TEST_F(LineHostRun, ASecondGameOnTheSameStoreSaysSoAndEnds) {
    const std::string store = dir.file("store.sqlite");
    writeStore(store, {{"KEY_TOTAL_POINT", "515"}, {"KEY_CLEAR_STAGE_EASY", "3"}});
    LineHost first(base("store.sqlite"), dir.file("first.txt"));
    ASSERT_EQ(first.send("frames 30"), "ok");
    auto second = runMine(base("store.sqlite"), dir.file("second.txt"), testflow::toPlayScreen(1) + "frames 30\nquit\n");
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.errors.find("mine: another game is running on " + store), std::string::npos) << second.errors;
    EXPECT_EQ(first.send("quit"), "ok");
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(storedInt(store, "KEY_TOTAL_POINT"), 515);
    EXPECT_EQ(storedInt(store, "KEY_CLEAR_STAGE_EASY"), 3);
}

TEST_F(LineHostRun, EndOfInputEndsTheRun) {
    LineHost host(base("store.sqlite"));
    EXPECT_EQ(host.send("frames 2"), "ok");
    EXPECT_EQ(host.finish(), 0);
}

TEST_F(LineHostRun, WithoutDrawingAScreenshotIsTheFrameADrawnRunShows) {
    const std::string play = testflow::toPlayScreen(1) + "frames 30\ntap 405 719\nframes 90\n";
    auto drawn = runMine(base("drawn.sqlite"), dir.file("s.txt"), play + "screenshot " + dir.file("drawn.png") + "\n");
    ASSERT_EQ(drawn.status, 0) << drawn.errors;

    LineHost host([&] {
        auto args = base("undrawn.sqlite");
        args.push_back("--no-draw");
        return args;
    }());
    EXPECT_GE(host.sendAll(play), 0);
    EXPECT_EQ(host.send("screenshot " + dir.file("undrawn.png")), "ok");
    EXPECT_EQ(host.finish(), 0);
    const std::string picture = readText(dir.file("drawn.png"));
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(picture == readText(dir.file("undrawn.png"))) << "the undrawn run's screenshot differs";
}

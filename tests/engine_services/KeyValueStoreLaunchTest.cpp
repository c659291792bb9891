// The store when the file is not what the game can simply write at launch: a file that can be
// read but not written, one held whole by another process, a second game on it, a table that
// refuses values, a disk that fails reads, a log left without its database, a name that is no
// file. The player's values are the ones read and answered; a clear made meanwhile reaches the file.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "StoreTestSupport.h"
#include "engine/platform/FileUtils.h"

namespace ember {
namespace {
namespace fs = std::filesystem;

using test::linesWith;
using test::valueInFile;
using test::waitForRetry;
using test::WholeFileLock;
using KeyValueStoreLaunchTest = test::StoreWithProgressTest;

void execOn(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(error, nullptr) << error << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// A stage cleared on the values read: one more clear, the next stage.
void clearAStage(KeyValueStore& store) {
    KeyValueStore::Batch clear(store);
    store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", store.getIntegerForKey("KEY_CLEAR_COUNT_EASY") + 1);
    store.setIntegerForKey("KEY_CLEAR_STAGE_EASY", store.getIntegerForKey("KEY_CLEAR_STAGE_EASY") + 1);
}

// A file that cannot take writes at launch is read all the same: the game starts from 57 and 4,
// not from the defaults, and a clear played before the fault ends is in the file after it.
TEST_F(KeyValueStoreLaunchTest, AFileThatRefusesWritesAtLaunchIsReadAndItsClearIsSavedLater) {
    struct Case {
        const char* name;
        std::function<void()> begin, end;
    };
    const Case cases[] = {
        {"read-only file", [] { faultvfs::set(faultvfs::Fault::ReadOnly); }, [] { faultvfs::set(faultvfs::Fault::None); }},
        {"read-only file system", [] { faultvfs::set(faultvfs::Fault::ReadOnlyFolder); },
         [] { faultvfs::set(faultvfs::Fault::None); }},
        {"read-only file system under a logged file",
         [&] {
             execOn(path, "PRAGMA journal_mode=WAL");
             faultvfs::set(faultvfs::Fault::ReadOnlyFolder);
         },
         [] { faultvfs::set(faultvfs::Fault::None); }},
        // A file left in write-ahead-log form by an older game: taking it back to a rollback
        // journal needs a write the full disk refuses.
        {"full disk under a logged file",
         [&] {
             execOn(path, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE kv SET value = value");
             faultvfs::set(faultvfs::Fault::Full);
         },
         [] { faultvfs::set(faultvfs::Fault::None); }},
        {"folder that takes no journal", [&] { fs::permissions(tmp.path(), fs::perms::owner_read | fs::perms::owner_exec); },
         [&] { fs::permissions(tmp.path(), fs::perms::owner_all); }},
    };
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (root && std::string(c.name) == "folder that takes no journal") continue;  // root writes anyway
        clearCapturedLog();
        c.begin();
        store.open(path);
        EXPECT_TRUE(store.valuesRead());
        EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 57) << "the player's values, not the defaults";
        clearAStage(store);
        store.retryKeptWrites();
        EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 58);
        c.end();
        waitForRetry();
        store.retryKeptWrites();
        EXPECT_EQ(store.keptWriteCount(), 0u);
        EXPECT_EQ(valueInFile(path, "KEY_CLEAR_COUNT_EASY"), "58");
        EXPECT_EQ(valueInFile(path, "KEY_CLEAR_STAGE_EASY"), "5");
        EXPECT_EQ(linesWith("kept the file's own values"), 0u);
        store.close();
        execOn(path, "UPDATE kv SET value = 57 WHERE key = 'KEY_CLEAR_COUNT_EASY';"
                     "UPDATE kv SET value = 4 WHERE key = 'KEY_CLEAR_STAGE_EASY'");
    }
}

// A player who is not root, whose file is made read-only and then writable again: the read-only
// launch leaves nothing beside the file with its permissions (a logged file's log and index
// would be made read-only), and what an older game left so beside it is made writable again, so
// the writes are saved once the file can take them. Run in a child as nobody (skipped where the
// test cannot become another user).
TEST_F(KeyValueStoreLaunchTest, ANonRootPlayersReadOnlyFileTakesTheWritesOnceWritableAgain) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root to become nobody";
    struct Case {
        const char* name;
        bool logged;       // the file keeps a write-ahead log, as an older game left it
        bool leftBeside;   // an older game's read-only connection left its log and index read-only
    };
    for (const Case& c : {Case{"rollback journal", false, false}, Case{"logged file", true, false},
                          Case{"read-only log and index left beside it", true, true}}) {
        SCOPED_TRACE(c.name);
        for (const char* side : {"-journal", "-wal", "-shm"}) fs::remove(path + side);
        execOn(path, c.logged ? "PRAGMA journal_mode=WAL; UPDATE kv SET value = 57 WHERE key = 'KEY_CLEAR_COUNT_EASY'"
                              : "PRAGMA journal_mode=DELETE; UPDATE kv SET value = 57 WHERE key = 'KEY_CLEAR_COUNT_EASY'");
        ASSERT_EQ(::chown(tmp.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                _exit(10);
            sqlite3* older = nullptr;  // kept open to the end, as a running older game would
            if (c.leftBeside) {
                sqlite3_open_v2(path.c_str(), &older, SQLITE_OPEN_READONLY, nullptr);
                sqlite3_exec(older, "SELECT count(*) FROM kv", nullptr, nullptr, nullptr);
                sqlite3_close(older);
                if (!fs::exists(path + "-shm")) _exit(14);
            }
            KeyValueStore* player = new KeyValueStore;  // left to the process's end
            player->open(path);
            if (player->getIntegerForKey("KEY_CLEAR_COUNT_EASY") != 57) _exit(11);
            clearAStage(*player);
            if (!c.leftBeside)
                for (const char* side : {"-journal", "-wal", "-shm"})
                    if (fs::exists(path + side)) _exit(12);
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
            waitForRetry();
            player->retryKeptWrites();
            _exit(player->keptWriteCount() == 0 ? 0 : 13);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "10 no user switch, 11 defaults read, 12 files made beside, 13 not saved, 14 nothing left beside";
        EXPECT_EQ(valueInFile(path, "KEY_CLEAR_COUNT_EASY"), "58");
    }
}

// Held whole by another process at launch: nothing can be read, and the store says so until it can.
TEST_F(KeyValueStoreLaunchTest, AFileHeldWholeIsNotReadUntilItIsFree) {
    WholeFileLock other(path);
    ASSERT_TRUE(other.held());
    EXPECT_FALSE(store.open(path));
    EXPECT_FALSE(store.valuesRead());
    store.retryKeptWrites();
    EXPECT_FALSE(store.valuesRead());
    other.release();
    waitForRetry();
    store.retryKeptWrites();
    EXPECT_TRUE(store.valuesRead());
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_STAGE_EASY"), 4);
}

// Two games on one store: the second one reads nothing and writes nothing while the first runs,
// then takes the store over, values and all, once the first has closed it.
TEST_F(KeyValueStoreLaunchTest, ASecondGameWaitsForTheFirst) {
    KeyValueStore first;
    ASSERT_TRUE(first.open(path));
    EXPECT_FALSE(store.open(path));
    EXPECT_TRUE(store.heldByAnotherGame());
    EXPECT_FALSE(store.valuesRead());
    EXPECT_EQ(linesWith("another game is using it"), 1u);
    first.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 58);
    store.retryKeptWrites();
    EXPECT_TRUE(store.heldByAnotherGame());
    first.close();
    waitForRetry();
    store.retryKeptWrites();
    EXPECT_FALSE(store.heldByAnotherGame());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 58);
}

// A table that could refuse one of the game's values (its shape, a trigger, a unique index) is
// set aside at open, never deleted, and a fresh file takes the values it held; one that starts to
// refuse during the game (a trigger added by another program) is set aside when it does, and no
// kept write waits behind the refused one.
TEST_F(KeyValueStoreLaunchTest, ATableThatRefusesAValueIsSetAsideWithItsValuesCarriedOver) {
    const char* const tables[] = {
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value ANY) STRICT",
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER) STRICT",
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value CHECK(value < 100))",
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value, note TEXT NOT NULL DEFAULT '')",
        ("CREATE TABLE kv(key TEXT PRIMARY KEY, value); CREATE TRIGGER no_sixes BEFORE INSERT ON kv "
         "WHEN new.value = 6 BEGIN SELECT RAISE(ABORT, 'no'); END"),
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value); CREATE UNIQUE INDEX one_each ON kv(value)",
    };
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        fs::remove_all(tmp.path());
        fs::create_directories(tmp.path());
        execOn(path, (std::string(table) + "; INSERT INTO kv(key, value) VALUES('KEY_CLEAR_COUNT_EASY', 57)").c_str());
        clearCapturedLog();
        store.open(path);
        EXPECT_TRUE(fs::exists(path + ".damaged-1"));
        EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 57);
        store.setIntegerForKey("KEY_CLEAR_STAGE_EASY", 6);
        EXPECT_EQ(store.keptWriteCount(), 0u);
        EXPECT_EQ(valueInFile(path, "KEY_CLEAR_COUNT_EASY"), "57");
        EXPECT_EQ(valueInFile(path, "KEY_CLEAR_STAGE_EASY"), "6");
        store.close();
    }

    fs::remove_all(tmp.path());
    fs::create_directories(tmp.path());
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 57);
    execOn(path, "CREATE TRIGGER no_sixes BEFORE INSERT ON kv WHEN new.value = 6 BEGIN SELECT RAISE(ABORT, 'no'); END");
    store.setIntegerForKey("KEY_CLEAR_STAGE_EASY", 6);
    store.setIntegerForKey("KEY_PLAY_COUNT_EASY", 70);
    store.retryKeptWrites();
    EXPECT_EQ(store.keptWriteCount(), 0u);
    EXPECT_TRUE(fs::exists(path + ".damaged-1"));
    EXPECT_EQ(valueInFile(path, "KEY_CLEAR_COUNT_EASY"), "57");
    EXPECT_EQ(valueInFile(path, "KEY_CLEAR_STAGE_EASY"), "6");
    EXPECT_EQ(valueInFile(path, "KEY_PLAY_COUNT_EASY"), "70");
}

// A disk that fails reads: every read answers what the store knows (read at open, or written
// since), never a default, and one line says so.
TEST_F(KeyValueStoreLaunchTest, AFailingReadAnswersTheValueKnown) {
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("KEY_PLAY_COUNT_EASY", 70);
    faultvfs::set(faultvfs::Fault::ReadError);
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 57);
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_STAGE_EASY"), 4);
    EXPECT_EQ(store.getIntegerForKey("KEY_PLAY_COUNT_EASY"), 70);
    EXPECT_EQ(store.getIntegerForKey("KEY_NEVER_WRITTEN", 9), 9);
    EXPECT_LE(linesWith("failed (disk I/O error); reads answer the values known"), 1u);
    clearAStage(store);
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 58);
    faultvfs::set(faultvfs::Fault::None);
    waitForRetry();
    store.retryKeptWrites();
    EXPECT_EQ(valueInFile(path, "KEY_CLEAR_COUNT_EASY"), "58");
}

// A write-ahead log whose database is gone holds the last progress: it is set aside under the
// database's name, and the game starts a fresh store beside it.
TEST_F(KeyValueStoreLaunchTest, AnOrphanLogIsSetAsideUnderItsDatabasesName) {
    store.close();
    fs::remove(path);
    { std::ofstream(path + "-wal") << "the only copy of some progress"; }
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(fs::exists(path + ".damaged-1-wal"));
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_EQ(linesWith("kept as " + path + ".damaged-1-wal"), 1u);
}

// A store name that leads to a device or a folder (itself or through a link) is refused in one
// line, nothing made beside what it points at, and the game runs from memory.
TEST_F(KeyValueStoreLaunchTest, ANameThatIsNoFileIsRefusedClearly) {
    fs::create_directories(tmp.file("folder"));
    fs::create_symlink("/dev/zero", tmp.file("device-link"));
    fs::create_symlink(tmp.file("folder"), tmp.file("folder-link"));
    for (const std::string& name : {tmp.file("device-link"), tmp.file("folder-link")}) {
        SCOPED_TRACE(name);
        clearCapturedLog();
        EXPECT_FALSE(store.open(name));
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(linesWith("cannot hold the store"), 1u);
        store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 1);
        EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 1);
        store.close();
    }
    EXPECT_FALSE(fs::exists("/dev/zero-journal"));
    EXPECT_TRUE(fs::is_empty(tmp.file("folder")));
}

// A host's native that writes before the host named its folder (a phone's early call): the write
// waits in memory, not in a temporary file, and reaches the file opened later, whose own values
// the reads answer from then on.
TEST_F(KeyValueStoreLaunchTest, WritesMadeBeforeAFolderIsNamedReachTheFileOpenedLater) {
    ASSERT_EQ(FileUtils::shared().writablePath(), "");
    store.setIntegerForKey("KEY_GREE_REWARD_CNT", 1);
    EXPECT_EQ(store.getIntegerForKey("KEY_GREE_REWARD_CNT"), 1);
    EXPECT_EQ(linesWith("used before a writable folder was named"), 1u);
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 57);
    EXPECT_EQ(store.getIntegerForKey("KEY_GREE_REWARD_CNT"), 1);
    EXPECT_EQ(valueInFile(path, "KEY_GREE_REWARD_CNT"), "1");
}

}  // namespace
}  // namespace ember

// The store when the file refuses writes for a while: locked when the game starts, a full disk, a
// read-only file, an I/O error. Nothing written is lost once the file takes writes again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "StoreTestSupport.h"
#include "engine/store/FaultVfs.h"

namespace ember {
namespace {
namespace fs = std::filesystem;

using test::linesWith;
using test::valueInFile;
using test::waitForRetry;
using test::WholeFileLock;
using KeyValueStoreFaultTest = test::StoreWithProgressTest;

// Locked as the game starts: open does not wait it out; the file is opened as soon as the lock is
// gone, and what the game then records is saved. Values the file held win over writes made on
// the defaults meanwhile (a count of 1 must not replace 57).
TEST_F(KeyValueStoreFaultTest, AFileLockedAtOpenIsOpenedOnceTheLockClears) {
    WholeFileLock other(path);
    ASSERT_TRUE(other.held());
    EXPECT_FALSE(store.open(path));
    EXPECT_EQ(linesWith("cannot open"), 1u);
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 0) << "the file could not be read yet";
    store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 1);
    store.setIntegerForKey("key_sound_onoff", 1);
    store.retryKeptWrites();
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 1);

    other.release();
    waitForRetry();
    store.retryKeptWrites();
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.keptWriteCount(), 0u);
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 57);
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_STAGE_EASY"), 4);
    EXPECT_EQ(linesWith("kept the file's own values of 1 keys set before it could be read: KEY_CLEAR_COUNT_EASY"), 1u);
    {
        KeyValueStore::Batch clear(store);  // a stage cleared after the lock is gone
        store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 58);
        store.setIntegerForKey("KEY_CLEAR_STAGE_EASY", 5);
    }
    store.close();
    EXPECT_EQ(valueInFile(path, "KEY_CLEAR_COUNT_EASY"), "58");
    EXPECT_EQ(valueInFile(path, "KEY_CLEAR_STAGE_EASY"), "5");
    EXPECT_EQ(valueInFile(path, "key_sound_onoff"), "1");
}

// Every way a file can refuse writes, met mid-session or already at open: the writes are kept
// (a batch whole), reads answer them, one line says so, and they are saved in one transaction,
// with one more line, once the file takes writes again.
TEST_F(KeyValueStoreFaultTest, RefusedWritesAreKeptAndSavedWhenTheFileTakesThemAgain) {
    struct Case {
        const char* name;
        faultvfs::Fault fault;
        bool atOpen;
        const char* firstLine;
    };
    const Case cases[] = {
        {"disk full", faultvfs::Fault::Full, false, "database or disk is full"},
        {"read-only file at open", faultvfs::Fault::ReadOnly, true, "is read-only"},
        {"read-only mid-session", faultvfs::Fault::ReadOnly, false, "readonly"},
        {"I/O error", faultvfs::Fault::IoError, false, "disk I/O error"},
        {"locked by a writer", faultvfs::Fault::Locked, false, "is locked by another process"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearCapturedLog();
        if (c.atOpen) faultvfs::set(c.fault);
        EXPECT_TRUE(store.open(path));
        EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 57) << "the old progress shows";
        store.setIntegerForKey("KEY_PLAY_COUNT_EASY", 70);
        faultvfs::set(c.fault);
        {
            KeyValueStore::Batch clear(store);
            store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 58);
            store.setIntegerForKey("KEY_CLEAR_STAGE_EASY", 5);
        }
        store.setIntegerForKey("KEY_PLAY_COUNT_EASY", 71);
        for (int i = 0; i < 3; ++i) {
            store.flush();
            store.retryKeptWrites();
        }
        EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 58);
        EXPECT_EQ(store.getIntegerForKey("KEY_PLAY_COUNT_EASY"), 71);
        EXPECT_EQ(valueInFile(path, "KEY_CLEAR_COUNT_EASY"), "57");
        EXPECT_EQ(valueInFile(path, "KEY_CLEAR_STAGE_EASY"), "4") << "a batch is never torn";
        EXPECT_EQ(linesWith(c.firstLine), 1u);
        EXPECT_GE(store.keptWriteCount(), 2u);

        faultvfs::set(faultvfs::Fault::None);
        waitForRetry();
        store.retryKeptWrites();
        EXPECT_EQ(store.keptWriteCount(), 0u);
        EXPECT_EQ(valueInFile(path, "KEY_CLEAR_COUNT_EASY"), "58");
        EXPECT_EQ(valueInFile(path, "KEY_CLEAR_STAGE_EASY"), "5");
        EXPECT_EQ(valueInFile(path, "KEY_PLAY_COUNT_EASY"), "71");
        EXPECT_EQ(linesWith("kept writes saved"), 1u);
        store.close();

        // Back to the progress the next case starts from.
        KeyValueStore reset;
        reset.open(path);
        reset.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 57);
        reset.setIntegerForKey("KEY_CLEAR_STAGE_EASY", 4);
        reset.close();
    }
}

// What the file still refuses when the store closes is named key by key, in the log and to the caller.
TEST_F(KeyValueStoreFaultTest, WritesThatCannotBeSavedByTheEndAreLoggedByKey) {
    ASSERT_TRUE(store.open(path));
    faultvfs::set(faultvfs::Fault::Full);
    store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 58);
    store.setStringForKey("performance_all_data_easy_key", "1");
    EXPECT_EQ(store.unsavedKeys(), (std::vector<std::string>{"KEY_CLEAR_COUNT_EASY", "performance_all_data_easy_key"}));
    EXPECT_EQ(store.close(), (std::vector<std::string>{"KEY_CLEAR_COUNT_EASY", "performance_all_data_easy_key"}));
    EXPECT_EQ(linesWith("2 writes could not be saved: KEY_CLEAR_COUNT_EASY, performance_all_data_easy_key"), 1u);
    faultvfs::set(faultvfs::Fault::None);
    EXPECT_EQ(valueInFile(path, "KEY_CLEAR_COUNT_EASY"), "57");
}

// A process killed while writes are kept loses those writes and nothing else; the file is sound
// and holds every batch whole.
TEST_F(KeyValueStoreFaultTest, AKillWhileWritesAreKeptLosesOnlyThem) {
    const test::KilledChild child = test::killWhenReported([&](const auto& report) {
        KeyValueStore* leaked = new KeyValueStore;  // never closed: the process is killed
        leaked->setVfs(faultvfs::install());
        leaked->open(path);
        leaked->setIntegerForKey("KEY_PLAY_COUNT_EASY", 70);  // saved
        faultvfs::set(faultvfs::Fault::Full);
        {
            KeyValueStore::Batch clear(*leaked);  // kept
            leaked->setIntegerForKey("KEY_CLEAR_COUNT_EASY", 58);
            leaked->setIntegerForKey("KEY_CLEAR_STAGE_EASY", 5);
        }
        faultvfs::set(faultvfs::Fault::None);
        report('y');
    });
    ASSERT_TRUE(child.forked);
    ASSERT_TRUE(child.reported);
    EXPECT_EQ(valueInFile(path, "KEY_PLAY_COUNT_EASY"), "70");
    EXPECT_EQ(valueInFile(path, "KEY_CLEAR_COUNT_EASY"), "57");
    EXPECT_EQ(valueInFile(path, "KEY_CLEAR_STAGE_EASY"), "4");
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 57);
}

}  // namespace
}  // namespace ember

// The key-value store: types as SQLite sees them, conversions, recovery from damaged or
// unreachable files, durability, batches of writes and concurrent writers.
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "StoreTestSupport.h"

namespace ember {
namespace {
namespace fs = std::filesystem;

// Rows of a query on a separate connection, each row's columns joined with '|'.
std::vector<std::string> query(const std::string& path, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int n, char** cols, char**) {
                std::string row;
                for (int i = 0; i < n; ++i) {
                    if (i) row += '|';
                    row += cols[i] ? cols[i] : "NULL";
                }
                static_cast<std::vector<std::string>*>(out)->push_back(row);
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// "T<thread>_<n>", built by appending (GCC 12 warns wrongly about chained + on temporaries).
std::string writerKey(int thread, int n) {
    std::string key = "T";
    key += std::to_string(thread);
    key += '_';
    key += std::to_string(n);
    return key;
}

class KeyValueStoreTest : public test::StoreFileTest {};

TEST_F(KeyValueStoreTest, ValuesKeepSqliteTypesAndSurviveReopening) {
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("KEY_PLAY_COUNT_EASY", 7);
    store.setIntegerForKey("KEY_BEST_TIME_HARD", -1);
    store.setFloatForKey("KEY_SE_VOLUME", 0.05f);
    store.setStringForKey("KEY_PER_EASY", "0101");
    store.setIntegerForKey("KEY_PLAY_COUNT_EASY", 8);  // overwrite keeps one row
    store.flush();

    EXPECT_EQ(query(path, "SELECT key, typeof(value), value FROM kv ORDER BY key"),
              (std::vector<std::string>{"KEY_BEST_TIME_HARD|integer|-1", "KEY_PER_EASY|text|0101",
                                        "KEY_PLAY_COUNT_EASY|integer|8", "KEY_SE_VOLUME|real|0.05"}));

    store.close();
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getIntegerForKey("KEY_PLAY_COUNT_EASY"), 8);
    EXPECT_EQ(reopened.getIntegerForKey("KEY_BEST_TIME_HARD"), -1);
    EXPECT_EQ(reopened.getFloatForKey("KEY_SE_VOLUME"), 0.05f);
    EXPECT_EQ(reopened.getStringForKey("KEY_PER_EASY"), "0101");
    EXPECT_TRUE(reopened.hasKey("KEY_PER_EASY"));
    EXPECT_FALSE(reopened.hasKey("KEY_ABSENT"));
    EXPECT_EQ(reopened.getIntegerForKey("KEY_ABSENT", 50), 50);
    EXPECT_EQ(reopened.getFloatForKey("KEY_ABSENT", 1.5f), 1.5f);
    EXPECT_EQ(reopened.getStringForKey("KEY_ABSENT", "d"), "d");
    EXPECT_TRUE(capturedLog().empty());
}

TEST_F(KeyValueStoreTest, TheSqliteToolShowsTheSavedProgress) {
    if (!fs::exists("/usr/bin/sqlite3")) GTEST_SKIP() << "no sqlite3 command line tool";
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("GameOverCnt", 20);
    store.setFloatForKey("KEY_BGM_VOLUME", 0.25f);
    store.flush();
    FILE* out = popen(("/usr/bin/sqlite3 '" + path + "' 'select key, typeof(value), value from kv order by key'").c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, out)) text.append(buf, n);
    EXPECT_EQ(pclose(out), 0);
    EXPECT_EQ(text, "GameOverCnt|integer|20\nKEY_BGM_VOLUME|real|0.25\n");
}

TEST_F(KeyValueStoreTest, ReadsConvertBetweenKinds) {
    ASSERT_TRUE(store.open(path));
    query(path, "INSERT INTO kv VALUES('int', 42), ('real', 3.75), ('negreal', -2.5), ('numtext', ' 12.5 points'),"
                "('word', 'abc'), ('null', NULL), ('huge', 99999999999), ('blob', x'4142')");
    struct Case { const char* key; int asInt; float asFloat; const char* asString; };
    for (const Case& c : {Case{"int", 42, 42.f, "42"}, Case{"real", 3, 3.75f, "3.75"}, Case{"negreal", -2, -2.5f, "-2.5"},
                          Case{"numtext", 12, 12.5f, " 12.5 points"}, Case{"word", -9, -9.f, "abc"},
                          Case{"null", -9, -9.f, "dflt"}, Case{"huge", 2147483647, 99999999999.f, "99999999999"},
                          Case{"blob", -9, -9.f, "AB"}}) {
        EXPECT_EQ(store.getIntegerForKey(c.key, -9), c.asInt) << c.key;
        EXPECT_EQ(store.getFloatForKey(c.key, -9.f), c.asFloat) << c.key;
        EXPECT_EQ(store.getStringForKey(c.key, "dflt"), c.asString) << c.key;
    }
}

TEST_F(KeyValueStoreTest, KeysAndValuesAreDataNotSql) {
    ASSERT_TRUE(store.open(path));
    const std::string key = "x'); DROP TABLE kv; --";
    const std::string value = std::string("it's \"quoted\"\0and binary", 24);
    store.setStringForKey(key, value);
    store.setIntegerForKey("' OR 1=1 --", 5);
    EXPECT_EQ(store.getStringForKey(key), value);
    EXPECT_EQ(store.getIntegerForKey("' OR 1=1 --"), 5);
    EXPECT_FALSE(store.hasKey("%"));
    EXPECT_EQ(query(path, "SELECT count(*) FROM kv"), std::vector<std::string>{"2"});
}

// Files that are not a usable database are kept beside the fresh store, never overwritten.
TEST_F(KeyValueStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    std::string realDb;
    {
        KeyValueStore maker;
        ASSERT_TRUE(maker.open(tmp.file("real.sqlite")));
        for (int i = 0; i < 400; ++i) maker.setStringForKey("KEY_" + std::to_string(i), std::string(100, 'x'));
        maker.close();
        realDb = readAll(tmp.file("real.sqlite"));
        ASSERT_GT(realDb.size(), 16384u);
    }
    std::string otherTable;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.file("other.sqlite").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE kv(a, b, c); INSERT INTO kv VALUES (1, 2, 3)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        otherTable = readAll(tmp.file("other.sqlite"));
    }
    std::mt19937 rng(7);
    std::string noise(5000, '\0');
    for (char& ch : noise) ch = static_cast<char>(rng());
    struct Case { const char* what; std::string bytes; };
    const Case cases[] = {
        {"random bytes", noise},
        {"truncated database", realDb.substr(0, realDb.size() / 2)},
        {"database header only", realDb.substr(0, 100)},
        {"text file", "KEY_PLAY_COUNT_EASY=3\n"},
        {"a database whose kv table has other columns", otherTable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tmp.path());
        fs::create_directories(tmp.path());
        writeAll(path, c.bytes);
        writeAll(path + ".damaged-1", "earlier copy");
        clearCapturedLog();

        EXPECT_TRUE(store.open(path));
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(capturedLog().size(), 1u);
        EXPECT_EQ(readAll(path + ".damaged-1"), "earlier copy");
        EXPECT_EQ(readAll(path + ".damaged-2"), c.bytes);
        store.setIntegerForKey("KEY_CLEAR_STAGE_EASY", 2);
        store.close();
        EXPECT_EQ(query(path, "SELECT value FROM kv WHERE key='KEY_CLEAR_STAGE_EASY'"), std::vector<std::string>{"2"});
    }
}

TEST_F(KeyValueStoreTest, EmptyFileIsANewStore) {
    writeAll(path, "");
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("a", 1);
    EXPECT_EQ(store.getIntegerForKey("a"), 1);
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    EXPECT_TRUE(capturedLog().empty());
}

TEST_F(KeyValueStoreTest, MissingDirectoriesAreCreated) {
    std::string deep = tmp.file("a/b/c/progress.sqlite");
    ASSERT_TRUE(store.open(deep));
    store.setIntegerForKey("a", 3);
    store.close();
    EXPECT_EQ(query(deep, "SELECT value FROM kv"), std::vector<std::string>{"3"});
}

// The game goes on in memory when the file cannot be had at all.
TEST_F(KeyValueStoreTest, UnreachablePathRunsInMemory) {
    writeAll(tmp.file("plainfile"), "x");
    fs::create_directories(tmp.file("adir"));
    for (const std::string& bad : {tmp.file("plainfile/progress.sqlite"), tmp.file("adir"), std::string()}) {
        SCOPED_TRACE(bad);
        clearCapturedLog();
        EXPECT_FALSE(store.open(bad));
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(capturedLog().size(), 1u);
        store.setIntegerForKey("GameOverCnt", 4);
        EXPECT_EQ(store.getIntegerForKey("GameOverCnt"), 4);
        store.close();
    }
    EXPECT_EQ(readAll(tmp.file("plainfile")), "x");
    EXPECT_FALSE(fs::exists(tmp.file("adir.damaged-1")));
}

// A child process writes, flushes and dies without closing; the value must be on disk.
TEST_F(KeyValueStoreTest, FlushedWriteSurvivesAnAbruptExit) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyValueStore* leaked = new KeyValueStore;  // never closed: the process just ends
        leaked->open(path);
        leaked->setIntegerForKey("KEY_CLEAR_COUNT_EASY", 11);
        leaked->flush();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 11);
}

TEST_F(KeyValueStoreTest, EightConcurrentWritersLoseNothing) {
    ASSERT_TRUE(store.open(path));
    constexpr int kThreads = 8, kKeys = 40;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            for (int k = 0; k < kKeys; ++k) {
                std::string key = writerKey(t, k);
                store.setIntegerForKey(key, t * 1000 + k);
                store.flush();
                EXPECT_EQ(store.getIntegerForKey(key), t * 1000 + k);
            }
        });
    }
    for (auto& w : writers) w.join();
    store.close();
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(path));
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(reopened.getIntegerForKey(writerKey(t, k), -1), t * 1000 + k);
    EXPECT_TRUE(capturedLog().empty());
}

// Another process holding the file's write lock, as the sqlite3 tool or a second game would.
class LockingProcess {
public:
    explicit LockingProcess(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockingProcess() { release(); }
    bool locked() const { return ok_; }
    void release() {
        if (db_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
        }
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

size_t linesWith(const std::string& text) {
    size_t n = 0;
    for (const auto& line : capturedLog()) n += line.find(text) != std::string::npos;
    return n;
}

// The old store waited two seconds for the lock on every write, on the game's thread, and then
// dropped the write. Now nothing waits for it, reads see what was written, and the writes reach
// the file (in one transaction) once the lock is free.
TEST_F(KeyValueStoreTest, ALockedFileKeepsWritesUntilItIsFree) {
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("KEY_PLAY_COUNT_EASY", 7);
    store.setStringForKey("KEY_PER_EASY", "01");
    store.setIntegerForKey("KEY_BEST_TIME_EASY", 55);
    LockingProcess other(path);
    ASSERT_TRUE(other.locked());

    auto start = std::chrono::steady_clock::now();
    for (int i = 8; i <= 27; ++i) {
        store.setIntegerForKey("KEY_PLAY_COUNT_EASY", i);
        store.flush();
        store.retryKeptWrites();
    }
    store.setStringForKey("KEY_PER_EASY", "011");
    store.setFloatForKey("KEY_SE_VOLUME", 0.025f);
    EXPECT_EQ(store.getIntegerForKey("KEY_PLAY_COUNT_EASY"), 27);
    EXPECT_EQ(store.getStringForKey("KEY_PER_EASY"), "011");
    EXPECT_EQ(store.getFloatForKey("KEY_SE_VOLUME"), 0.025f);
    // Answered from memory while the lock lasts: the file is not asked again every read.
    EXPECT_EQ(store.getIntegerForKey("KEY_BEST_TIME_EASY"), 55) << "a value only the file holds";
    EXPECT_TRUE(store.hasKey("KEY_SE_VOLUME"));
    // A generous bound: one wait of the old store alone was 2 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(store.keptWriteCount(), 3u);
    EXPECT_EQ(linesWith("is locked by another process"), 1u);

    other.release();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    store.retryKeptWrites();
    EXPECT_EQ(store.keptWriteCount(), 0u);
    EXPECT_EQ(linesWith("is free again; 3 kept writes saved"), 1u);
    EXPECT_EQ(query(path, "SELECT value FROM kv WHERE key IN ('KEY_PLAY_COUNT_EASY', 'KEY_PER_EASY', "
                          "'KEY_SE_VOLUME', 'KEY_BEST_TIME_EASY') ORDER BY key"),
              (std::vector<std::string>{"55", "011", "27", "0.025"}));
    store.close();
}

// Kept writes get a last, longer chance when the store closes (the game is ending).
TEST_F(KeyValueStoreTest, KeptWritesAreSavedWhenTheLockClearsWhileClosing) {
    ASSERT_TRUE(store.open(path));
    auto other = std::make_unique<LockingProcess>(path);
    ASSERT_TRUE(other->locked());
    store.setIntegerForKey("KEY_CLEAR_COUNT_HARD", 3);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->release();
    });
    store.close();
    releaser.join();
    EXPECT_EQ(query(path, "SELECT value FROM kv WHERE key = 'KEY_CLEAR_COUNT_HARD'"), std::vector<std::string>{"3"});
    EXPECT_EQ(linesWith("1 kept writes saved on closing"), 1u);
}

// The records of one finished game are written as a batch. A writer is killed (SIGKILL, nothing
// closed) at a point of its batch; the file then holds every value of the batch or none of them.
TEST_F(KeyValueStoreTest, ABatchReachesTheFileAllOrNothingAcrossAKill) {
    struct Case {
        const char* name;
        bool killedInside;  // inside the outer batch, after an inner one has ended
    };
    for (const Case& c : {Case{"killed inside the batch", true}, Case{"killed after it ended", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        ASSERT_TRUE(store.open(path));
        store.setIntegerForKey("KEY_CLEAR_STAGE_EASY", 3);
        store.setIntegerForKey("KEY_VICTORY_COUNT_EASY", 0);
        store.setIntegerForKey("KEY_DEFEAT_COUNT_EASY", 1);
        store.close();

        const test::KilledChild child = test::killWhenReported([&](const auto& report) {
            KeyValueStore* leaked = new KeyValueStore;  // never closed: the process is killed
            leaked->open(path);
            char answer = 'y';
            {
                KeyValueStore::Batch outer(*leaked);
                {
                    KeyValueStore::Batch inner(*leaked);  // joins the outer batch
                    leaked->setIntegerForKey("KEY_CLEAR_STAGE_EASY", 4);
                    leaked->flush();
                    leaked->setIntegerForKey("KEY_VICTORY_COUNT_EASY", 1);
                    leaked->flush();
                }
                leaked->setIntegerForKey("KEY_DEFEAT_COUNT_EASY", 0);
                leaked->setStringForKey("performance_all_data_easy_key", "1000");
                // Reads inside the batch see what it wrote.
                if (leaked->getIntegerForKey("KEY_CLEAR_STAGE_EASY") != 4 ||
                    leaked->getStringForKey("performance_all_data_easy_key") != "1000")
                    answer = 'n';
                if (c.killedInside) report(answer);
            }
            report(answer);
        });
        ASSERT_TRUE(child.forked);
        ASSERT_TRUE(child.reported);
        ASSERT_TRUE(WIFSIGNALED(child.status));
        EXPECT_EQ(child.answer, 'y') << "a read inside the batch did not see the batch's write";

        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(query(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        const std::vector<int> before{3, 0, 1}, after{4, 1, 0};
        EXPECT_EQ((std::vector<int>{store.getIntegerForKey("KEY_CLEAR_STAGE_EASY"),
                                    store.getIntegerForKey("KEY_VICTORY_COUNT_EASY"),
                                    store.getIntegerForKey("KEY_DEFEAT_COUNT_EASY")}),
                  c.killedInside ? before : after);
        EXPECT_EQ(store.hasKey("performance_all_data_easy_key"), !c.killedInside);
        store.close();
    }
}

// Other threads (the host's native entries) neither see a batch before it ends nor wait for it.
TEST_F(KeyValueStoreTest, ABatchIsSeenOnlyByItsOwnThreadUntilItEnds) {
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 1);
    {
        KeyValueStore::Batch batch(store);
        store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 2);
        std::thread other([&] {
            EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 1);
            store.setIntegerForKey("KEY_GREE_REWARD_CNT", 1);  // its own write, made at once
        });
        other.join();
        EXPECT_EQ(query(path, "SELECT key || '=' || value FROM kv ORDER BY key"),
                  (std::vector<std::string>{"KEY_CLEAR_COUNT_EASY=1", "KEY_GREE_REWARD_CNT=1"}));
        EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 2);
    }
    EXPECT_EQ(query(path, "SELECT value FROM kv WHERE key = 'KEY_CLEAR_COUNT_EASY'"), std::vector<std::string>{"2"});
    EXPECT_TRUE(capturedLog().empty());
}

// A batch that ends while another process holds the lock joins the kept writes: nothing waits,
// reads see the batch, and the whole batch reaches the file, in one transaction with what was
// kept before it, once the lock is free.
TEST_F(KeyValueStoreTest, ABatchEndingOnALockedFileIsKeptWhole) {
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 4);
    store.setIntegerForKey("KEY_CLEAR_STAGE_EASY", 5);
    LockingProcess other(path);
    ASSERT_TRUE(other.locked());
    store.setIntegerForKey("KEY_PLAY_COUNT_EASY", 9);  // kept before the batch
    {
        KeyValueStore::Batch batch(store);
        store.setIntegerForKey("KEY_CLEAR_STAGE_EASY", 6);
        store.flush();
        store.setIntegerForKey("KEY_CLEAR_COUNT_EASY", 5);
        store.flush();
    }
    EXPECT_EQ(store.keptWriteCount(), 3u);
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_STAGE_EASY"), 6);
    EXPECT_EQ(store.getIntegerForKey("KEY_CLEAR_COUNT_EASY"), 5);
    auto inFile = [&] {
        return query(path, "SELECT key || '=' || value FROM kv WHERE key LIKE 'KEY_%_EASY' ORDER BY key");
    };
    EXPECT_EQ(inFile(), (std::vector<std::string>{"KEY_CLEAR_COUNT_EASY=4", "KEY_CLEAR_STAGE_EASY=5"}));

    // A second batch while the lock lasts joins the kept writes as well.
    {
        KeyValueStore::Batch batch(store);
        store.setIntegerForKey("KEY_CLEAR_STAGE_EASY", 7);
    }
    EXPECT_EQ(store.keptWriteCount(), 3u);

    other.release();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    store.retryKeptWrites();
    EXPECT_EQ(store.keptWriteCount(), 0u);
    EXPECT_EQ(inFile(), (std::vector<std::string>{"KEY_CLEAR_COUNT_EASY=5", "KEY_CLEAR_STAGE_EASY=7",
                                                  "KEY_PLAY_COUNT_EASY=9"}));
    EXPECT_EQ(linesWith("is free again; 3 kept writes saved"), 1u);
}

}  // namespace
}  // namespace ember

// Every launch asks the ad-value server for its eight values and stores the answers; a server that
// never answers keeps the stored value and holds nothing up.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>

#include "MineProcess.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace hosttest;
using ember::test::LoopbackHttpServer;

namespace {

// key -> stored value, or absent.
std::map<std::string, std::string> storedValues(const std::string& storePath) {
    // Maps each key to its stored value. A store that cannot be opened gives an empty map, because
    // the read-only flag keeps SQLite from creating the file.
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select key, value from kv", -1, &st, nullptr);
        // A failed prepare, for example without a kv table, leaves st null. The loop is then
        // skipped, and finalizing null does nothing.
        while (st && sqlite3_step(st) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    // Closed outside the branch because SQLite can hand back a handle even when the open fails.
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST(AdValuesAtLaunch, AnswersAreStoredAndASilentServerHoldsNothingUp) {
    if (!std::filesystem::exists(std::string(MINE_ASSET_DIR) + "/stage_easy.json")) GTEST_SKIP() << "no assets";
    LoopbackHttpServer server(
        [](const std::string& line) {
            // The space after the number ends the id in the request line, so "?id=11 " does not
            // match an id such as 110.
            if (line.find("?id=11 ") != std::string::npos) return LoopbackHttpServer::Reply::send(LoopbackHttpServer::http(200, "5"));
            // The leading space and trailing letters are deliberate: the store is expected to hold
            // just "7".
            if (line.find("?id=17 ") != std::string::npos) return LoopbackHttpServer::Reply::send(LoopbackHttpServer::http(200, " 7abc"));
            if (line.find("?id=12 ") != std::string::npos) return LoopbackHttpServer::Reply::send(LoopbackHttpServer::http(404, "9"));
            if (line.find("?id=16 ") != std::string::npos) return LoopbackHttpServer::Reply::silent();
            return LoopbackHttpServer::Reply::send(LoopbackHttpServer::http(200, "50"));  // the defaults
        },
        std::chrono::seconds(30));
    TempDir dir;
    std::string store = dir.file("store.sqlite");
    // The first dump comes after a single frame, while id 16 is still unanswered. The ten-second
    // wait gives the other answers time to reach the store before the run ends.
    auto run = runMine({"--data", MINE_ASSET_DIR, "--store", store, "--lang", "en", "--ad-server", server.url()},
                       dir.file("s.txt"), "frames 1\ndump " + dir.file("first.json") + "\nwait 10\ndump " +
                                              dir.file("d.json") + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    // The first frame is there whatever the server does.
    auto first = readDump(dir.file("first.json"));
    bool splash = false;
    for (auto* n : allNodes(first.at("scene").get<picojson::object>())) splash |= str(*n, "class") == "SplashScene";
    EXPECT_TRUE(splash);

    auto values = storedValues(store);
    // Indexing a missing key yields an empty string, so a value that was not stored fails the
    // comparison. The checks for absence use count, which inserts nothing.
    EXPECT_EQ(values["KEY_AD_RATIO"], "5");
    EXPECT_EQ(values["KEY_AD_INTS_RATIO7"], "7");
    EXPECT_FALSE(values.count("KEY_AD_RATIO2")) << "a 404 keeps the stored value";
    EXPECT_FALSE(values.count("KEY_AD_INTS_CNT")) << "an unanswered request keeps the stored value";
    EXPECT_FALSE(values.count("KEY_AD_RATIO3")) << "an answer equal to the default writes nothing";

    std::string log;
    auto last = readDump(dir.file("d.json"));
    for (auto& line : last.at("log").get<picojson::array>()) log += line.get<std::string>() + "\n";
    EXPECT_NE(log.find("error buffer: "), std::string::npos) << log;
    // The 404 and the silent request count towards the eight as well, so a repeated request would
    // break this.
    EXPECT_EQ(server.requests().size(), 8u);
}

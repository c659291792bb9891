/*
 * Runs the game host as a child process and hands tests what it left behind: exit status, the text
 * of its two output streams, scene dumps and stored values. A script goes through runMine into
 * runMineArgs, which waits for the child to end before it reads the output files. Dump names
 * handed out by numberedDumps are the ones readNumberedDumps opens later, so both need the same
 * directory and count. The store helpers go straight to the SQLite file, to seed it before a run
 * or check it afterwards.
 */
#include "MineProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/SpawnProcess.h"

extern char** environ;

namespace hosttest {

// mkdtemp writes the chosen name over the X's in place, so it gets a writable, null-terminated
// copy of the pattern.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mine-host-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = buf.data();
}

TempDir::~TempDir() {
    // With an error code the removal doesn't throw on a file system error, which in a destructor
    // would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Only a line that is exactly "dump" gets a file name; one that already has a path passes through.
// "frames 1\ndump\ndump" becomes three lines naming dump0.json and dump1.json, with count 2.
std::string numberedDumps(const std::string& body, const TempDir& dir, int& count) {
    std::string script;
    count = 0;
    for (size_t at = 0, line = 0; at < body.size(); at = line + 1) {
        line = body.find('\n', at);
        // A last line without a newline ends at the body's size. Left at npos, line + 1 would wrap
        // to 0 and the loop would start over.
        if (line == std::string::npos) line = body.size();
        std::string text = body.substr(at, line - at);
        if (text == "dump") text = "dump " + dir.file("dump" + std::to_string(count++) + ".json");
        script += text + "\n";
    }
    return script;
}

std::vector<picojson::object> readNumberedDumps(const TempDir& dir, int count) {
    std::vector<picojson::object> out;
    for (int i = 0; i < count; ++i) out.push_back(readDump(dir.file("dump" + std::to_string(i) + ".json")));
    return out;
}

// Stages "1" to "10" all get the same board.
std::string easyStageTable(int cols, int rows, int bombs) {
    std::string table = "{";
    for (int s = 1; s <= 10; ++s)
        table += (s > 1 ? "," : "") + std::string("\"") + std::to_string(s) + "\":{\"name\":\"s\",\"banmen_x\":" +
                 std::to_string(cols) + ",\"banmen_y\":" + std::to_string(rows) + ",\"bomb\":" + std::to_string(bombs) +
                 ",\"getpoint\":1}";
    return table + "}";
}

// The stage file is left out, not linked, so a test can write its own without writing through a
// link into the built assets. A link that already exists makes create_symlink throw, so the folder
// should be fresh.
void linkAssetsButEasyStages(const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (const auto& e : std::filesystem::directory_iterator(MINE_ASSET_DIR))
        if (e.path().filename() != "stage_easy.json")
            std::filesystem::create_symlink(e.path(), folder + "/" + e.path().filename().string());
}

std::string largeBoardData(const std::string& folder) {
    // An existing folder is returned as it stands, so later calls skip the copy.
    if (std::filesystem::exists(folder)) return folder;
    std::filesystem::copy(MINE_ASSET_DIR, folder, std::filesystem::copy_options::recursive);
    writeText(folder + "/stage_easy.json", easyStageTable(16, 16, 40));
    return folder;
}

// A file that cannot be opened reads as an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

MineRun runMine(const std::vector<std::string>& args, const std::string& scriptFile, const std::string& script) {
    writeText(scriptFile, script);
    auto all = args;
    all.push_back("--script");
    all.push_back(scriptFile);
    return runMineArgs(all, scriptFile);
}

MineRun runMineArgs(const std::vector<std::string>& args, const std::string& scratch, bool window) {
    std::string errFile = scratch + ".stderr", outFile = scratch + ".stdout";
    std::vector<std::string> argv = {MINE_HOST_BINARY};
    if (!window) argv.push_back("--headless");
    argv.insert(argv.end(), args.begin(), args.end());
    // Callers that name their own ad server keep it; the others get kNoAdServer.
    if (std::find(args.begin(), args.end(), "--ad-server") == args.end()) {
        argv.push_back("--ad-server");
        argv.push_back(kNoAdServer);
    }
    MineRun run;
    spawnprocess::Streams streams;
    streams.out = outFile;
    streams.err = errFile;
    if (const pid_t pid = spawnprocess::start(argv, streams); pid > 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        // A child ended by a signal has no exit code, so status keeps its initial value.
        if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    } else {
        ADD_FAILURE() << "cannot start " << argv[0];
    }
    run.errors = readText(errFile);
    run.output = readText(outFile);
    return run;
}

// Text that isn't a JSON object fails the test and yields an empty object, on which a caller's
// at() throws.
picojson::object readDump(const std::string& path) {
    picojson::value v;
    std::string err = picojson::parse(v, readText(path));
    EXPECT_EQ(err, "") << path;
    if (!v.is<picojson::object>()) {
        ADD_FAILURE() << path << " is not a JSON object";
        return {};
    }
    return v.get<picojson::object>();
}

// Lists the node itself first, then each child's subtree in order. The pointers lead into the
// caller's object, so the dump must outlive the list.
std::vector<const picojson::object*> allNodes(const picojson::object& node) {
    std::vector<const picojson::object*> out{&node};
    auto it = node.find("children");
    if (it == node.end() || !it->second.is<picojson::array>()) return out;
    for (const auto& child : it->second.get<picojson::array>()) {
        if (!child.is<picojson::object>()) continue;
        auto sub = allNodes(child.get<picojson::object>());
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

const picojson::object& sceneOf(const picojson::object& dump) { return dump.at("scene").get<picojson::object>(); }

std::string str(const picojson::object& node, const char* member) {
    auto it = node.find(member);
    return it != node.end() && it->second.is<std::string>() ? it->second.get<std::string>() : std::string();
}

// A missing or non-numeric member gives -9999, which matches no tag the tests look for.
double num(const picojson::object& node, const char* member) {
    auto it = node.find(member);
    return it != node.end() && it->second.is<double>() ? it->second.get<double>() : -9999;
}

int storedInt(const std::string& storePath, const std::string& key, int absent) {
    sqlite3* db = nullptr;
    int value = absent;
    // Read-only, so looking into a store that doesn't exist doesn't create it. A missing file,
    // table or key all give the absent value.
    if (sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (st && sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

void writeStore(const std::string& storePath, const std::map<std::string, std::string>& values) {
    std::filesystem::create_directories(std::filesystem::path(storePath).parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath.c_str(), &db), SQLITE_OK);
    // The value column has no declared type, so SQLite keeps each value as the integer or text it
    // was bound as.
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr);
    for (const auto& [key, value] : values) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // 57 is stored as an integer, "57" in quotes as the text 57, and 0.25 as text because of
        // its dot. At most nine characters count as a number, which keeps it within int range.
        const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
        const bool number = !value.empty() && value.size() < 10 && value.find_first_not_of("-0123456789") == std::string::npos;
        if (quoted)
            sqlite3_bind_text(st, 2, value.substr(1, value.size() - 2).c_str(), -1, SQLITE_TRANSIENT);
        else if (number)
            sqlite3_bind_int(st, 2, std::stoi(value));
        else
            sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << key;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

// Missing assets fail the test when the build was meant to make them, and otherwise skip it.
void BuiltAssetsTest::SetUp() {
    if (std::filesystem::exists(kAssets + "/stage_easy.json")) return;
    if (MINE_ASSETS_BUILT) FAIL() << "no assets in " << kAssets;
    GTEST_SKIP() << "assets not built in " << kAssets;
}

}  // namespace hosttest

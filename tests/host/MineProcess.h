// Runs the `mine` host as its own process on a script, as a person or CI would, and reads back
// what it wrote: exit status, standard error, the JSON dumps and the store it leaves.
#pragma once
#include <gtest/gtest.h>
#include <picojson.h>

#include <map>
#include <string>
#include <vector>

namespace hosttest {

struct MineRun {
    int status = -1;     // exit status (or -1 when it did not exit normally)
    std::string errors;  // what it wrote to standard error
    std::string output;  // what it wrote to standard output (the host's own lines)
};

// A fresh directory under the system temp dir, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Runs `mine --headless <args>` (without --headless when `window`); `scratch` names a file for
// its standard error. Unless the args name one, the ad-value server is a closed loopback port,
// so no test ever reaches for the maker's real server.
MineRun runMineArgs(const std::vector<std::string>& args, const std::string& scratch, bool window = false);
// Runs `mine --headless <args> --script <scriptFile>` with the script text written to scriptFile.
MineRun runMine(const std::vector<std::string>& args, const std::string& scriptFile, const std::string& script);

// Reads a dump; fails the current test when it is not JSON.
picojson::object readDump(const std::string& path);
// A script whose bare `dump` lines write dump0.json, dump1.json, ... in `dir`; `count` says how many.
std::string numberedDumps(const std::string& body, const TempDir& dir, int& count);
// Those dumps, in order.
std::vector<picojson::object> readNumberedDumps(const TempDir& dir, int count);

// Every node of a dumped tree, depth first (the node itself first).
std::vector<const picojson::object*> allNodes(const picojson::object& node);
// The scene tree of a dump.
const picojson::object& sceneOf(const picojson::object& dump);
std::string str(const picojson::object& node, const char* member);
double num(const picojson::object& node, const char* member);

void writeText(const std::string& path, const std::string& text);

// An EASY stage table whose ten stages are all one board.
std::string easyStageTable(int cols, int rows, int bombs);
// `folder` made of links to the built assets but EASY's stage table (which the test writes).
void linkAssetsButEasyStages(const std::string& folder);

// A copy of the built assets in `folder` whose EASY stages are all 16 x 16 boards with 40 mines,
// a board that scrolls; made once, returns `folder` (for --data).
std::string largeBoardData(const std::string& folder);
std::string readText(const std::string& path);

// The store's integer under `key`, or `absent` when the key (or the store) is not there.
int storedInt(const std::string& storePath, const std::string& key, int absent = -1);
// Puts values into a store file (and its folder) before a run: a short integer as a number, the
// way the game writes one; a value in double quotes (without them), or any other, as text.
void writeStore(const std::string& storePath, const std::map<std::string, std::string>& values);

// The built assets the whole-run tests play on.
inline const std::string kAssets = MINE_ASSET_DIR;

// A whole-run test: skipped when the build leaves the assets out, failed when it should have made
// them and they are not there.
class BuiltAssetsTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// An ad-value server address where nothing listens.
constexpr const char* kNoAdServer = "http://127.0.0.1:9/";

}  // namespace hosttest

// File lookup through the search path, binary-safe reads and the writable directory.
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/base/Log.h"

namespace ember {
namespace {

// Checks file lookup, reading and the writable folder against real files in a temporary directory.
// writeFile creates the parent folders first and writes in binary mode, so tests can lay out
// nested trees holding any bytes. The fixture gives each test its own folder and its own FileUtils
// rather than the shared one, so paths set in one test do not carry over to the next. A failed
// lookup gives an empty string, while readFile gives nullopt, which keeps a missing file apart
// from an empty one.
void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class FileUtilsTest : public ::testing::Test {
protected:
    test::TempDir tmp;
    FileUtils files;
};

TEST_F(FileUtilsTest, FirstSearchDirectoryHoldingTheNameWins) {
    writeFile(tmp.file("mods/a.txt"), "mod");
    writeFile(tmp.file("base/a.txt"), "base");
    writeFile(tmp.file("base/only.txt"), "x");
    // One directory has a trailing slash and one has none; the results must contain a single slash
    // either way.
    files.setSearchPaths({tmp.file("mods"), tmp.file("base") + "/"});

    EXPECT_EQ(files.fullPathForFilename("a.txt"), tmp.file("mods/a.txt"));
    EXPECT_EQ(files.fullPathForFilename("only.txt"), tmp.file("base/only.txt"));
    EXPECT_EQ(files.fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");
    // An absolute path is not joined to a search directory: it comes back unchanged if the file
    // exists and gives an empty string if not.
    EXPECT_EQ(files.fullPathForFilename(tmp.file("base/a.txt")), tmp.file("base/a.txt"));
    EXPECT_EQ(files.fullPathForFilename(tmp.file("base/none.txt")), "");
    // A directory is no file, even when its name matches.
    EXPECT_EQ(files.fullPathForFilename("mods"), "");
    EXPECT_TRUE(files.isFileExist("only.txt"));
    EXPECT_FALSE(files.isFileExist("missing.txt"));
}

TEST_F(FileUtilsTest, ReadsEveryByteAndReportsWhatItCannotRead) {
    // The length has to be given because the bytes include NULs; built from the literal alone, the
    // string would stop after its first four bytes.
    const std::string bytes("\x89PNG\0\r\n\x1a\xff\0end", 13);
    writeFile(tmp.file("img.bin"), bytes);
    files.setSearchPaths({tmp.path()});

    EXPECT_EQ(files.readFile("img.bin"), bytes);
    EXPECT_EQ(files.getStringFromFile("img.bin"), bytes);
    EXPECT_EQ(files.readFile(tmp.file("img.bin")), bytes);
    EXPECT_EQ(files.readFile("nope.bin"), std::nullopt);
    // Here a missing file looks the same as an empty one, so a caller that must tell them apart
    // needs readFile.
    EXPECT_EQ(files.getStringFromFile("nope.bin"), "");
    writeFile(tmp.file("empty.txt"), "");
    EXPECT_EQ(files.readFile("empty.txt"), std::string());
}

// A file that claims a size no asset has (a sparse file, a damaged download) is refused with a line
// naming it, and nothing of that size is allocated: a 60 GiB one would throw bad_alloc, a 3 GiB one
// would be read whole.
TEST_F(FileUtilsTest, FileLargerThanAnyAssetIsRefusedWithALineNamingIt) {
    files.setSearchPaths({tmp.path()});
    for (uintmax_t size : {uintmax_t{FileUtils::kMaxReadBytes} + 1, uintmax_t{3} << 30, uintmax_t{60} << 30}) {
        SCOPED_TRACE(size);
        writeFile(tmp.file("huge.png"), "");
        std::filesystem::resize_file(tmp.file("huge.png"), size);
        setLogEcho(false);
        clearCapturedLog();
        EXPECT_EQ(files.readFile("huge.png"), std::nullopt);
        setLogEcho(true);
        ASSERT_EQ(capturedLog().size(), 1u);
        EXPECT_NE(capturedLog()[0].find(tmp.file("huge.png")), std::string::npos) << capturedLog()[0];
    }
}

TEST_F(FileUtilsTest, RelativeSearchDirectoryFindsAndReadsTheSameFile) {
    writeFile(tmp.file("assets/stage.json"), "{}");
    const auto relative = std::filesystem::relative(tmp.file("assets"), std::filesystem::current_path());
    ASSERT_FALSE(relative.empty());
    ASSERT_TRUE(relative.is_relative());
    files.setSearchPaths({relative.string()});

    const std::string found = files.fullPathForFilename("stage.json");
    EXPECT_TRUE(std::filesystem::equivalent(found, tmp.file("assets/stage.json")));
    // Feeding a result back in must return it unchanged. Prefixing the search directory a second
    // time would break the readFile(found) below.
    EXPECT_EQ(files.fullPathForFilename(found), found);
    EXPECT_EQ(files.readFile(found), "{}");
    EXPECT_EQ(files.readFile("stage.json"), "{}");
}

// Both missing levels, a and b, are created, and the path comes back with a trailing slash so a
// file name can be appended directly.
TEST_F(FileUtilsTest, WritablePathIsCreatedOnFirstUse) {
    files.setWritablePath(tmp.file("a/b"));
    EXPECT_EQ(files.writablePath(), tmp.file("a/b/"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.file("a/b")));
}

// The library guesses no folder: with none named (or one that cannot be made) no file name is
// handed out, whatever HOME and XDG_DATA_HOME say. A folder that exists but refuses writes now
// is named all the same: the progress in it is read.
TEST_F(FileUtilsTest, NoWritableFolderUnlessOneIsNamedThatExists) {
    setenv("XDG_DATA_HOME", tmp.file("xdg").c_str(), 1);
    EXPECT_EQ(files.writablePath(), "");
    EXPECT_EQ(files.writableFilePath("screenshot.jpg"), "");
    EXPECT_FALSE(std::filesystem::exists(tmp.file("xdg")));
    unsetenv("XDG_DATA_HOME");

    writeFile(tmp.file("plain"), "a file, not a folder");
    std::filesystem::create_directories(tmp.file("locked"));
    std::filesystem::permissions(tmp.file("locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool root = ::geteuid() == 0;  // root writes through any permission
    for (const std::string& bad : {std::string(), tmp.file("plain"), tmp.file("plain/sub"), tmp.file("locked/sub")}) {
        if (root && bad.rfind(tmp.file("locked"), 0) == 0) continue;
        EXPECT_TRUE(files.setWritablePath(tmp.file("good")));
        EXPECT_FALSE(files.setWritablePath(bad)) << bad;
        EXPECT_EQ(files.writablePath(), "") << bad;
        EXPECT_EQ(files.writableFilePath("progress.sqlite"), "") << bad;
    }
    EXPECT_TRUE(files.setWritablePath(tmp.file("locked")));
    EXPECT_EQ(files.writableFilePath("progress.sqlite"), tmp.file("locked/progress.sqlite"));
    std::filesystem::permissions(tmp.file("locked"), std::filesystem::perms::owner_all);
}

TEST_F(FileUtilsTest, WritableFileNamesCannotLeaveTheWritableDirectory) {
    files.setWritablePath(tmp.file("w"));
    struct Case { const char* name; bool allowed; };
    // shots/../../escape.jpg goes down one level and up two, so looking only at the start of a
    // name is not enough to refuse it.
    for (const Case& c : {Case{"screenshot.jpg", true}, Case{"shots/1.jpg", true}, Case{"../escape.jpg", false},
                          Case{"shots/../../escape.jpg", false}, Case{"/etc/passwd", false}, Case{"", false}}) {
        std::string path = files.writableFilePath(c.name);
        if (c.allowed)
            EXPECT_EQ(path, tmp.file("w/") + c.name) << c.name;
        else
            EXPECT_EQ(path, "") << c.name;
    }
}

}  // namespace
}  // namespace ember

// The wrapper of plist_from_memory built against libplist 2.3's signature (a stand-in header,
// plist-2.3/plist/plist.h), with the build's own check choosing the call: a libplist that added
// the argument still builds and is called with the bytes as they are.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/platform/PlistMemory.h"

namespace {

struct Call {
    std::string data;
    uint32_t length = 0;
    bool rootGiven = false;
    bool formatGiven = false;
    int count = 0;
};
Call lastCall;
int parsedTree;  // the tree the stand-in hands back

}  // namespace

// The stand-in library: it keeps what it was asked and "reads" a tree from anything but "bad".
extern "C" plist_err_t plist_from_memory(const char* data, uint32_t length, plist_t* plist, plist_format_t* format) {
    lastCall.data.assign(data, length);
    lastCall.length = length;
    lastCall.rootGiven = plist != nullptr;
    lastCall.formatGiven = format != nullptr;
    ++lastCall.count;
    if (lastCall.data == "bad") return PLIST_ERR_PARSE;
    *plist = &parsedTree;
    return PLIST_ERR_SUCCESS;
}

namespace ember {
namespace {

TEST(PlistNewSignature, TheWrapperPassesTheBytesAndTakesTheTree) {
    lastCall = {};
    const std::string bytes("bplist00\0tail", 13);  // a zero byte inside: the length is the size
    EXPECT_EQ(plistFromMemory(bytes), &parsedTree);
    EXPECT_EQ(lastCall.data, bytes);
    EXPECT_EQ(lastCall.length, 13u);
    EXPECT_TRUE(lastCall.rootGiven);
    EXPECT_FALSE(lastCall.formatGiven);  // the form found is not wanted
}

TEST(PlistNewSignature, AnUnreadableOrEmptyListIsNoTree) {
    lastCall = {};
    EXPECT_EQ(plistFromMemory("bad"), nullptr);
    EXPECT_EQ(lastCall.count, 1);
    EXPECT_EQ(plistFromMemory(std::string_view()), nullptr);
    EXPECT_EQ(lastCall.count, 1);  // nothing to read: the library is not asked
}

}  // namespace
}  // namespace ember

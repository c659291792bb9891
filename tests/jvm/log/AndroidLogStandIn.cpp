// A stand-in for Android's log library (liblog.so) on this machine: the function the library
// looks up at run time, writing each line as "PRIORITY TAG: TEXT" to the file named by
// MINE_TEST_ANDROID_LOG. Loaded only by the test that puts its folder on LD_LIBRARY_PATH.
#include <cstdio>
#include <cstdlib>
#include <mutex>

extern "C" __attribute__((visibility("default"))) int __android_log_write(int priority, const char* tag, const char* text) {
    static std::mutex mutex;
    const char* path = std::getenv("MINE_TEST_ANDROID_LOG");
    if (!path) return -1;
    std::lock_guard lock(mutex);
    std::FILE* out = std::fopen(path, "a");
    if (!out) return -1;
    std::fprintf(out, "%d %s: %s\n", priority, tag ? tag : "", text ? text : "");
    std::fclose(out);
    return 1;
}

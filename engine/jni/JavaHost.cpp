#include "engine/jni/JavaHost.h"

#include <mutex>

#include "engine/jni/InProcessHost.h"

namespace ember {
namespace {
std::mutex g_mutex;
std::shared_ptr<JavaHost>& slot() {
    static std::shared_ptr<JavaHost> host = std::make_shared<InProcessHost>();
    return host;
}
}  // namespace

std::shared_ptr<JavaHost> currentJavaHost() {
    std::lock_guard lock(g_mutex);
    return slot();
}

void setJavaHost(std::shared_ptr<JavaHost> host) {
    if (!host) host = std::make_shared<InProcessHost>();
    std::lock_guard lock(g_mutex);
    slot().swap(host);
    // The old backend is released after the lock, when its last caller is done.
}

}  // namespace ember

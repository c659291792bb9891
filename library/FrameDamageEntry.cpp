#include "library/FrameDamageEntry.h"

#include <jni.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

#include "engine/gl/GlView.h"
#include "library/HostEvents.h"
#include "library/RendererInit.h"

namespace mine {
namespace {
bool g_lastFrameShown = false;  // GL thread only
}  // namespace

void noteFrameShown(bool shown) { g_lastFrameShown = shown; }

int writeDamageRects(const ember::DamageRegion& damage, int* rects, int room) {
    if (room < 1 || damage.empty()) return 0;
    int written = 0;
    auto put = [&](const ember::PixelBox& b) {
        rects[4 * written] = b.x;
        rects[4 * written + 1] = b.y;
        rects[4 * written + 2] = b.w;
        rects[4 * written + 3] = b.h;
        ++written;
    };
    if (static_cast<int>(damage.size()) <= room) {
        for (const ember::PixelBox& b : damage) put(b);
    } else {
        put(damage.bounds());
    }
    return written;
}

std::optional<ember::DamageRegion> lastFrameDamage() {
    static std::atomic<bool> warned{false};
    if (!gameStarted() || !calledOnGlThread("nativeFrameDamage", warned)) return std::nullopt;
    std::lock_guard frame(frameMutex());
    const ember::GlRenderer* renderer = ember::GlView::shared().renderer();
    if (!renderer) return std::nullopt;
    return g_lastFrameShown ? renderer->lastDamage() : ember::DamageRegion();
}

}  // namespace mine

// GL thread, after nativeRender. Writes the damage into rects as x, y, width, height, one box after
// another, and answers how many boxes it wrote: 0 = nothing changed, -1 = unknown (the whole
// surface changed for all the host knows). An array too short for every box gets the one box
// around them all; a null array is told the count alone.
extern "C" JNIEXPORT jint JNICALL Java_ember_lib_EmberRenderer_nativeFrameDamage(JNIEnv* env, jobject, jintArray rects) {
    const std::optional<ember::DamageRegion> damage = mine::lastFrameDamage();
    if (!damage) return -1;
    const size_t count = damage->size();
    if (!env || !rects || count == 0) return static_cast<jint>(count);
    const jsize room = std::max<jsize>(env->GetArrayLength(rects), 0) / 4;
    if (room == 0) return static_cast<jint>(count);
    std::array<int, 4 * ember::DamageRegion::kMaxBoxes> values{};
    const int written = mine::writeDamageRects(*damage, values.data(), std::min<int>(room, ember::DamageRegion::kMaxBoxes));
    static_assert(sizeof(jint) == sizeof(int));
    env->SetIntArrayRegion(rects, 0, static_cast<jsize>(4 * written), reinterpret_cast<const jint*>(values.data()));
    return static_cast<jint>(written);
}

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
    const size_t room = static_cast<size_t>(std::max<jsize>(env->GetArrayLength(rects), 0)) / 4;
    if (room == 0) return static_cast<jint>(count);
    std::array<jint, 4 * ember::DamageRegion::kMaxBoxes> values{};
    size_t written = 0;
    auto put = [&](const ember::PixelBox& b) {
        values[4 * written] = b.x;
        values[4 * written + 1] = b.y;
        values[4 * written + 2] = b.w;
        values[4 * written + 3] = b.h;
        ++written;
    };
    if (count <= room) {
        for (const ember::PixelBox& b : *damage) put(b);
    } else {
        put(damage->bounds());
    }
    env->SetIntArrayRegion(rects, 0, static_cast<jsize>(4 * written), values.data());
    return static_cast<jint>(written);
}

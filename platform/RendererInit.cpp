#include "platform/RendererInit.h"

#include <jni.h>

#include "engine/app/GraphicsReload.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "game/AppDelegate.h"

namespace mine {
namespace {
bool g_started = false;
}

bool gameStarted() { return g_started; }

void rendererInit(int surfaceWidth, int surfaceHeight) {
    if (!g_started) {
        auto& director = ember::Director::shared();
        g_started = true;
        director.setFrameSize({static_cast<float>(surfaceWidth), static_cast<float>(surfaceHeight)});
        // A device's host opens no store of its own: the saved progress lives in the writable
        // directory. (The desktop hosts and tests open theirs before this.)
        if (ember::KeyValueStore::shared().path().empty())
            ember::KeyValueStore::shared().open(ember::KeyValueStore::defaultPath());
        // Finished transfers reach the game on this thread, one a frame.
        director.addFrameHook([] { ember::HttpClient::shared().dispatchPending(); });
        // Writes kept while another process held the store's lock are made once it is free.
        director.addFrameHook([] { ember::KeyValueStore::shared().retryKeptWrites(); });
        // Lives for the rest of the process.
        static AppDelegate* app = new AppDelegate();
        app->run();
        return;
    }
    ember::logLine("0610 main call-B1");
    // Shaders, cached GL state and every texture; the renderer sets its default GL state
    // again when it is rebuilt.
    ember::reloadGraphics();
    ember::NotificationCenter::shared().postNotification("event_come_to_foreground");
}

}  // namespace mine

// The engine's renderer class calls this when its surface is created.
extern "C" JNIEXPORT void JNICALL Java_ember_lib_EmberRenderer_nativeInit(JNIEnv*, jobject, jint w, jint h) {
    mine::rendererInit(w, h);
}

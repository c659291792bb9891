#include "library/WritableFolder.h"

#include <jni.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "library/RendererInit.h"

namespace mine {

bool setWritableFolder(const std::string& folder) {
    if (gameStarted()) {
        // The store is open in the first folder; a second one would split the files in two.
        ember::logFormat("mine: the writable folder is named before the game starts; \"%s\" is ignored", folder.c_str());
        return false;
    }
    return ember::FileUtils::shared().setWritablePath(folder);
}

}  // namespace mine

// The folder the game writes in, named by the host (a phone's files directory) before its first
// nativeInit. Any thread.
extern "C" JNIEXPORT void JNICALL Java_ember_lib_EmberServices_nativeSetWritablePath(JNIEnv* env, jclass, jstring folder) {
    if (!env || !folder) {
        ember::logLine("mine: nativeSetWritablePath was given no folder");
        return;
    }
    const char* chars = env->GetStringUTFChars(folder, nullptr);
    if (!chars) return;
    const std::string path = chars;
    env->ReleaseStringUTFChars(folder, chars);
    mine::setWritableFolder(path);
}

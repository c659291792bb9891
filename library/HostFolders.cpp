#include "library/HostFolders.h"

#include <jni.h>

#include <optional>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "library/RendererInit.h"

namespace mine {

void setDataFolder(const std::string& folder) { ember::FileUtils::shared().setSearchPaths({folder}); }

bool setWritableFolder(const std::string& folder) {
    if (gameStarted()) {
        // The store is open in the first folder; a second one would split the files in two.
        ember::logFormat("mine: the writable folder is named before the game starts; \"%s\" is ignored", folder.c_str());
        return false;
    }
    return ember::FileUtils::shared().setWritablePath(folder);
}

void setCertificateFolder(const std::string& folder) { ember::HttpClient::shared().setCertificateFolder(folder); }

}  // namespace mine

namespace {

// The folder a Java host handed over, or nothing (with a log line) when it handed none.
std::optional<std::string> folderFrom(JNIEnv* env, jstring folder, const char* native) {
    if (!env || !folder) {
        ember::logFormat("mine: %s was given no folder", native);
        return std::nullopt;
    }
    const char* chars = env->GetStringUTFChars(folder, nullptr);
    if (!chars) return std::nullopt;
    std::string path = chars;
    env->ReleaseStringUTFChars(folder, chars);
    return path;
}

}  // namespace

// Both any thread, before the first nativeInit.
extern "C" JNIEXPORT void JNICALL Java_ember_lib_EmberServices_nativeSetSearchPath(JNIEnv* env, jclass, jstring folder) {
    if (auto path = folderFrom(env, folder, "nativeSetSearchPath")) mine::setDataFolder(*path);
}

// A phone's files directory.
extern "C" JNIEXPORT void JNICALL Java_ember_lib_EmberServices_nativeSetWritablePath(JNIEnv* env, jclass, jstring folder) {
    if (auto path = folderFrom(env, folder, "nativeSetWritablePath")) mine::setWritableFolder(*path);
}

// The folder of the certificates HTTPS trusts, laid out as Android's (/apex/com.android.conscrypt/cacerts,
// /system/etc/security/cacerts). Any thread.
extern "C" JNIEXPORT void JNICALL Java_ember_lib_EmberServices_nativeSetCertificateFolder(JNIEnv* env, jclass, jstring folder) {
    if (auto path = folderFrom(env, folder, "nativeSetCertificateFolder")) mine::setCertificateFolder(*path);
}

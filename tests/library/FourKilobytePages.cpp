// A library linked for 4 KB pages only: the page alignment check must refuse it on a 64-bit build.
#include <jni.h>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_6; }

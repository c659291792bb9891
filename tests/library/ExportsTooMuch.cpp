// A library that exports one function beside its entries: the export check must name it.
#include <jni.h>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_6; }
extern "C" JNIEXPORT void JNICALL Java_sample_Entry_nativeRun(JNIEnv*, jclass) {}
__attribute__((visibility("default"))) int leakedHelper() { return 1; }

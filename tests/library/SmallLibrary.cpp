// A small library for the checks of tests/library to refuse: linked for 4 KB pages (on a 64-bit
// build), with a shared C++ runtime, or compiled without hardening.
#include <jni.h>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_6; }

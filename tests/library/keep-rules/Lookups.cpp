// Scanned by the keep-rules check, never built: lookups by name whose rules file misses some.
#include <jni.h>

void lookUp(JNIEnv* env) {
    jclass host = env->FindClass("sample/Host");
    env->GetStaticMethodID(host, "ping", "()V");           // kept
    env->GetStaticMethodID(host, "pong", "()V");           // not kept
    env->GetStaticFieldID(host, "level", "I");             // not kept
    jclass system = env->FindClass("java/lang/System");    // the platform's: needs no rule
    env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
}

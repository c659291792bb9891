// The real-JVM backend of the engine's JNI support: holds the JavaVM handle, attaches the calling
// thread when needed (also threads the JVM did not start; they are detached again when they
// end), and runs JNIEnv CallStatic…Method.
#pragma once
#include <jni.h>

#include "engine/jni/JavaHost.h"

namespace ember {

// Called from JNI_OnLoad: keeps the VM and installs a JniHost over it as the current backend.
// `loaderClass` ("a/b/C"), when given, names a class whose class loader later lookups fall back
// on (threads the JVM did not start see only system classes through FindClass).
void setJavaVM(JavaVM* vm, const char* loaderClass = nullptr);
JavaVM* javaVM();
// The calling thread's JNIEnv, attaching the thread first when the VM does not know it.
// Null when there is no VM or attaching failed.
JNIEnv* attachedEnv();

class JniHost final : public JavaHost {
public:
    JniHost(JavaVM* vm, const char* loaderClass);
    ~JniHost() override;

    std::optional<int> callStaticInt(const char* cls, const char* name, const char* sig) override;
    std::optional<bool> callStaticBoolean(const char* cls, const char* name, const char* sig) override;
    std::optional<std::string> callStaticString(const char* cls, const char* name, const char* sig) override;
    bool callStaticVoid(const char* cls, const char* name, const char* sig) override;
    std::optional<int> callStaticInt(const char* cls, const char* name, const char* sig, const JavaArgs& args) override;
    bool callStaticVoid(const char* cls, const char* name, const char* sig, const JavaArgs& args) override;

private:
    struct Lookup {
        JNIEnv* env = nullptr;
        jclass cls = nullptr;
        jmethodID method = nullptr;
        const char* className = "";
        const char* methodName = "";
    };
    // Class and method looked up anew; on failure the pending exception is cleared and the
    // local class reference released. `Lookup::method` is null then.
    Lookup find(const char* cls, const char* name, const char* sig);
    jclass findClass(JNIEnv* env, const char* cls);
    // Describes (in the log) and clears an exception the call threw, and releases the class
    // reference; true when it threw.
    static bool finish(Lookup& l);

    JavaVM* vm_;
    // The class loader of `loaderClass`, taken when the VM was handed over.
    jobject loader_ = nullptr;
    jmethodID loadClass_ = nullptr;
};

}  // namespace ember

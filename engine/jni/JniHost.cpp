#include "engine/jni/JniHost.h"

#include <atomic>
#include <string>

namespace ember {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that attachedEnv() attached, when the thread ends: an attached thread that
// is never detached keeps the JVM from shutting down.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadDetacher t_detacher;

bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

void setJavaVM(JavaVM* vm, const char* loaderClass) {
    g_vm.store(vm);
    if (vm)
        setJavaHost(std::make_shared<JniHost>(vm, loaderClass));
    else
        setJavaHost(nullptr);
}

JavaVM* javaVM() { return g_vm.load(); }

static JNIEnv* envOf(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>("ember native"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    t_detacher.vm = vm;
    return env;
}

JNIEnv* attachedEnv() { return envOf(g_vm.load()); }

JniHost::JniHost(JavaVM* vm, const char* loaderClass) : vm_(vm) {
    JNIEnv* env = envOf(vm_);
    if (!env || !loaderClass) return;
    jclass anchor = env->FindClass(loaderClass);
    if (!anchor) {
        clearException(env);
        return;
    }
    jclass classClass = env->GetObjectClass(anchor);
    jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getLoader ? env->CallObjectMethod(anchor, getLoader) : nullptr;
    clearException(env);
    if (loader) {
        jclass loaderClassRef = env->GetObjectClass(loader);
        loadClass_ = env->GetMethodID(loaderClassRef, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        clearException(env);
        if (loadClass_) loader_ = env->NewGlobalRef(loader);
        env->DeleteLocalRef(loaderClassRef);
        env->DeleteLocalRef(loader);
    }
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(anchor);
}

JniHost::~JniHost() {
    if (!loader_) return;
    if (JNIEnv* env = envOf(vm_)) env->DeleteGlobalRef(loader_);
}

jclass JniHost::findClass(JNIEnv* env, const char* cls) {
    jclass found = env->FindClass(cls);
    if (found) return found;
    clearException(env);
    if (!loader_) return nullptr;
    std::string dotted = cls;
    for (char& c : dotted)
        if (c == '/') c = '.';
    jstring jname = env->NewStringUTF(dotted.c_str());
    if (!jname) {
        clearException(env);
        return nullptr;
    }
    found = static_cast<jclass>(env->CallObjectMethod(loader_, loadClass_, jname));
    env->DeleteLocalRef(jname);
    if (clearException(env)) {
        if (found) env->DeleteLocalRef(found);
        return nullptr;
    }
    return found;
}

JniHost::Lookup JniHost::find(const char* cls, const char* name, const char* sig) {
    Lookup l;
    if (!cls || !name || !sig) return l;
    l.env = envOf(vm_);
    if (!l.env) return l;
    l.cls = findClass(l.env, cls);
    if (!l.cls) return l;
    l.method = l.env->GetStaticMethodID(l.cls, name, sig);
    if (!l.method) {
        clearException(l.env);  // NoSuchMethodError: a missing method or another signature
        l.env->DeleteLocalRef(l.cls);
        l.cls = nullptr;
    }
    return l;
}

bool JniHost::finish(Lookup& l) {
    bool threw = clearException(l.env);
    l.env->DeleteLocalRef(l.cls);
    l.cls = nullptr;
    return threw;
}

std::optional<int> JniHost::callStaticInt(const char* cls, const char* name, const char* sig) {
    Lookup l = find(cls, name, sig);
    if (!l.method) return std::nullopt;
    jint v = l.env->CallStaticIntMethod(l.cls, l.method);
    if (finish(l)) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<bool> JniHost::callStaticBoolean(const char* cls, const char* name, const char* sig) {
    Lookup l = find(cls, name, sig);
    if (!l.method) return std::nullopt;
    jboolean v = l.env->CallStaticBooleanMethod(l.cls, l.method);
    if (finish(l)) return std::nullopt;
    return v == JNI_TRUE;
}

std::optional<std::string> JniHost::callStaticString(const char* cls, const char* name, const char* sig) {
    Lookup l = find(cls, name, sig);
    if (!l.method) return std::nullopt;
    auto s = static_cast<jstring>(l.env->CallStaticObjectMethod(l.cls, l.method));
    if (finish(l)) {
        if (s) l.env->DeleteLocalRef(s);
        return std::nullopt;
    }
    std::string out;
    if (s) {
        if (const char* chars = l.env->GetStringUTFChars(s, nullptr)) {
            out = chars;
            l.env->ReleaseStringUTFChars(s, chars);
        } else {
            clearException(l.env);  // out of memory
        }
        l.env->DeleteLocalRef(s);
    }
    return out;
}

bool JniHost::callStaticVoid(const char* cls, const char* name, const char* sig) {
    Lookup l = find(cls, name, sig);
    if (!l.method) return false;
    l.env->CallStaticVoidMethod(l.cls, l.method);
    return !finish(l);
}

}  // namespace ember

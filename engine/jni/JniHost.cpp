/*
 * Runs static Java methods through JNI for whichever native thread asks. A call passes through
 * find(), which gets the thread's env, the class and the method id, then the JNI call itself, then
 * finish(), which logs and clears an exception and releases the class. Calls with arguments first
 * check them against the signature and pack them as jvalues. setJavaVM() stores the VM for
 * attachedEnv() and installs a JniHost made with it. That host keeps its own VM pointer and a
 * class loader taken at construction, for threads whose FindClass does not see the application's
 * classes.
 */
#include "engine/jni/JniHost.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace ember {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that attachedEnv() attached, when the thread ends: an attached thread that
// is never detached keeps the JVM from shutting down.
struct ThreadDetacher {
    // Stays null on threads the VM already knew, so a Java thread or one attached elsewhere is
    // never detached from here.
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadDetacher t_detacher;

// True when an exception was pending. Most JNI functions must not be called while one is, so
// failed lookups come through here before the next call.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// What obj.method() answers (a String method without arguments), or `absent`. Leaves no
// exception pending.
std::string callStringMethod(JNIEnv* env, jobject obj, const char* cls, const char* method, const char* absent) {
    std::string out = absent;
    jclass type = env->FindClass(cls);
    jmethodID id = type ? env->GetMethodID(type, method, "()Ljava/lang/String;") : nullptr;
    auto text = id ? static_cast<jstring>(env->CallObjectMethod(obj, id)) : nullptr;
    // The exception check comes first because the returned reference means nothing after a throw.
    // A null text, such as getMessage() of an exception made without one, leaves `absent` as the
    // answer.
    if (!env->ExceptionCheck() && text) {
        if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
            out = chars;
            env->ReleaseStringUTFChars(text, chars);
        }
    }
    clearException(env);
    if (text) env->DeleteLocalRef(text);
    if (type) env->DeleteLocalRef(type);
    return out;
}

// A host method that threw: the exception's class and message, in one log line, before the
// exception is cleared (a phone shows no stack trace of it otherwise). The same exception from
// the same method is described once: a method that fails fails on every frame.
bool describeAndClearException(JNIEnv* env, const char* cls, const char* method) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before it is described: the lookups and calls below are not allowed with an
    // exception pending. The local reference in `thrown` keeps the object alive.
    env->ExceptionClear();
    if (!thrown) return true;
    jclass type = env->GetObjectClass(thrown);
    // The object asked here is the exception's class itself, hence getName of java/lang/Class; the
    // message is asked of the exception.
    const std::string name = callStringMethod(env, type, "java/lang/Class", "getName", "an unknown class");
    const std::string message = callStringMethod(env, thrown, "java/lang/Throwable", "getMessage", "no message");
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
    std::string line = std::string("ember: the host's ") + cls + "." + method + " threw " + name + ": " + message;
    static std::mutex mutex;
    static std::set<std::string> described;
    constexpr size_t kMostRemembered = 256;  // past that, every further one is logged
    bool first;
    {
        std::lock_guard lock(mutex);
        // Messages with changing text would make the set grow without end, so it stops at 256
        // lines. From then on the size test alone decides, and even a line already in the set is
        // logged again.
        first = described.size() >= kMostRemembered || described.insert(line).second;
    }
    if (first) logLine(line);
    return true;
}

}  // namespace

// Null takes the VM away and puts the default backend back. loaderClass names a class whose loader
// can find the application's classes.
void setJavaVM(JavaVM* vm, const char* loaderClass) {
    g_vm.store(vm);
    if (vm)
        setJavaHost(std::make_shared<JniHost>(vm, loaderClass));
    else
        setJavaHost(nullptr);
}

JavaVM* javaVM() { return g_vm.load(); }

// The env of the calling thread, attaching the thread if the VM does not know it yet; null when
// there is no VM or attaching fails. An env belongs to one thread, so it is fetched for each call
// and never stored in the host.
static JNIEnv* envOf(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>("ember native"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    // Set only after an attach made here, so that the thread's end undoes it.
    t_detacher.vm = vm;
    return env;
}

JNIEnv* attachedEnv() { return envOf(g_vm.load()); }

JniHost::JniHost(JavaVM* vm, const char* loaderClass) : vm_(vm) {
    JNIEnv* env = envOf(vm_);
    if (!env || !loaderClass) return;
    // FindClass goes by the class loader of the Java code that is calling, so the host should be
    // made where loaderClass is visible, as in JNI_OnLoad. If it is not found, the host works with
    // plain FindClass alone.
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
        // The local reference ends with this call, so a global one is kept. It is made only when
        // loadClass was found: a non-null loader_ therefore means loadClass_ can be used, and
        // findClass() tests just the loader.
        if (loadClass_) loader_ = env->NewGlobalRef(loader);
        env->DeleteLocalRef(loaderClassRef);
        env->DeleteLocalRef(loader);
    }
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(anchor);
}

// Whichever thread drops the last pointer to the host runs this, so the env is looked up afresh.
JniHost::~JniHost() {
    if (!loader_) return;
    if (JNIEnv* env = envOf(vm_)) env->DeleteGlobalRef(loader_);
}

// Plain FindClass first, then the kept loader, since a thread attached from native code has only
// the system loader. Returns a local reference the caller deletes, or null with no exception
// pending.
jclass JniHost::findClass(JNIEnv* env, const char* cls) {
    jclass found = env->FindClass(cls);
    if (found) return found;
    clearException(env);
    if (!loader_) return nullptr;
    // loadClass wants the dotted name: "ember/lib/EmberServices" becomes
    // "ember.lib.EmberServices".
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

// A null method in the result means failure with nothing left to release. With a method, the
// caller owns the class reference and must end with finish().
JniHost::Lookup JniHost::find(const char* cls, const char* name, const char* sig) {
    Lookup l;
    if (!cls || !name || !sig) return l;
    l.className = cls;
    l.methodName = name;
    l.env = envOf(vm_);
    if (!l.env) return l;
    l.cls = findClass(l.env, cls);
    if (!l.cls) return l;
    l.method = l.env->GetStaticMethodID(l.cls, name, sig);
    if (!l.method) {
        clearException(l.env);  // NoSuchMethodError: a missing method or another signature
        // Callers return at once on a null method and skip finish(), so the class is released
        // here.
        l.env->DeleteLocalRef(l.cls);
        l.cls = nullptr;
    }
    return l;
}

// Deleting the reference matters on attached native threads: no return to Java frees their local
// references, which would pile up until the thread ends.
bool JniHost::finish(Lookup& l) {
    bool threw = describeAndClearException(l.env, l.className, l.methodName);
    l.env->DeleteLocalRef(l.cls);
    l.cls = nullptr;
    return threw;
}

std::optional<int> JniHost::callStaticInt(const char* cls, const char* name, const char* sig) {
    Lookup l = find(cls, name, sig);
    if (!l.method) return std::nullopt;
    jint v = l.env->CallStaticIntMethod(l.cls, l.method);
    // After a throw the value is undefined, so it is used only once finish() reports none.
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

namespace {

// The argument types a signature declares, in order ('I', 'Z', 'F', 'S' for String); nullopt for
// any other type.
std::optional<std::string> argumentKinds(const char* sig) {
    // "(Ljava/lang/String;F)I" gives "SF" and "()V" gives an empty string; the return type is not
    // looked at.
    std::string kinds;
    const char* p = sig;
    if (*p++ != '(') return std::nullopt;
    while (*p && *p != ')') {
        if (*p == 'I' || *p == 'Z' || *p == 'F') {
            kinds += *p++;
        } else if (std::string_view(p).starts_with("Ljava/lang/String;")) {
            kinds += 'S';
            p += std::string_view("Ljava/lang/String;").size();
        } else {
            return std::nullopt;
        }
    }
    if (*p != ')') return std::nullopt;
    return kinds;
}

// jvalues for the arguments; the strings made are local references the caller deletes.
bool toJValues(JNIEnv* env, const char* sig, const JavaArgs& args, std::vector<jvalue>& values,
               std::vector<jobject>& made) {
    std::optional<std::string> kinds = argumentKinds(sig);
    // The A forms of the JNI calls read the values by the signature without checking them, so
    // count and types must match exactly. An int is not converted for an F.
    if (!kinds || kinds->size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        jvalue v{};
        const JavaArg& a = args[i];
        switch ((*kinds)[i]) {
            case 'I':
                if (!std::holds_alternative<int>(a)) return false;
                v.i = std::get<int>(a);
                break;
            case 'Z':
                if (!std::holds_alternative<bool>(a)) return false;
                v.z = std::get<bool>(a) ? JNI_TRUE : JNI_FALSE;
                break;
            case 'F':
                if (!std::holds_alternative<float>(a)) return false;
                v.f = std::get<float>(a);
                break;
            default: {
                if (!std::holds_alternative<std::string>(a)) return false;
                jstring s = env->NewStringUTF(std::get<std::string>(a).c_str());
                if (!s) {
                    clearException(env);
                    return false;
                }
                // Recorded at once, so the caller can delete it even when a later argument fails.
                made.push_back(s);
                v.l = s;
                break;
            }
        }
        values.push_back(v);
    }
    return true;
}

}  // namespace

std::optional<int> JniHost::callStaticInt(const char* cls, const char* name, const char* sig, const JavaArgs& args) {
    Lookup l = find(cls, name, sig);
    if (!l.method) return std::nullopt;
    std::vector<jvalue> values;
    std::vector<jobject> made;
    std::optional<int> result;
    if (toJValues(l.env, sig, args, values, made)) {
        jint v = l.env->CallStaticIntMethodA(l.cls, l.method, values.data());
        result = static_cast<int>(v);
    }
    for (jobject o : made) l.env->DeleteLocalRef(o);
    // Runs even when the arguments did not match and nothing was called, because the class must
    // still be released; the result is then still nullopt.
    if (finish(l)) return std::nullopt;
    return result;
}

bool JniHost::callStaticVoid(const char* cls, const char* name, const char* sig, const JavaArgs& args) {
    Lookup l = find(cls, name, sig);
    if (!l.method) return false;
    std::vector<jvalue> values;
    std::vector<jobject> made;
    bool called = false;
    if (toJValues(l.env, sig, args, values, made)) {
        l.env->CallStaticVoidMethodA(l.cls, l.method, values.data());
        called = true;
    }
    for (jobject o : made) l.env->DeleteLocalRef(o);
    // finish() stands first so that it runs in both cases; with `called` in front, a mismatch
    // would skip it and keep the class reference.
    return !finish(l) && called;
}

}  // namespace ember

// The engine's JNI support: static method calls on the Java host, by class, method name and
// signature, looked up anew on every call. Two backends answer them: the real Java VM
// (JniHost.h) and an in-process table of C++ functions for the desktop and headless hosts
// (InProcessHost.h). Game code calls only this interface.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ember {

// Arguments of a static call, in the order of its signature: int (I), boolean (Z), float (F),
// String (Ljava/lang/String;).
using JavaArg = std::variant<int, bool, float, std::string>;
using JavaArgs = std::vector<JavaArg>;

class JavaHost {
public:
    virtual ~JavaHost() = default;

    // Each call looks the static method `name` with JNI signature `sig` up on class `cls`
    // ("a/b/C" form) and calls it without arguments. nullopt means the lookup failed (no such
    // class or method, or another signature) or the method threw; no Java exception is left
    // pending either way.
    virtual std::optional<int> callStaticInt(const char* cls, const char* name, const char* sig) = 0;
    virtual std::optional<bool> callStaticBoolean(const char* cls, const char* name, const char* sig) = 0;
    // A null string answers an empty one.
    virtual std::optional<std::string> callStaticString(const char* cls, const char* name, const char* sig) = 0;
    // false when the lookup failed or the method threw.
    virtual bool callStaticVoid(const char* cls, const char* name, const char* sig) = 0;
    // The same with arguments; an argument that does not match the signature fails the call.
    virtual std::optional<int> callStaticInt(const char* cls, const char* name, const char* sig,
                                             const JavaArgs& args) = 0;
    virtual bool callStaticVoid(const char* cls, const char* name, const char* sig, const JavaArgs& args) = 0;
};

// The backend in use, never null: until one is installed every lookup fails. A caller keeps the
// pointer for the length of its call, so swapping backends never pulls one out from under it.
std::shared_ptr<JavaHost> currentJavaHost();
// Installs a backend (null restores the one whose every lookup fails).
void setJavaHost(std::shared_ptr<JavaHost> host);

}  // namespace ember

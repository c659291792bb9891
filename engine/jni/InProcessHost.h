// The in-process backend of the engine's JNI support: the desktop and headless hosts answer the
// game's static calls with C++ functions registered under (class, method name, signature), the
// same key a JVM lookup uses. A name or signature that is not registered fails like a JVM lookup.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <variant>

#include "engine/jni/JavaHost.h"

namespace ember {

class InProcessHost final : public JavaHost {
public:
    // What a registered method returns; it must match its signature's return type ("()I" an int,
    // "()Z" a bool, "()Ljava/lang/String;" a string, "()V" nothing), else the call fails.
    using Answer = std::variant<std::monostate, int, bool, std::string>;
    using Method = std::function<Answer()>;
    // A method that takes arguments gets them as the caller passed them.
    using MethodWithArgs = std::function<Answer(const JavaArgs&)>;

    void define(const std::string& cls, const std::string& name, const std::string& sig, Method method);
    void define(const std::string& cls, const std::string& name, const std::string& sig, MethodWithArgs method);
    void undefine(const std::string& cls, const std::string& name, const std::string& sig);

    std::optional<int> callStaticInt(const char* cls, const char* name, const char* sig) override;
    std::optional<bool> callStaticBoolean(const char* cls, const char* name, const char* sig) override;
    std::optional<std::string> callStaticString(const char* cls, const char* name, const char* sig) override;
    bool callStaticVoid(const char* cls, const char* name, const char* sig) override;
    std::optional<int> callStaticInt(const char* cls, const char* name, const char* sig, const JavaArgs& args) override;
    bool callStaticVoid(const char* cls, const char* name, const char* sig, const JavaArgs& args) override;

private:
    std::optional<Answer> call(const char* cls, const char* name, const char* sig, const JavaArgs& args = {});

    using Key = std::tuple<std::string, std::string, std::string>;
    std::mutex mutex_;
    std::map<Key, MethodWithArgs> methods_;
};

}  // namespace ember

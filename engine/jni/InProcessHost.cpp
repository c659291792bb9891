/*
 * Answers static calls from a mutex-guarded map of C++ functions. Both define overloads store the
 * same argument-taking form, and each callStatic method goes through call, which finds the
 * function and runs it on the caller's thread, then checks that the answer holds the type asked
 * for.
 */
#include "engine/jni/InProcessHost.h"

namespace ember {

void InProcessHost::define(const std::string& cls, const std::string& name, const std::string& sig, Method method) {
    MethodWithArgs wrapped;
    // An empty Method stays empty here. Wrapped in the lambda it would look callable and throw
    // std::bad_function_call when run, instead of failing the lookup in call.
    if (method) wrapped = [method = std::move(method)](const JavaArgs&) { return method(); };
    define(cls, name, sig, std::move(wrapped));
}

void InProcessHost::define(const std::string& cls, const std::string& name, const std::string& sig,
                           MethodWithArgs method) {
    std::lock_guard lock(mutex_);
    // Defining the same class, name and signature again replaces the earlier function.
    methods_[Key{cls, name, sig}] = std::move(method);
}

void InProcessHost::undefine(const std::string& cls, const std::string& name, const std::string& sig) {
    std::lock_guard lock(mutex_);
    methods_.erase(Key{cls, name, sig});
}

std::optional<InProcessHost::Answer> InProcessHost::call(const char* cls, const char* name, const char* sig,
                                                         const JavaArgs& args) {
    // The key is made of std::string, which must not be built from a null pointer.
    if (!cls || !name || !sig) return std::nullopt;
    MethodWithArgs method;
    {
        std::lock_guard lock(mutex_);
        auto it = methods_.find(Key{cls, name, sig});
        if (it == methods_.end() || !it->second) return std::nullopt;
        // The copy also keeps the function alive if another thread undefines it during the call.
        method = it->second;  // run outside the lock: a method may define or call others
    }
    return method(args);
}

std::optional<int> InProcessHost::callStaticInt(const char* cls, const char* name, const char* sig) {
    auto a = call(cls, name, sig);
    // The held type must match exactly: a method that answers true gives nullopt here, not 1.
    if (!a || !std::holds_alternative<int>(*a)) return std::nullopt;
    return std::get<int>(*a);
}

std::optional<bool> InProcessHost::callStaticBoolean(const char* cls, const char* name, const char* sig) {
    auto a = call(cls, name, sig);
    if (!a || !std::holds_alternative<bool>(*a)) return std::nullopt;
    return std::get<bool>(*a);
}

std::optional<std::string> InProcessHost::callStaticString(const char* cls, const char* name, const char* sig) {
    auto a = call(cls, name, sig);
    if (!a || !std::holds_alternative<std::string>(*a)) return std::nullopt;
    return std::get<std::string>(*a);
}

bool InProcessHost::callStaticVoid(const char* cls, const char* name, const char* sig) {
    auto a = call(cls, name, sig);
    // Success means the method answered std::monostate. One that answers an int has run, yet the
    // call reports false.
    return a && std::holds_alternative<std::monostate>(*a);
}

std::optional<int> InProcessHost::callStaticInt(const char* cls, const char* name, const char* sig,
                                                const JavaArgs& args) {
    // The arguments are not compared with the signature here; the registered function receives
    // them unchanged.
    auto a = call(cls, name, sig, args);
    if (!a || !std::holds_alternative<int>(*a)) return std::nullopt;
    return std::get<int>(*a);
}

bool InProcessHost::callStaticVoid(const char* cls, const char* name, const char* sig, const JavaArgs& args) {
    auto a = call(cls, name, sig, args);
    return a && std::holds_alternative<std::monostate>(*a);
}

}  // namespace ember

// The in-process backend of the engine's JNI support: lookups by class, name and signature.
#include <gtest/gtest.h>

#include "engine/jni/InProcessHost.h"

namespace {

using ember::InProcessHost;

// A method is found only by class, name and signature together, and what it returns must also fit
// the kind of call. Each refusal is an empty optional, or false for a void call, never an
// exception or a default value.
TEST(InProcessHost, LookupNeedsClassNameSignatureAndMatchingAnswer) {
    InProcessHost host;
    host.define("a/B", "count", "()I", [] { return InProcessHost::Answer{7}; });
    host.define("a/B", "ping", "()V", [] { return InProcessHost::Answer{}; });
    host.define("a/B", "name", "()Ljava/lang/String;", [] { return InProcessHost::Answer{std::string("x")}; });
    host.define("a/B", "flag", "()Z", [] { return InProcessHost::Answer{true}; });
    // Declared as an int method but answers with a string. The mismatch can only show when the
    // method runs, so define() accepts it and the call gives nullopt.
    host.define("a/B", "liar", "()I", [] { return InProcessHost::Answer{std::string("not an int")}; });

    EXPECT_EQ(7, host.callStaticInt("a/B", "count", "()I"));
    EXPECT_EQ(std::nullopt, host.callStaticInt("a/C", "count", "()I")) << "other class";
    EXPECT_EQ(std::nullopt, host.callStaticInt("a/B", "count", "()J")) << "other signature";
    EXPECT_EQ(std::nullopt, host.callStaticInt("a/B", "Count", "()I")) << "names are case-sensitive";
    EXPECT_EQ(std::nullopt, host.callStaticInt("a/B", "liar", "()I")) << "answer of the wrong type";
    EXPECT_EQ(std::nullopt, host.callStaticInt(nullptr, "count", "()I"));
    EXPECT_TRUE(host.callStaticVoid("a/B", "ping", "()V"));
    EXPECT_FALSE(host.callStaticVoid("a/B", "count", "()I")) << "an int method is not a void one";
    EXPECT_EQ("x", host.callStaticString("a/B", "name", "()Ljava/lang/String;"));
    EXPECT_EQ(true, host.callStaticBoolean("a/B", "flag", "()Z"));

    host.undefine("a/B", "count", "()I");
    EXPECT_EQ(std::nullopt, host.callStaticInt("a/B", "count", "()I"));
}

// The function removes its own table entry while it is running. The call under way must still
// deliver its 1, so the host has to keep the function alive beyond its entry; the second call then
// finds nothing.
TEST(InProcessHost, AMethodMayRedefineTheTableWhileRunning) {
    InProcessHost host;
    host.define("a/B", "once", "()I", [&host] {
        host.undefine("a/B", "once", "()I");
        return InProcessHost::Answer{1};
    });
    EXPECT_EQ(1, host.callStaticInt("a/B", "once", "()I"));
    EXPECT_EQ(std::nullopt, host.callStaticInt("a/B", "once", "()I"));
}

TEST(JavaHostSlot, EmptyUntilInstalledAndAfterReset) {
    ember::setJavaHost(nullptr);
    // currentJavaHost() is dereferenced with no host installed: it must yield an object that
    // answers nothing, so callers need no null check.
    EXPECT_EQ(std::nullopt, ember::currentJavaHost()->callStaticInt("a/B", "count", "()I"));
    auto host = std::make_shared<InProcessHost>();
    host->define("a/B", "count", "()I", [] { return InProcessHost::Answer{3}; });
    ember::setJavaHost(host);
    EXPECT_EQ(3, ember::currentJavaHost()->callStaticInt("a/B", "count", "()I"));
    ember::setJavaHost(nullptr);
    EXPECT_EQ(std::nullopt, ember::currentJavaHost()->callStaticInt("a/B", "count", "()I"));
}

}  // namespace

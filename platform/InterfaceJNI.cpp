/*
 * Forwards the game's requests to static methods of the host class, with name and signature taken
 * from the host_methods table. The entry's signature must fit the helper: "()I" for callInt, "()V"
 * for callVoid. sendCommand takes another way, through the engine's message box, and so needs no
 * entry in the table.
 */
#include "platform/InterfaceJNI.h"

#include "engine/jni/JavaHost.h"

#include "engine/platform/MessageBox.h"

namespace {

namespace hm = host_methods;

// A failed lookup answers 0: the negative answer of every int host call.
int callInt(const HostMethod& m) {
    // The caller cannot tell a failed call from a host that really answered 0.
    return ember::currentJavaHost()->callStaticInt(InterfaceJNI::kHostClass, m.name, m.signature).value_or(0);
}

void callVoid(const HostMethod& m) {
    ember::currentJavaHost()->callStaticVoid(InterfaceJNI::kHostClass, m.name, m.signature);
}

}  // namespace

int InterfaceJNI::isNetConnected() { return callInt(hm::kIsNetConnected); }
int InterfaceJNI::isAndroidPackageName() { return callInt(hm::kIsAndroidPackageName); }
int InterfaceJNI::getDensity() { return callInt(hm::kGetDensity); }
int InterfaceJNI::isAdResponse() { return callInt(hm::kIsAdResponse); }
void InterfaceJNI::imobileAdHidden() { callVoid(hm::kImobileAdHidden); }
void InterfaceJNI::imobileAdReDisp() { callVoid(hm::kImobileAdReDisp); }
void InterfaceJNI::imobileAdRectHidden() { callVoid(hm::kImobileAdRectHidden); }
void InterfaceJNI::imobileAdRectReDisp() { callVoid(hm::kImobileAdRectReDisp); }
void InterfaceJNI::imobileInterSMenuAdDisp() { callVoid(hm::kImobileInterSMenuAdDisp); }
void InterfaceJNI::imobileWallAdDisp() { callVoid(hm::kImobileWallAdDisp); }
int InterfaceJNI::isZaiko() { return callInt(hm::kIsZaiko); }
void InterfaceJNI::showMovieAd() { callVoid(hm::kShowMovieAd); }
int InterfaceJNI::isMovieShow() { return callInt(hm::kIsMovieShow); }
void InterfaceJNI::setMovieAdShowOFF() { callVoid(hm::kSetMovieAdShowOFF); }

void InterfaceJNI::sendCommand(const std::string& verb, const std::string& argument) {
    // The verb constants end in their own separator, so nothing goes between: "review@" and "abc"
    // give "review@abc".
    ember::messageBox(kCommandTitle, verb + argument);
}

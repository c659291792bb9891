#include "platform/InterfaceJNI.h"

#include "engine/jni/JavaHost.h"

#include "engine/platform/MessageBox.h"

namespace {

// A failed lookup answers 0: the negative answer of every int host call.
int callInt(const char* name) {
    return ember::currentJavaHost()->callStaticInt(InterfaceJNI::kHostClass, name, "()I").value_or(0);
}

void callVoid(const char* name) {
    ember::currentJavaHost()->callStaticVoid(InterfaceJNI::kHostClass, name, "()V");
}

}  // namespace

// The host's method is spelled "isNetConneted"; the host declares it so.
int InterfaceJNI::isNetConnected() { return callInt("isNetConneted"); }
int InterfaceJNI::isAndroidPackageName() { return callInt("isAndroidPackageName"); }
int InterfaceJNI::getDensity() { return callInt("getDensity"); }
int InterfaceJNI::isAdResponse() { return callInt("isAdResponse"); }
void InterfaceJNI::imobileAdHidden() { callVoid("imobileAdHidden"); }
void InterfaceJNI::imobileAdReDisp() { callVoid("imobileAdReDisp"); }
void InterfaceJNI::imobileAdRectHidden() { callVoid("imobileAdRectHidden"); }
void InterfaceJNI::imobileAdRectReDisp() { callVoid("imobileAdRectReDisp"); }
void InterfaceJNI::imobileInterSMenuAdDisp() { callVoid("imobileInterSMenuAdDisp"); }
void InterfaceJNI::imobileWallAdDisp() { callVoid("imobileWallAdDisp"); }
int InterfaceJNI::isZaiko() { return callInt("isZaiko"); }
void InterfaceJNI::showMovieAd() { callVoid("showMovieAd"); }
int InterfaceJNI::isMovieShow() { return callInt("isMovieShow"); }
void InterfaceJNI::setMovieAdShowOFF() { callVoid("setMovieAdShowOFF"); }

void InterfaceJNI::sendCommand(const std::string& verb, const std::string& argument) {
    ember::messageBox(kCommandTitle, verb + argument);
}

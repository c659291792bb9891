// The engine's Java side: static methods of the class ember.lib.EmberServices, which the host
// activity implements for the engine (a phone host ships that class; the desktop and headless
// hosts answer the same names in-process). The native side calls them through the engine's JNI
// support on the GL thread:
//   the message box (title and text; a phone host intercepts the title "command"),
//   the end of the application,
//   sound: preload, play and stop an effect, play and stop looping music, both volumes.
// A class or method the host lacks is one log line (the first time), never a crash: the call
// then does nothing.
//
// The class also declares the natives the host may call before the first surface is created:
// nativeSetSearchPath(String folder), the folder the engine finds its data in (a phone host
// names its unpacked assets; a host started in the data folder needs no call),
// nativeSetWritablePath(String folder), the one folder it writes in, and
// nativeSetLanguage(String tag), the device's language tag (a phone sets no LANG or LC_*).
#pragma once
#include <string>

namespace ember {

struct JavaMethod {
    const char* name;
    const char* signature;
};

// The one table of the engine's Java-side methods: the native side calls them, and the hosts'
// in-process answers and the checks read the same names and signatures.
namespace java_services {
inline constexpr const char* kClass = "ember/lib/EmberServices";
inline constexpr JavaMethod kShowMessageBox{"showMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr JavaMethod kEndApplication{"endApplication", "()V"};
inline constexpr JavaMethod kPreloadEffect{"preloadEffect", "(Ljava/lang/String;)V"};
inline constexpr JavaMethod kPlayEffect{"playEffect", "(Ljava/lang/String;F)I"};  // answers an id for stopEffect
inline constexpr JavaMethod kStopEffect{"stopEffect", "(I)V"};
inline constexpr JavaMethod kPlayBackgroundMusic{"playBackgroundMusic", "(Ljava/lang/String;Z)V"};  // Z: loop
inline constexpr JavaMethod kStopBackgroundMusic{"stopBackgroundMusic", "()V"};
inline constexpr JavaMethod kSetBackgroundMusicVolume{"setBackgroundMusicVolume", "(F)V"};
inline constexpr JavaMethod kSetEffectsVolume{"setEffectsVolume", "(F)V"};
inline constexpr JavaMethod kAll[] = {kShowMessageBox,      kEndApplication,      kPreloadEffect,
                                      kPlayEffect,          kStopEffect,          kPlayBackgroundMusic,
                                      kStopBackgroundMusic, kSetBackgroundMusicVolume, kSetEffectsVolume};
}  // namespace java_services

// From now on the engine's message box and audio engine go to the Java side. Called by the
// library when it loads and at its first surface; calling it again changes nothing.
void useJavaServices();
// Tells the Java side that the application has ended (once per end of the director).
void endApplicationOnJavaSide();

}  // namespace ember

// The game's calls to the Java host activity: one static operation per host method of the host
// class. Each call looks the method up anew; when the host lacks it (or declares another
// signature) an int call answers 0 and a void call does nothing, which every caller reads as a
// negative answer (no network, no video, not the Google Play build, no banner content, offset 0).
#pragma once
#include <string>
#include <string_view>

// One host method of the host class: its name as the host declares it and its JNI signature.
struct HostMethod {
    const char* name;
    const char* signature;
    // "()I" answers an int; "()V" answers nothing.
    constexpr bool answersInt() const { return signature[0] == '(' && signature[1] == ')' && signature[2] == 'I'; }
};

// The one table of host methods: the bridge calls them, the in-process hosts answer them and the
// checks compare against it. In the order of InterfaceJNI's operations.
namespace host_methods {
inline constexpr HostMethod kIsNetConnected{"isNetConneted", "()I"};  // the host spells it so
inline constexpr HostMethod kIsAndroidPackageName{"isAndroidPackageName", "()I"};
inline constexpr HostMethod kGetDensity{"getDensity", "()I"};
inline constexpr HostMethod kIsAdResponse{"isAdResponse", "()I"};
inline constexpr HostMethod kImobileAdHidden{"imobileAdHidden", "()V"};
inline constexpr HostMethod kImobileAdReDisp{"imobileAdReDisp", "()V"};
inline constexpr HostMethod kImobileAdRectHidden{"imobileAdRectHidden", "()V"};
inline constexpr HostMethod kImobileAdRectReDisp{"imobileAdRectReDisp", "()V"};
inline constexpr HostMethod kImobileInterSMenuAdDisp{"imobileInterSMenuAdDisp", "()V"};
inline constexpr HostMethod kImobileWallAdDisp{"imobileWallAdDisp", "()V"};
inline constexpr HostMethod kIsZaiko{"isZaiko", "()I"};
inline constexpr HostMethod kShowMovieAd{"showMovieAd", "()V"};
inline constexpr HostMethod kIsMovieShow{"isMovieShow", "()I"};
inline constexpr HostMethod kSetMovieAdShowOFF{"setMovieAdShowOFF", "()V"};
inline constexpr HostMethod kAll[] = {
    kIsNetConnected,     kIsAndroidPackageName,    kGetDensity,        kIsAdResponse, kImobileAdHidden,
    kImobileAdReDisp,    kImobileAdRectHidden,     kImobileAdRectReDisp, kImobileInterSMenuAdDisp,
    kImobileWallAdDisp,  kIsZaiko,                 kShowMovieAd,       kIsMovieShow,  kSetMovieAdShowOFF,
};
// The entry of that name, or null.
constexpr const HostMethod* find(std::string_view name) {
    for (const HostMethod& m : kAll)
        if (name == m.name) return &m;
    return nullptr;
}
}  // namespace host_methods

class InterfaceJNI {
public:
    InterfaceJNI() = delete;

    // The host class every call goes to.
    static constexpr const char* kHostClass = "jp/vellumo/android/mine/Tolvarin";

    static int isNetConnected();        // 1: the device has a network connection
    static int isAndroidPackageName();  // 1: the Google Play build, 0: the Amazon Appstore build
    static int getDensity();            // design units kept free at the bottom for the banner
    static int isAdResponse();          // 1: the banner has content to show
    static void imobileAdHidden();      // hide the banner
    static void imobileAdReDisp();      // show the banner again
    static void imobileAdRectHidden();  // hide the rectangle advertisement
    static void imobileAdRectReDisp();  // show the rectangle advertisement
    static void imobileInterSMenuAdDisp();  // show the menu interstitial
    static void imobileWallAdDisp();    // show the ad wall over the game
    static int isZaiko();               // 1: a reward video is ready
    static void showMovieAd();          // start the reward video
    static int isMovieShow();           // 1: a video was watched and its reward not yet collected
    static void setMovieAdShowOFF();    // the reward is collected

    // Command messages: a message box titled "command" whose text is verb + argument; the host
    // takes it as a request and shows no dialog.
    static constexpr const char* kCommandTitle = "command";
    static constexpr const char* kReviewVerb = "review@";      // argument: the store link
    static constexpr const char* kTweetImageVerb = "tweetimg@"; // argument: the post to share
    // Sends verb + argument as a command message through the engine's message box.
    static void sendCommand(const std::string& verb, const std::string& argument);
};

// The store page of the game for the build the host reports (isAndroidPackageName).
#pragma once

namespace store {

inline constexpr const char* kGooglePlay = "market://details?id=jp.vellumo.android.mine";
inline constexpr const char* kAmazon = "amzn://apps/android?p=jp.vellumo.amazon.mine";

// 1 is the Google Play build; any other answer the Amazon Appstore build.
constexpr const char* reviewLink(int buildAnswer) { return buildAnswer == 1 ? kGooglePlay : kAmazon; }

}  // namespace store

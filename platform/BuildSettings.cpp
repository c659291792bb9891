/*
 * The ad server's base comes from the MINE_AD_SERVER macro, the page link from the caller's flag.
 */
#include "platform/BuildSettings.h"

namespace mine {

const char* defaultAdServerBase() { return MINE_AD_SERVER; }

const char* gamePageLink(bool googlePlayBuild) {
    return googlePlayBuild ? "https://vellumo.jp/apps/mine/" : "https://vellumo.jp/apps/mine/amazon/";
}

}  // namespace mine

// Settings fixed when the game is built.
#pragma once

namespace mine {

// Base address of the maker's web server for the ad values (ends with '/'); a run may override it.
const char* defaultAdServerBase();

// The maker's page for the game, linked from a shared post: the Google Play build's page, or
// the Amazon Appstore build's.
const char* gamePageLink(bool googlePlayBuild);

}  // namespace mine

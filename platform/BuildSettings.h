// Settings fixed when the game is built.
#pragma once

namespace mine {

// Base address of the maker's web server for the ad values (ends with '/'); a run may override it.
const char* defaultAdServerBase();

}  // namespace mine

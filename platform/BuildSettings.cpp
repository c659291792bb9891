#include "platform/BuildSettings.h"

namespace mine {

const char* defaultAdServerBase() { return MINE_AD_SERVER; }

}  // namespace mine

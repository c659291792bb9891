#include "library/TestHooks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/gl/GlView.h"
#include "settings/AdRatioService.h"

namespace mine {
namespace {

const char* hook(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return nullptr;
    ember::logFormat("mine: test hook %s=%s", name, value);
    return value;
}

void ignored(const char* name, const char* value) {
    ember::logFormat("mine: test hook %s=%s is not a value it takes; ignored", name, value);
}

}  // namespace

void applyTestHooks() {
    if (const char* v = hook("MINE_TEST_SEED")) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long seed = std::strtoull(v, &end, 10);
        if (errno == 0 && end && *end == '\0' && *v != '-')
            ember::seedRandom(seed);
        else
            ignored("MINE_TEST_SEED", v);
    }
    if (const char* v = hook("MINE_TEST_FRAME_SECONDS")) {
        char* end = nullptr;
        const double seconds = std::strtod(v, &end);
        if (end && *end == '\0' && std::isfinite(seconds) && seconds > 0 && seconds <= ember::GlView::kMaxFrameSeconds)
            ember::GlView::shared().setFixedFrameTime(static_cast<float>(seconds));
        else
            ignored("MINE_TEST_FRAME_SECONDS", v);
    }
    if (const char* v = hook("MINE_TEST_AD_SERVER")) adratio::setServerBase(v);
}

}  // namespace mine

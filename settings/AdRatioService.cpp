/*
 * Pairs each ad value's query number with its settings accessors, builds the request address and
 * turns the answer into a stored number. A finished request enters handleResponse(), which either
 * keeps the old value or passes the parsed body to the row's setter. The base address is a single
 * process-wide string without a lock of its own.
 */
#include "settings/AdRatioService.h"

#include <atomic>
#include <cstdint>
#include <limits>

#include "engine/base/Log.h"
#include "platform/BuildSettings.h"
#include "platform/InterfaceJNI.h"
#include "settings/Init.h"

namespace adratio {

// The table is built on the first call and lasts until the process ends, so references to its rows
// stay valid while requests are pending.
const std::array<Row, 8>& rows() {
    static const std::array<Row, 8> table{{
        {11, "GET addebug", Init::setAdRatio, Init::getAdRatio},
        {12, "GET addebug2", Init::setAd2Ratio, Init::getAd2Ratio},
        {13, "GET addebug3", Init::setAd3Ratio, Init::getAd3Ratio},
        {14, "GET addebug4", Init::setAd4Ratio, Init::getAd4Ratio},
        {15, "GET addebug5", Init::setAd5Ratio, Init::getAd5Ratio},
        {16, "GET addebug6", Init::setAd6Count, Init::getAd6Count},
        {17, "GET addebug7", Init::setAd7Ratio, Init::getAd7Ratio},
        {18, "GET addebug8", Init::setAd8Ratio, Init::getAd8Ratio},
    }};
    return table;
}

std::string requestUrl(const std::string& base, const Row& row) {
    std::string url = base;
    if (url.empty() || url.back() != '/') url += '/';
    return url + "mine/notification/getAdratio.php?id=" + std::to_string(row.id);
}

namespace {
// Both accessors share this one string, so a reference obtained from serverBase() sees a later
// setServerBase().
std::string& baseSlot() {
    static std::string base = mine::defaultAdServerBase();
    return base;
}
}  // namespace

const std::string& serverBase() { return baseSlot(); }
void setServerBase(std::string base) { baseSlot() = std::move(base); }

// For example, " -12abc" gives -12, while "- 5" gives 0 because the space after the sign ends the
// number.
int leadingInteger(std::string_view body) {
    size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (i < body.size() && space(body[i])) ++i;
    bool negative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) negative = body[i++] == '-';
    // Accumulate the magnitude, stopping once it is past every 32-bit value.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    // Further digits are skipped once the magnitude exceeds 2147483648, so it never passes
    // 21474836489 and a body of any length cannot overflow 64 bits.
    int64_t magnitude = 0;
    for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i)
        if (magnitude <= kLimit) magnitude = magnitude * 10 + (body[i] - '0');
    int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(value);
}

void handleResponse(const Row& row, bool succeeded, std::string_view body, const std::string& errorText) {
    if (!succeeded) {
        ember::logInfoFormat("error buffer: %s", errorText.c_str());
        // The eight requests of a launch fail alike offline: one warning says so for all of them.
        static std::atomic<bool> said{false};
        // The exchange lets just the first failure in the process through, even if several finish
        // at once on different threads.
        if (!said.exchange(true))
            ember::logFormat("ads: the ad values cannot be fetched (%s); the stored ones stay", errorText.c_str());
        return;
    }
    row.store(leadingInteger(body));
}

}  // namespace adratio

// The rectangle advertisement is hidden even without a network: the one ad call made offline.
void Init::setAdRectHidden() {
    // The network state is only logged; the hide call does not depend on it.
    int net = InterfaceJNI::isNetConnected();
    ember::logInfoFormat("net connect res = %d", net);
    InterfaceJNI::imobileAdRectHidden();
}

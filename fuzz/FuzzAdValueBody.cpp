// The ad-value body rule: any body gives an integer in the 32-bit range, and the handler stores
// it (or, for a failed request, keeps the stored value) without touching anything else.
#include <cstdlib>

#include "engine/store/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"
#include "settings/AdRatioService.h"
#include "settings/Init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::beginRun();
    static bool opened = ember::KeyValueStore::shared().open("");  // in memory
    (void)opened;
    std::string_view body = fuzzsupport::bytesOf(data, size);
    const int value = adratio::leadingInteger(body);
    const adratio::Row& row = adratio::rows()[size % adratio::rows().size()];
    adratio::handleResponse(row, true, body, "");
    if (row.stored() != value) std::abort();
    adratio::handleResponse(row, false, body, "HTTP status 500");
    if (row.stored() != value) std::abort();
    return 0;
}

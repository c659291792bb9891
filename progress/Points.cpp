#include "progress/Points.h"

#include <algorithm>

#include "data/Title.h"
#include "engine/store/KeyValueStore.h"

namespace points {
namespace {
constexpr const char* kTotalKey = "KEY_TOTAL_POINT";
constexpr const char* kTitleKey = "KEY_TITLE_NO";

void write(const char* key, int value) {
    auto& store = ember::KeyValueStore::shared();
    store.setIntegerForKey(key, value);
    store.flush();
}
}  // namespace

// A point total is never negative; a damaged stored value reads as 0.
int getPoint() { return std::max(0, ember::KeyValueStore::shared().getIntegerForKey(kTotalKey, 0)); }
void setPoint(int total) { write(kTotalKey, total); }

int clampTitleNo(int titleNo, int tableCount) {
    if (tableCount <= 0) return std::max(0, titleNo);  // no table to hold it to; never negative
    return std::clamp(titleNo, 0, tableCount - 1);
}

// A title number the table does not have (a damaged store) reads as the nearest one it has.
int getTitleNo() {
    const int stored = ember::KeyValueStore::shared().getIntegerForKey(kTitleKey, 1);
    return clampTitleNo(stored, Title(1).count());
}
void setTitleNo(int titleNo) { write(kTitleKey, titleNo); }

}  // namespace points
